#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <random>
#include <utility>

#include "cmdline/CommandLine.h"
#include "cmdline/QueuedOutput.h"
#include "cmdline/StandardDescriptors.h"
#include "cmdline/StandardOutput.h"
#include "game/Form1.h"
#include "platform/MixingRandom.h"
#include "platform/SystemClock.h"
#include "program/Application.h"
#include "program/DescriptorLimit.h"
#include "program/Exports.h"
#include "program/TerminationSignals.h"
#include "qt/QtWindow.h"
#include "qt/WindowSystem.h"

int main(int argc, char* argv[]) {
    worm::OpenStandardDescriptors();
    worm::RequireFreeDescriptors();
    // Reading a level file may block (a pipe nobody writes yet): a signal
    // must end the program from here on, not kill it.
    worm::EndOnTermination();
    worm::GameOptions options;
    if (const auto exitCode = worm::HandleCommandLine(argc, argv, options)) return *exitCode;
    // --edit's exports: a map that cannot be written is said at once, and the
    // exit code tells of it when the game ends. They wait in a queue for a
    // reader that stalls, so the game never does.
    worm::StandardOutput output(1, "the map", std::cerr);
    worm::QueuedOutput exports(output);
    if (options.edit) {
        options.exports = &exports;
        worm::FailWritesInsteadOfEnding();
    }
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
    if (!window.closed()) QApplication::exec();
    const worm::ExportsEnd end = worm::AwaitExports(exports, std::cerr);
    // Qt 6.4's Wayland teardown races its own event thread and now and then
    // says so on stderr ("QMutex: destroying locked mutex"). Nothing of the
    // game's needs tearing down, and the compositor cleans up after any client.
    // Maps given up are still held by a write that may never return.
    if (end.givenUp || worm::OnWayland()) {
        std::fflush(nullptr);
        std::_Exit(end.exitCode);
    }
    return end.exitCode;
}
