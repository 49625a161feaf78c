#include "qt/FrameFitting.h"

#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "qt/OneSize.h"

namespace worm {

void FrameFitting::setOuterHeight(int pixels) {
    outer_.setHeight(pixels);
    fitToOuter();
}

void FrameFitting::setOuterWidth(int pixels) {
    outer_.setWidth(pixels);
    fitToOuter();
}

// The client area is the outer size less the decorations, but never smaller
// than the game's layout: thick decorations make the window larger instead.
void FrameFitting::fitToOuter() {
    QSize client = widget_.size();
    if (outer_.height() > 0)
        client.setHeight(
            std::max(minimumClient_.height(), outer_.height() - frame_.top() - frame_.bottom()));
    if (outer_.width() > 0)
        client.setWidth(
            std::max(minimumClient_.width(), outer_.width() - frame_.left() - frame_.right()));
    oneSize_.hold(client);
}

void FrameFitting::followFrame() {
    const QWindow* handle = widget_.windowHandle();
    if (handle == nullptr || !widget_.isVisible()) return;
    // No margins yet means the manager has not framed the window yet; the
    // extents it announced before mapping stand until it has. A frame smaller
    // than the window (i3 makes a 10 by 10 one before it places it) gives
    // negative margins: not settled either.
    const QMargins margins = handle->frameMargins();
    if (margins.isNull() || margins == frame_) return;
    if (margins.left() < 0 || margins.top() < 0 || margins.right() < 0 || margins.bottom() < 0)
        return;
    frame_ = margins;
    fitToOuter();
}

}  // namespace worm
