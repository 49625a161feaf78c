#pragma once

#include <QMargins>
#include <optional>

class QWindow;

namespace worm {

// The decorations a window manager will put round `window`, asked for before
// the window is first shown, so that it opens at its final size. Nothing when
// the platform or the window manager cannot tell in advance.
std::optional<QMargins> RequestFrameExtents(QWindow& window);

// Whether something else decides where a new window opens: a window manager
// on X11, the system or compositor elsewhere.
bool ManagerPlacesWindows();

// Whether the window manager keeps `window` out of sight while it stays
// mapped: shaded to its title bar, hidden (X11's _NET_WM_STATE), or withdrawn
// or iconic in its WM_STATE. False where the platform has no such state.
bool ShadedOrHidden(QWindow& window);

}  // namespace worm
