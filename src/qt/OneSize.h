#pragma once

#include <QObject>
#include <QSize>
#include <Qt>

class QWidget;

namespace worm {

// The states in which a window takes a size other than its own.
inline constexpr Qt::WindowStates Enlarged = Qt::WindowMaximized | Qt::WindowFullScreen;

// Holds `window` at `size`. Where a window may refuse another size, fixed
// size hints tell the manager to offer no resizing or maximising. A Wayland
// compositor's maximise or fullscreen cannot be refused, whoever started it:
// the window must take the size it is given or be cut off with a protocol
// error, so there the window keeps only its least size and is sized back
// once the compositor leaves it in the normal state.
void HoldSize(QWidget& window, QSize size);

// Answers a maximise or fullscreen of one of the program's windows, whoever
// asked for it (a title-bar button, a key of the compositor's, another X
// client), with the normal state at once; on Wayland only after the window
// has shown itself once at the size it was given, as the protocol wants.
class NormalState final : public QObject {
public:
    explicit NormalState(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    bool leaveAfterPaint_ = false;
};

}  // namespace worm
