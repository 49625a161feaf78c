#include <gtest/gtest.h>

#include <QApplication>

// The window tests need one QApplication for the whole run. They always run
// offscreen, also when ctest lists them at build time without the variable.
int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName("Worm");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
