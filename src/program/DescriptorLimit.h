#pragma once

namespace worm {

// Qt and GLib do not survive running out of file descriptors as they start: a
// low `ulimit -n` ends the program in a trap, or leaves a blank window that no
// signal closes. Called first in main, once the standard descriptors are open:
// where fewer are free than the game needs, the soft limit is raised as far as
// that takes, within the hard limit; where the hard limit leaves too few, the
// program says so in one line and ends with exit code 1, as it does when it
// cannot reach a display. Unix only: elsewhere there is no such limit.
void RequireFreeDescriptors();

}  // namespace worm
