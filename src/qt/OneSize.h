#pragma once

#include <QObject>
#include <QSize>
#include <Qt>

class QWidget;

namespace worm {

// The states in which a window takes a size other than its own.
inline constexpr Qt::WindowStates Enlarged = Qt::WindowMaximized | Qt::WindowFullScreen;

// A title bar for a window of one size: a title, the system menu and a close
// button, and no maximise button where the window system heeds the flags.
// Where it does not (Qt's own title bar on Wayland), NormalState undoes the
// maximise.
inline constexpr Qt::WindowFlags OneSizeTitleBar = Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                   Qt::WindowSystemMenuHint |
                                                   Qt::WindowCloseButtonHint;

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

// The game's window at one size: held at the size it is given, and back in
// the normal state after any maximise or fullscreen (NormalState). On
// Wayland the hold gives way while the compositor enlarges the window, and
// the size it was last given comes back once the compositor has left the
// window in, or returned it to, the normal state.
class OneSize final : public QObject {
public:
    explicit OneSize(QWidget& window);

    // Holds the window at `size`, or, while a compositor keeps it enlarged,
    // from when it lets the window go.
    void hold(QSize size);
    // Follows the compositor's states for the window, once it has its native
    // window.
    void watch();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // On Wayland: the window's states as asked for (Qt's title bar asks for a
    // maximise whatever the window's flags say) and as the compositor reports
    // them.
    void stateRequested(Qt::WindowStates states);
    void stateReported(Qt::WindowStates states);
    void release();
    void holdAgain();

    QWidget& window_;
    QSize size_;  // the size last given
    bool released_ = false;
    bool enlargedByCompositor_ = false;
};

}  // namespace worm
