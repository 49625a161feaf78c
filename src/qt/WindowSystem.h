#pragma once

namespace worm {

// Which window system Qt talks to, for the few jobs that differ between them:
// the frame and the window's destruction are X11's, a compositor's maximise
// that cannot be refused is Wayland's.
bool OnX11();
bool OnWayland();

}  // namespace worm
