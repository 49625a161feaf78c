/*
 * On X11, a native event filter tied to the window watches xcb events for a destroy notice that
 * names the window's own id, then calls the callback once. Elsewhere, or without xcb support,
 * nothing is watched.
 */
#include "qt/DestroyWatch.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <utility>

#include "qt/WindowSystem.h"

#ifdef WORM_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace worm {

#ifdef WORM_HAVE_XCB
namespace {

class XDestroyWatch final : public QObject, public QAbstractNativeEventFilter {
public:
    // Parented to the window, the watch is deleted with it, and its destructor takes the filter
    // off the application.
    XDestroyWatch(QWidget& window, std::function<void()> gone)
        : QObject(&window), id_(static_cast<xcb_window_t>(window.winId())), gone_(std::move(gone)) {
        qApp->installNativeEventFilter(this);
    }
    ~XDestroyWatch() override { qApp->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The high bit marks events sent by a client rather than the server.
        if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY) return false;
        if (reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window != id_) return false;
        // Taken out before the call, so a second notice for the same id calls nothing.
        if (gone_) std::exchange(gone_, nullptr)();
        // Returning false leaves the event to Qt's own handling.
        return false;
    }

private:
    xcb_window_t id_;
    std::function<void()> gone_;
};

}  // namespace
#endif

void WatchForDestruction([[maybe_unused]] QWidget& window,
                         [[maybe_unused]] std::function<void()> gone) {
#ifdef WORM_HAVE_XCB
    if (OnX11()) new XDestroyWatch(window, std::move(gone));
#endif
}

}  // namespace worm
