#include "qt/Application.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <csignal>

#include "qt/NoDisplay.h"

namespace worm {

namespace {

// A session that ends, or a terminal's Ctrl+C, closes the window as its close
// box does, so the program ends with 0. The handler only wakes the event loop.
int wakeUp[2] = {-1, -1};

void RequestClose(int) {
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(wakeUp[1], &byte, 1);
}

void CloseOnTermination(QApplication& app) {
    if (::pipe2(wakeUp, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto* notifier = new QSocketNotifier(wakeUp[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
        char byte;
        while (::read(wakeUp[0], &byte, 1) > 0) {
        }
        QApplication::closeAllWindows();
    });
    struct sigaction action {};
    action.sa_handler = RequestClose;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

}  // namespace

std::unique_ptr<QApplication> OpenApplication(int& argc, char** argv) {
    BeginStartup(argc, argv);
    auto app = std::make_unique<QApplication>(argc, argv);
    EndStartup();
    CloseOnTermination(*app);
    return app;
}

}  // namespace worm
