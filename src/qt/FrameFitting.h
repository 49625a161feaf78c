#pragma once

#include <QMargins>
#include <QSize>
#include <Qt>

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
    // On Wayland: the window's states as asked for (Qt's title bar asks for a
    // maximise whatever the window's flags say) and as the compositor reports
    // them. A compositor's maximise cannot be refused: the window must take
    // the size it is given or be cut off with a protocol error, so the limits
    // go with the request and come back once the compositor has left the
    // window in, or returned it to, the normal state.
    void stateRequested(Qt::WindowStates states);
    void stateReported(Qt::WindowStates states);

private:
    void fitToOuter();
    void release();
    void hold();

    QWidget& widget_;
    QSize outer_;          // the outer size the game asked for, in pixels
    QSize minimumClient_;  // what the game's layout needs
    QMargins frame_;       // the decorations, as last known
    bool released_ = false;
    bool enlargedByCompositor_ = false;
};

}  // namespace worm
