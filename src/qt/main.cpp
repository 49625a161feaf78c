#include <QApplication>
#include <QIcon>
#include <csignal>
#include <random>
#include <utility>

#include "game/Form1.h"
#include "platform/MixingRandom.h"
#include "platform/SystemClock.h"
#include "qt/Application.h"
#include "qt/CommandLine.h"
#include "qt/QtWindow.h"

int main(int argc, char* argv[]) {
    worm::GameOptions options;
    if (const auto exitCode = worm::HandleCommandLine(argc, argv, options)) return *exitCode;
#ifdef SIGPIPE
    // Exports go to standard output: a reader that stops reading must not end the game.
    if (options.exports != nullptr) std::signal(SIGPIPE, SIG_IGN);
#endif
    const auto app = worm::OpenApplication(argc, argv);
    QApplication::setApplicationName("Worm");
    QApplication::setWindowIcon(QIcon(":/worm.png"));
    // Ties the window to org.example.worm.desktop on desktops that match them by name.
    QGuiApplication::setDesktopFileName("org.example.worm");

    worm::SystemClock clock;
    worm::MixingRandom random(std::random_device{}());
    worm::QtWindow window;
    worm::Form1 form(window, clock, random, std::move(options));
    form.Form_Load();
    // Closed while the first level loaded: nothing left to run.
    if (window.closed()) return 0;
    QApplication::exec();
    return 0;
}
