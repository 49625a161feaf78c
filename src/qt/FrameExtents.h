#pragma once

#include <QColor>
#include <QMargins>
#include <cstdint>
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

// Where a manager makes `window` larger than the window asked for (i3 tiles
// a window whatever its size hints), the window system fills the rest in
// `colour` rather than leaving it black. Nothing where the platform paints
// no such margin.
void FillMargins(QWindow& window, const QColor& colour);

// Whether the window manager keeps `window` out of sight while it stays
// mapped: shaded to its title bar, hidden (X11's _NET_WM_STATE), or withdrawn
// or iconic in its WM_STATE. False where the platform has no such state.
bool ShadedOrHidden(QWindow& window);

// A window manager that maximises `window` on one axis only (fluxbox does,
// fixed size hints or not) is asked to take it back, as Qt asks after a full
// maximise: Qt has no state for one axis, so NormalState never sees it. The
// manager puts the window back where it was. Nothing where the platform has
// no such state.
void DeclineOneAxisMaximise(QWindow& window);

// Whether the window manager has taken `window` in and put it where the
// player cannot see it: on another workspace than the one shown (a manager's
// rule may open it there), hidden, or iconic. Unlike ShadedOrHidden, it can
// be trusted before the window is first seen: a window still being mapped
// is none of these. False where the platform has no such state.
bool KeptAway(QWindow& window);

// What an X11 property change on a window is to the game: the manager's
// state of it (shaded, hidden, withdrawn, its workspace), its frame's extents, or neither
// (Qt's own user time and title, which change on every key).
enum class ManagerProperty { None, State, Frame };
ManagerProperty ManagerPropertyOf(uint32_t atom);

}  // namespace worm
