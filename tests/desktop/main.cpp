#include <gtest/gtest.h>

#include <QApplication>

// One QApplication for the run; offscreen also when run by hand without the
// variable (ctest sets it, and the scale factor).
int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
