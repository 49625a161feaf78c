#pragma once

#include <QWidget>
#include <functional>

namespace worm {

// Calls `gone` once the window system reports that the native window of
// `window` was destroyed by someone else (an X client may do that to any
// window); a program whose window is gone has nothing left to show. Where the
// platform has no such thing, nothing is watched.
void WatchForDestruction(QWidget& window, std::function<void()> gone);

}  // namespace worm
