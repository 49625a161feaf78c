#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QWindow>
#include <QtTest/QTest>
#include <sstream>
#include <string>

#include "rules/LevelMaps.h"
#include "support/RealWindow.h"

namespace worm::testing {
namespace {

// The real window, started as `worm --edit` starts it.
class QtEditMode : public ::testing::Test, protected RealWindow {
protected:
    // `printed` is made after the window: only its address is taken here.
    QtEditMode() : RealWindow(1, {.levels = {}, .edit = true, .exports = &printed}) {}

    std::ostringstream printed;
};

TEST_F(QtEditMode, KeysNeverClickTheExportButton) {
    form.Form_Load();
    widget().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&widget(), Patience));
    EXPECT_FALSE(widget().command1.hasFocus());
    // Space as typed, and held until it repeats: each would click a focused button.
    QTest::keyClick(handle(), Qt::Key_Space);
    QTest::simulateEvent(handle(), true, Qt::Key_Space, Qt::NoModifier, " ", false);
    QTest::simulateEvent(handle(), true, Qt::Key_Space, Qt::NoModifier, " ", true);
    QTest::simulateEvent(handle(), false, Qt::Key_Space, Qt::NoModifier, " ", false);
    QTest::keyClick(handle(), Qt::Key_Space);
    EXPECT_EQ(printed.str(), "");
    EXPECT_TRUE(!widget().text1 || widget().text1->isHidden());
    EXPECT_FALSE(widget().command1.isHidden());
    // The keys were the game's all the same: three presses (the repeat is no
    // press) leave it paused.
    EXPECT_EQ(form.state.Paused, -1);
}

// Without an option the button is the rules' own: while the first level
// loads it takes the focus, and Space clicks it as well as pausing the game.
TEST(QtNoOption, SpaceOnTheFocusedExportButtonExportsDuringTheFirstLoad) {
    RealWindow game;
    bool focused = false;
    game.DuringFirstLoad([&] {
        game.widget().activateWindow();
        if (!QTest::qWaitForWindowActive(&game.widget(), Patience)) return;
        focused = game.widget().command1.hasFocus();
        QTest::keyClick(game.handle(), Qt::Key_Space);
    });
    game.form.Form_Load();
    ASSERT_TRUE(game.ranDuringLoad);
    EXPECT_TRUE(focused);
    EXPECT_EQ(game.form.state.Paused, -1);
    EXPECT_TRUE(game.form.Text1.visible());
    EXPECT_EQ(game.form.Text1.text(), std::string(MapLength, '0'));
}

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
    EXPECT_EQ(Head(), (Cell{start.row, start.col + 1}));
}

TEST_F(QtEditMode, ClicksToggleWallsAndTheExportIsTheGrid) {
    form.Form_Load();
    for (const auto& [row, column] : {std::pair{2, 3}, {9, 20}, {15, 28}, {0, 29}, {9, 20}})
        ClickOnCell(row, column);
    EXPECT_EQ(CellColour(2, 3), Name(WallColour));
    EXPECT_EQ(CellColour(15, 28), Name(WallColour));
    EXPECT_EQ(CellColour(0, 29), Name(WallColour));
    EXPECT_NE(CellColour(9, 20), Name(WallColour));  // clicked twice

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
