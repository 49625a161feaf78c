#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace worm {

// What Qt tries to reach for a display, given the program's arguments and the
// environment (`variable` reads one variable, empty when unset), as the error
// line names it: "DISPLAY=:5", "-display :7", "WAYLAND_DISPLAY=w; DISPLAY is
// not set", one item for each platform Qt tries, in its order. A Wayland
// socket by a bare name needs the runtime folder, so Wayland's item names that
// folder too where it is missing ("WAYLAND_DISPLAY=w, XDG_RUNTIME_DIR is not
// set"). Qt's options are read as the command line reads them (QtOptionValue),
// and what the arguments and the variables hold is quoted as the program
// quotes an argument, so the line stays one line.
QString DisplaysTried(const QStringList& arguments,
                      const std::function<QString(const char*)>& variable);

// From BeginStartup until EndStartup, while the application is made, a fatal
// message from Qt means it reached no display: one line naming what it tried
// replaces Qt's long advice, and the program ends with exit code 1. Messages
// Qt gives before that are held, and passed on at EndStartup, as is what the
// libraries below it write to standard error meanwhile.
void BeginStartup(int argc, char** argv);
void EndStartup();

}  // namespace worm
