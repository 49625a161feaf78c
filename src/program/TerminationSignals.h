#pragma once

class QApplication;

namespace worm {

// A session that ends (SIGHUP, SIGTERM) or a terminal's Ctrl+C (SIGINT) ends
// the program with 0 at any moment, unless the program was started with it
// ignored (`nohup worm`), when it stays ignored. Unix only: elsewhere the
// system ends the program its own way.
//
// From the start of main until the application exists there is nothing to
// close, and a wait for a level file on a pipe may block in open(): the
// program ends at once.
void EndOnTermination();
// Once the application runs, the window closes as its close box does.
void CloseOnTermination(QApplication& app);

}  // namespace worm
