#include "program/TerminationSignals.h"

#include <QApplication>
#include <QtGlobal>
#include <csignal>
#include <utility>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QTimer>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <iostream>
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

// The handler only notes the signal and wakes the event loop, through a pipe
// it may write to when there is one. Any thread may take the signal.
std::atomic<bool> closeRequested{false};
std::atomic<bool> terminated{false};
static_assert(std::atomic<bool>::is_always_lock_free,
              "a signal handler may only touch a lock-free atomic");
int wakeUp[2] = {-1, -1};

void RequestClose(int) {
    closeRequested = true;
    terminated = true;
    if (wakeUp[1] < 0) return;
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(wakeUp[1], &byte, 1);
}

// Closes the window once a signal came. The window's own close ends the
// program, with the exit code that main gives it.
std::function<void()> instead;
void CloseIfRequested() {
    if (!closeRequested.exchange(false)) return;
    if (instead)
        instead();
    else
        QApplication::closeAllWindows();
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
    if (OpenWakeUpPipe()) {
        auto* notifier = new QSocketNotifier(wakeUp[0], QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
            char byte;
            while (::read(wakeUp[0], &byte, 1) > 0) {
            }
            CloseIfRequested();
        });
    } else {
        // The early handler must not stay: it would end the game with 0, even
        // after an export was lost.
        std::cerr << "worm-arcade: cannot open a pipe to wait for SIGTERM, SIGINT and SIGHUP: "
                  << std::strerror(errno) << "; the game looks for them every 100 ms instead"
                  << '\n';
        auto* poll = new QTimer(&app);
        QObject::connect(poll, &QTimer::timeout, &app, CloseIfRequested);
        poll->start(100);
    }
    Catch(RequestClose, SA_RESTART);
}

bool TerminationCame() { return terminated; }

void OnTermination(std::function<void()> action) { instead = std::move(action); }

void FailWritesInsteadOfEnding() {
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

#else

void EndOnTermination() {}
void CloseOnTermination(QApplication&) {}
bool TerminationCame() { return false; }
void OnTermination(std::function<void()>) {}

void FailWritesInsteadOfEnding() {
#ifdef SIGPIPE
    std::signal(SIGPIPE, SIG_IGN);
#endif
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

#endif

}  // namespace worm
