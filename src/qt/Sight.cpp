#include "qt/Sight.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QWidget>
#include <QWindow>
#include <utility>

#include "qt/FrameExtents.h"
#include "qt/WindowSystem.h"

#ifdef WORM_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace worm {

// On X11 a shaded window stays exposed for Qt: only its _NET_WM_STATE tells,
// and a change of it comes as a property change on the window.
class Sight::ManagerState final : public QObject, public QAbstractNativeEventFilter {
public:
    explicit ManagerState(Sight& sight, [[maybe_unused]] QWindow& window)
        : QObject(&sight),
          sight_(sight)
#ifdef WORM_HAVE_XCB
          ,
          id_(static_cast<uint32_t>(window.winId()))
#endif
    {
        // Interns the atoms now, not in the middle of Qt's event processing.
        ManagerPropertyOf(0);
        qApp->installNativeEventFilter(this);
    }
    ~ManagerState() override { qApp->removeNativeEventFilter(this); }

    bool nativeEventFilter([[maybe_unused]] const QByteArray& type, [[maybe_unused]] void* message,
                           qintptr*) override {
#ifdef WORM_HAVE_XCB
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (notify->window != id_) return false;
        const ManagerProperty which = ManagerPropertyOf(notify->atom);
        if (which == ManagerProperty::None) return false;
        // Read once Qt has handled the event; reading inside a filter would
        // nest a round trip in Qt's event processing.
        QMetaObject::invokeMethod(
            this,
            [this, which] {
                if (which == ManagerProperty::State) sight_.recheck();
                if (sight_.managerChanged_) sight_.managerChanged_(which);
            },
            Qt::QueuedConnection);
#endif
        return false;
    }

private:
    Sight& sight_;
#ifdef WORM_HAVE_XCB
    uint32_t id_;
#endif
};

Sight::Sight(QWidget& window, std::function<void()> changed)
    : window_(window), changed_(std::move(changed)) {
    // Qt on Wayland also takes a window for unexposed when a busy compositor
    // is slow to answer for a frame; a hidden one stays so.
    unexposedAWhile_.setSingleShot(true);
    unexposedAWhile_.setInterval(1000);
    connect(&unexposedAWhile_, &QTimer::timeout, this, [this] { recheck(true); });
}

Sight::~Sight() = default;

void Sight::watch() {
    QWindow* handle = window_.windowHandle();
    if (handle == nullptr) return;
    handle->installEventFilter(this);
    if (OnX11() && managerState_ == nullptr) managerState_ = new ManagerState(*this, *handle);
    recheck();
}

bool Sight::eventFilter(QObject* watched, QEvent* event) {
    // Qt sets the window's exposure before it delivers the event.
    if (event->type() == QEvent::Expose && watched == window_.windowHandle())
        QMetaObject::invokeMethod(
            this, [this] { recheck(); }, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

void Sight::recheck(bool unexposedAWhile) {
    QWindow* handle = window_.windowHandle();
    if (handle == nullptr || !window_.isVisible()) return;
    const bool exposed = handle->isExposed();
    const bool firstSight = exposed && !seen_;
    if (exposed) {
        seen_ = true;
        unexposedAWhile_.stop();
    } else if (seen_ && OnWayland() && !unexposedAWhile) {
        if (!unexposedAWhile_.isActive()) unexposedAWhile_.start();
        return;
    }
    // Not yet seen, the window is on its way unless its manager has put it
    // away; the workspace is read only then, as a window that has been seen
    // and goes to another workspace is no longer exposed.
    const bool managed = managerState_ != nullptr;
    const bool out =
        seen_ ? !exposed || (managed && ShadedOrHidden(*handle)) : managed && KeptAway(*handle);
    if (firstSight && firstSight_) firstSight_();
    if (out == std::exchange(outOfSight_, out)) return;
    if (changed_) changed_();
}

}  // namespace worm
