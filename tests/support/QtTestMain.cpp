#include <gtest/gtest.h>

#include <QApplication>

namespace {

QtMessageHandler qtDefault = nullptr;

// The offscreen platform says at every resize, raise and grab that it cannot
// do it; a long storm would print little else.
void DropPlatformNotices(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg && text.startsWith(QLatin1String("This plugin does not support")))
        return;
    qtDefault(type, context, text);
}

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
    return RUN_ALL_TESTS();
}
