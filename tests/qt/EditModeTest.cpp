#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QWindow>
#include <QtTest/QTest>
#include <sstream>
#include <string>

#include "game/Form1.h"
#include "qt/EditorClick.h"
#include "qt/Helpers.h"
#include "qt/QtWindow.h"
#include "rules/Geometry.h"
#include "rules/LevelMaps.h"
#include "support/Fakes.h"

namespace worm::testing {
namespace {

// The real window offscreen, started as `worm --edit` starts it.
class QtEditMode : public ::testing::Test {
protected:
    QtEditMode() { clock.step = 0.02; }

    FormWidget& widget() { return window.widget(); }
    std::pair<int, int> Head() const {
        return {form.state.Segments(1, 1), form.state.Segments(2, 1)};
    }
    void ClickOnCell(int row, int column) { testing::ClickOnCell(window, form, row, column); }
    std::string PixelOfCell(int row, int column) {
        return widget()
            .grab()
            .toImage()
            .pixelColor(column * 20 + 10, row * 20 + 24)
            .name()
            .toStdString();
    }

    std::ostringstream printed;
    FakeClock clock;
    FakeRandom random;
    QtWindow window;
    Form1 form{window, clock, random, {.levels = {}, .edit = true, .exports = &printed}};
};

TEST_F(QtEditMode, TheTimerStaysStillUntilReturnStartsTheGame) {
    form.Form_Load();
    ASSERT_TRUE(widget().isVisible());
    EXPECT_FALSE(widget().command1.isHidden());
    // Still: the tick's timer is not even armed, so no tick can come, however long one waits.
    EXPECT_FALSE(window.ticking());
    QTest::keyClick(widget().windowHandle(), Qt::Key_Space);
    QTest::keyClick(widget().windowHandle(), Qt::Key_Space);
    QTest::keyClick(widget().windowHandle(), Qt::Key_A);
    EXPECT_FALSE(window.ticking());
    EXPECT_FALSE(widget().command1.isHidden());
    EXPECT_EQ(window.ticksDelivered(), 0);

    const auto start = Head();
    QTest::keyClick(widget().windowHandle(), Qt::Key_Return);
    EXPECT_TRUE(widget().command1.isHidden());
    EXPECT_TRUE(window.ticking());
    EXPECT_TRUE(QTest::qWaitFor([&] { return Head() != start; }, Patience));
    EXPECT_EQ(Head(), std::make_pair(start.first, start.second + 1));
}

TEST_F(QtEditMode, ClicksToggleWallsAndTheExportIsTheGrid) {
    form.Form_Load();
    for (const auto& [row, column] : {std::pair{2, 3}, {9, 20}, {15, 28}, {0, 29}, {9, 20}})
        ClickOnCell(row, column);
    EXPECT_EQ(PixelOfCell(2, 3), Name(WallColour));
    EXPECT_EQ(PixelOfCell(15, 28), Name(WallColour));
    EXPECT_EQ(PixelOfCell(0, 29), Name(WallColour));
    EXPECT_NE(PixelOfCell(9, 20), Name(WallColour));  // clicked twice

    QTest::mouseClick(&widget().command1, Qt::LeftButton);
    std::string grid(MapLength, '0');
    for (const int cell : {2 * 30 + 3, 15 * 30 + 28, 0 * 30 + 29})
        grid[static_cast<size_t>(cell)] = '1';
    const QPlainTextEdit& text = window.textBox();
    EXPECT_TRUE(text.isVisible());
    EXPECT_EQ(text.toPlainText().toStdString(), grid);
    EXPECT_EQ(printed.str(), grid + "\n");
    EXPECT_FALSE(widget().command1.isHidden());
}

}  // namespace
}  // namespace worm::testing
