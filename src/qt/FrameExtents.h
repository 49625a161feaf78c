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

}  // namespace worm
