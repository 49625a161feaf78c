#pragma once

#include <QMargins>
#include <QSize>

class QWidget;

namespace worm {

class OneSize;

// The window's size on the desktop: the outer size the game asks for, less
// the decorations the window manager puts round it, as they become known,
// held by `oneSize`.
class FrameFitting {
public:
    FrameFitting(QWidget& widget, OneSize& oneSize) : widget_(widget), oneSize_(oneSize) {}

    void setOuterHeight(int pixels);
    void setOuterWidth(int pixels);
    void setMinimumClient(QSize size) { minimumClient_ = size; }
    // The decorations announced before the window maps.
    void setFrame(QMargins frame) { frame_ = frame; }
    const QMargins& frame() const { return frame_; }
    // Sizes the client again when the decorations round it have changed.
    void followFrame();

private:
    void fitToOuter();

    QWidget& widget_;
    OneSize& oneSize_;
    QSize outer_;          // the outer size the game asked for, in pixels
    QSize minimumClient_;  // what the game's layout needs
    QMargins frame_;       // the decorations, as last known
};

}  // namespace worm
