#include <gtest/gtest.h>

#include <QApplication>

// One QApplication for every round, on the offscreen platform unless told
// otherwise. Each round ends its own event loop when its window closes, so
// the application does not quit with the last window: a quit would end the
// next round's loop before it began.
int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName("Worm");
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
