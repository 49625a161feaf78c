#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>
#include <string>

#include "support/ApplicationState.h"

namespace {

QtMessageHandler qtDefault = nullptr;

// The offscreen platform says at every resize, raise and grab that it cannot
// do it; a long storm would print little else.
void DropPlatformNotices(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg && text.startsWith(QLatin1String("This plugin does not support")))
        return;
    qtDefault(type, context, text);
}

// Every test leaves the application as it found it: the next test of the
// process would otherwise run on a font, a palette or a window it never asked
// for. One that does not fails the run, and the next test starts clean.
class LeftAsFound : public ::testing::EmptyTestEventListener {
public:
    bool failed = false;

private:
    void OnTestStart(const ::testing::TestInfo&) override { before_ = {}; }
    void OnTestEnd(const ::testing::TestInfo& test) override {
        const std::string changed = before_.changedIn({});
        const std::string shown = worm::testing::ShownTopLevels();
        if (changed.empty() && shown.empty()) return;
        failed = true;
        std::string what;
        if (!changed.empty()) what = "the application's " + changed + " changed";
        if (!shown.empty()) what += (what.empty() ? "" : ", and ") + shown + " shown";
        std::fprintf(stderr, "[  LEAKED  ] %s.%s left %s\n", test.test_suite_name(), test.name(),
                     what.c_str());
        before_.restore();
        for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
    }

    worm::testing::ApplicationLook before_;
};

}  // namespace

// The Qt tests' and the Qt storm's main: one QApplication for the whole run,
// on the offscreen platform unless told otherwise (also when ctest lists the
// tests at build time without the variable). A test or a storm round ends its
// own event loops when its window closes, so the application does not quit
// with the last window: a quit would end the next one's loop before it began.
int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qtDefault = qInstallMessageHandler(DropPlatformNotices);
    QApplication app(argc, argv);
    QApplication::setApplicationName("Worm");
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    auto* check = new LeftAsFound;  // the listeners' list owns it
    ::testing::UnitTest::GetInstance()->listeners().Append(check);
    const int result = RUN_ALL_TESTS();
    return result != 0 || check->failed ? 1 : 0;
}
