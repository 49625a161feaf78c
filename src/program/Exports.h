#pragma once

#include <ostream>

namespace worm {

class QueuedOutput;

struct ExportsEnd {
    int exitCode;
    // Maps were given up to a reader that stalls: the program must end now,
    // without waiting on the thread that writes them (std::_Exit).
    bool givenUp;
};

// Once the window has closed: the maps still waiting are written as their
// reader takes them, and the program ends once they are, as `cat` would. A
// SIGTERM, SIGINT or SIGHUP, meanwhile or before, leaves the reader half a
// second more, then gives up the maps still waiting, says how many in one
// line on `diagnostics`, and the exit code tells of the loss.
ExportsEnd AwaitExports(QueuedOutput& exports, std::ostream& diagnostics);

}  // namespace worm
