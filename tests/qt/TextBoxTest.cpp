#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QWindow>
#include <QtTest/QTest>
#include <functional>
#include <string>

#include "rules/LevelMaps.h"
#include "support/RealWindow.h"

namespace worm::testing {
namespace {

struct Clipboard {
    const char* name;
    std::function<QMimeData*()> make;
    bool pastes;  // whether the text box takes it
};
void PrintTo(const Clipboard& c, std::ostream* os) { *os << c.name; }

class PasteIntoTheTextBox : public ::testing::TestWithParam<Clipboard>, protected RealWindow {};

// What the clipboard holds, pasted with Ctrl+V into the exported map: text
// goes in; anything else, an empty clipboard too (on X11 the middle button
// pastes an empty selection the same way), leaves the box as it was.
TEST_P(PasteIntoTheTextBox, TakesTextAndNothingElse) {
    // The export, during the first load.
    DuringFirstLoad([this] { QTest::mouseClick(&widget().command1, Qt::LeftButton); });
    form.Form_Load();
    ASSERT_TRUE(ranDuringLoad);
    QPlainTextEdit& box = window.textBox();
    const QString exported(MapLength, '0');
    ASSERT_EQ(box.toPlainText(), exported);
    ASSERT_TRUE(box.isVisible());

    QGuiApplication::clipboard()->setMimeData(GetParam().make());
    box.setFocus();
    box.moveCursor(QTextCursor::End);
    QTest::keyClick(handle(), Qt::Key_V, Qt::ControlModifier);

    const QString expected = GetParam().pastes ? exported + "1010" : exported;
    EXPECT_EQ(box.toPlainText().toStdString(), expected.toStdString());
    EXPECT_EQ(form.Text1.text(), expected.toStdString());
    EXPECT_FALSE(window.closed());
}

INSTANTIATE_TEST_SUITE_P(Window, PasteIntoTheTextBox,
                         ::testing::Values(Clipboard{"Empty", [] { return new QMimeData; }, false},
                                           Clipboard{"ImageOnly",
                                                     [] {
                                                         auto* data = new QMimeData;
                                                         data->setImageData(
                                                             QImage(4, 4, QImage::Format_RGB32));
                                                         return data;
                                                     },
                                                     false},
                                           Clipboard{"OtherFormatOnly",
                                                     [] {
                                                         auto* data = new QMimeData;
                                                         data->setData("application/octet-stream",
                                                                       "1010");
                                                         return data;
                                                     },
                                                     false},
                                           Clipboard{"Text",
                                                     [] {
                                                         auto* data = new QMimeData;
                                                         data->setText("1010");
                                                         return data;
                                                     },
                                                     true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A paste of megabytes (a middle click on a huge selection) would be laid out
// as one line, and stall the game for seconds: the box takes what fits under
// its bound, well above any export, and the game's text follows it. Typing
// stops there too; keys that type nothing still work.
TEST(TextBox, TakesNoMoreThanItsBound) {
    RealWindow game;
    game.DuringFirstLoad([&] { QTest::mouseClick(&game.widget().command1, Qt::LeftButton); });
    game.form.Form_Load();
    ASSERT_TRUE(game.ranDuringLoad);
    QPlainTextEdit& box = game.window.textBox();
    const QString exported(MapLength, '0');
    ASSERT_EQ(box.toPlainText(), exported);
    constexpr qsizetype Bound = 64 * 1024;
    ASSERT_GT(Bound, 100 * (MapLength + 1));

    QGuiApplication::clipboard()->setText(QString(2 * Bound, '1'));
    box.setFocus();
    box.moveCursor(QTextCursor::End);
    QTest::keyClick(game.handle(), Qt::Key_V, Qt::ControlModifier);
    const QString full = exported + QString(Bound - MapLength, '1');
    EXPECT_EQ(box.toPlainText().size(), Bound);
    EXPECT_TRUE(box.toPlainText() == full);
    EXPECT_EQ(game.form.Text1.text().size(), static_cast<std::size_t>(Bound));

    QTest::keyClick(game.handle(), Qt::Key_0);
    EXPECT_EQ(box.toPlainText().size(), Bound);
    QTest::keyClick(game.handle(), Qt::Key_Backspace);
    EXPECT_EQ(box.toPlainText().size(), Bound - 1);
    // A selection that the paste replaces leaves its room.
    box.selectAll();
    QTest::keyClick(game.handle(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box.toPlainText().size(), Bound);
    EXPECT_TRUE(box.toPlainText() == QString(Bound, '1'));
    EXPECT_FALSE(game.window.closed());
}

}  // namespace
}  // namespace worm::testing
