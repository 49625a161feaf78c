#include <QApplication>
#include <QIcon>
#include <random>

#include "game/Form1.h"
#include "qt/Application.h"
#include "qt/CommandLine.h"
#include "qt/QtWindow.h"

int main(int argc, char* argv[]) {
    if (const auto exitCode = worm::HandleCommandLine(argc, argv)) return *exitCode;
    const auto app = worm::OpenApplication(argc, argv);
    QApplication::setApplicationName("Worm");
    QApplication::setWindowIcon(QIcon(":/worm.png"));
    // Ties the window to org.example.worm.desktop on desktops that match them by name.
    QGuiApplication::setDesktopFileName("org.example.worm");

    worm::SystemClock clock;
    worm::MixingRandom random(std::random_device{}());
    worm::QtWindow window;
    worm::Form1 form(window, clock, random);
    form.Form_Load();
    // Closed while the first level loaded: nothing left to run.
    if (window.closed()) return 0;
    QApplication::exec();
    return 0;
}
