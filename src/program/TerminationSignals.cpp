#include "program/TerminationSignals.h"

#include <QApplication>
#include <QtGlobal>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <csignal>
#endif

namespace worm {

#if defined(Q_OS_UNIX)

namespace {

// The signals that end the program, before its window and after.
constexpr int Termination[] = {SIGTERM, SIGINT, SIGHUP};

// A signal that the program was started with ignored (nohup, a shell's
// background job) stays ignored: whoever started it asked for that.
void Catch(void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    for (const int signal : Termination) {
        struct sigaction now {};
        if (sigaction(signal, nullptr, &now) == 0 && now.sa_handler == SIG_IGN) continue;
        sigaction(signal, &action, nullptr);
    }
}

// Nothing is open yet that needs closing, and nothing was exported.
void EndNow(int) { ::_exit(0); }

// The handler only wakes the event loop, through a pipe it may write to.
int wakeUp[2] = {-1, -1};

void RequestClose(int) {
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(wakeUp[1], &byte, 1);
}

// pipe2 would do this in one call, but only on Linux.
bool OpenWakeUpPipe() {
    if (::pipe(wakeUp) != 0) return false;
    for (const int fd : wakeUp) {
        ::fcntl(fd, F_SETFD, ::fcntl(fd, F_GETFD) | FD_CLOEXEC);
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    return true;
}

}  // namespace

void EndOnTermination() { Catch(EndNow, 0); }

void CloseOnTermination(QApplication& app) {
    if (!OpenWakeUpPipe()) return;
    auto* notifier = new QSocketNotifier(wakeUp[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
        char byte;
        while (::read(wakeUp[0], &byte, 1) > 0) {
        }
        QApplication::closeAllWindows();
    });
    Catch(RequestClose, SA_RESTART);
}

#else

void EndOnTermination() {}
void CloseOnTermination(QApplication&) {}

#endif

}  // namespace worm
