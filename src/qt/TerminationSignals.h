#pragma once

class QApplication;

namespace worm {

// A session that ends (SIGHUP, SIGTERM) or a terminal's Ctrl+C (SIGINT) closes
// the window as its close box does, so the program ends with 0. Unix only:
// elsewhere the system ends the program its own way.
void CloseOnTermination(QApplication& app);

}  // namespace worm
