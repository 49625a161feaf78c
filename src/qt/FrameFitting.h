#pragma once

#include <QMargins>
#include <QSize>

class QWidget;

namespace worm {

// The window's size on the desktop: the outer size the game asks for, less
// the decorations the window manager puts round it, as they become known.
class FrameFitting {
public:
    explicit FrameFitting(QWidget& widget) : widget_(widget) {}

    void setOuterHeight(int pixels);
    void setOuterWidth(int pixels);
    void setMinimumClient(QSize size) { minimumClient_ = size; }
    // The decorations announced before the window maps.
    void setFrame(QMargins frame) { frame_ = frame; }
    const QMargins& frame() const { return frame_; }
    // Sizes the client again when the decorations round it have changed.
    void followFrame();
    // A Wayland compositor's maximise cannot be refused: the window must take
    // the size it is given or be cut off with a protocol error. The limits
    // stay off until the compositor reports the normal state again (hold).
    void release();
    void hold();

private:
    void fitToOuter();

    QWidget& widget_;
    QSize outer_;          // the outer size the game asked for, in pixels
    QSize minimumClient_;  // what the game's layout needs
    QMargins frame_;       // the decorations, as last known
    bool released_ = false;
};

}  // namespace worm
