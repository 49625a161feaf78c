#pragma once

#include <functional>

class QApplication;

namespace worm {

// A session that ends (SIGHUP, SIGTERM) or a terminal's Ctrl+C (SIGINT) ends
// the program at any moment, with the exit code it would have had otherwise,
// unless the program was started with it ignored (`nohup worm`), when it stays
// ignored. Unix only: elsewhere the system ends the program its own way.
//
// From the start of main until the application exists there is nothing to
// close, and a wait for a level file on a pipe may block in open(): the
// program ends at once, with 0.
void EndOnTermination();
// Once the application runs, the window closes as its close box does. The
// signal wakes the event loop through a pipe; where none can be opened (no
// descriptor left), that is said in one line on standard error, and the event
// loop looks for a signal every 100 ms instead.
void CloseOnTermination(QApplication& app);
// Whether a signal has asked the program to end since then.
bool TerminationCame();
// Once the window has closed, what a signal does instead of closing it.
void OnTermination(std::function<void()> action);

// For --edit's exports: a write to standard output whose reader has gone
// (SIGPIPE), or past a file size limit (SIGXFSZ, ulimit -f), fails with its
// error, which is said, instead of ending the game without a word.
void FailWritesInsteadOfEnding();

}  // namespace worm
