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

}  // namespace
}  // namespace worm::testing
