#include "qt/OneSize.h"

#include <QEvent>
#include <QMetaObject>
#include <QWidget>
#include <QWindow>
#include <QtGlobal>
#include <utility>

#include "qt/MessageFilter.h"
#include "qt/WindowSystem.h"

namespace worm {

namespace {

// A platform with nobody to pass size limits to (offscreen, minimal) says so
// on every change of them. The limits still hold for the widget, and the
// player cannot act on the notice: that line alone goes while they change.
bool SizeHintNotice(QtMsgType type, const QMessageLogContext& /*context*/, const QString& message) {
    return type == QtWarningMsg &&
           message == QLatin1String("This plugin does not support propagateSizeHints()");
}

}  // namespace

void HoldSize(QWidget& window, QSize size) {
    const QSize most = OnWayland() ? QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX) : size;
    if (window.minimumSize() == size && window.maximumSize() == most) {
        // Limits resize only when they change: a size forced from outside
        // (any X client may configure the window) needs its own resize.
        if (window.size() != size) window.resize(size);
        return;
    }
    const MessageFilter quiet(SizeHintNotice);
    if (OnWayland()) {
        window.setMinimumSize(size);
        window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        // A least size grows a smaller window but never shrinks a larger one.
        window.resize(size);
    } else {
        window.setFixedSize(size);
    }
}

NormalState::NormalState(QWidget& window) : QObject(&window), window_(window) {
    window.installEventFilter(this);
}

bool NormalState::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &window_) return false;
    if (event->type() == QEvent::WindowStateChange && window_.windowState() & Enlarged) {
        // A Wayland compositor takes the state back only once the window has
        // shown itself at the size it was given: after the next paint.
        if (OnWayland())
            leaveAfterPaint_ = true;
        else
            window_.setWindowState(window_.windowState() & ~Enlarged);
    } else if (event->type() == QEvent::Paint && std::exchange(leaveAfterPaint_, false)) {
        QMetaObject::invokeMethod(
            this, [this] { window_.setWindowState(window_.windowState() & ~Enlarged); },
            Qt::QueuedConnection);
    }
    return false;
}

OneSize::OneSize(QWidget& window) : window_(window) { new NormalState(window); }

void OneSize::hold(QSize size) {
    size_ = size;
    if (!released_) HoldSize(window_, size);
}

void OneSize::watch() {
    if (!OnWayland()) return;
    QWindow* handle = window_.windowHandle();
    if (handle == nullptr) return;
    // Qt's own title bar asks for the window's states itself, and only the
    // compositor's answer tells what became of the request.
    connect(handle, &QWindow::windowStateChanged, this,
            [this, handle] { stateRequested(handle->windowStates()); });
    handle->installEventFilter(this);
}

bool OneSize::eventFilter(QObject* watched, QEvent* event) {
    // The compositor's report of the window's states, as against a request.
    if (event->type() == QEvent::WindowStateChange && event->spontaneous() &&
        watched == window_.windowHandle())
        stateReported(window_.windowHandle()->windowStates());
    return QObject::eventFilter(watched, event);
}

void OneSize::stateRequested(Qt::WindowStates states) {
    if (states & Enlarged)
        release();
    else if (!enlargedByCompositor_)
        // Asked back before the compositor enlarged the window, or refused
        // by it: nothing binds the window to another size.
        holdAgain();
}

void OneSize::stateReported(Qt::WindowStates states) {
    enlargedByCompositor_ = (states & Enlarged) != 0;
    if (enlargedByCompositor_)
        release();
    else
        holdAgain();
}

// The hold on Wayland is a least size only, which an enlarged window
// keeps; it is the size given back that waits.
void OneSize::release() { released_ = true; }

void OneSize::holdAgain() {
    if (!std::exchange(released_, false)) return;
    hold(size_);
}

}  // namespace worm
