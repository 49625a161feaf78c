#pragma once

#include <QApplication>
#include <memory>

namespace worm {

// The application on the desktop's display. Without a display it prints one
// line that names the problem and ends the program with exit code 1, where Qt
// alone would abort. Once it runs, on Unix, SIGTERM, SIGINT and SIGHUP close
// the window as its close box does. Qt's notice of an unset XDG_RUNTIME_DIR
// is not printed; every other message is.
std::unique_ptr<QApplication> OpenApplication(int& argc, char** argv);

}  // namespace worm
