#include "qt/FrameExtents.h"

#include <QAbstractNativeEventFilter>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include "qt/WindowSystem.h"

#ifdef WORM_HAVE_XCB
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <vector>
#endif

namespace worm {

#ifdef WORM_HAVE_XCB
namespace {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Up to `count` 32-bit values of a property; empty when it is not there.
std::vector<uint32_t> Property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t name,
                               xcb_atom_t type, uint32_t count) {
    const Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, name, type, 0, count), nullptr));
    if (!reply || reply->format != 32 || reply->type != type) return {};
    const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return {data, data + xcb_get_property_value_length(reply.get()) / 4};
}

// A window manager runs: its check window names itself.
bool ManagerRuns(xcb_connection_t* c, xcb_window_t root) {
    const xcb_atom_t check = Atom(c, "_NET_SUPPORTING_WM_CHECK");
    const auto child = Property(c, root, check, XCB_ATOM_WINDOW, 1);
    return !child.empty() && Property(c, child[0], check, XCB_ATOM_WINDOW, 1) == child;
}

// A window manager runs that answers a request for frame extents: it lists
// the request as supported.
bool ManagerAnswersRequests(xcb_connection_t* c, xcb_window_t root, xcb_atom_t request) {
    if (!ManagerRuns(c, root)) return false;
    for (const uint32_t atom : Property(c, root, Atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 4096))
        if (atom == request) return true;
    return false;
}

xcb_connection_t* Connection() {
    if (!OnX11()) return nullptr;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_window_t Root(xcb_connection_t* c) {
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

// Ends `loop` when a property `atom` of window `w` changes: Qt's X connection
// reports it among its events, which the loop handles meanwhile.
class PropertyChange final : public QAbstractNativeEventFilter {
public:
    PropertyChange(xcb_window_t w, xcb_atom_t atom, QEventLoop& loop)
        : w_(w), atom_(atom), loop_(loop) {
        qApp->installNativeEventFilter(this);
    }
    ~PropertyChange() override { qApp->removeNativeEventFilter(this); }
    PropertyChange(const PropertyChange&) = delete;
    PropertyChange& operator=(const PropertyChange&) = delete;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (notify->window == w_ && notify->atom == atom_) loop_.quit();
        return false;
    }

private:
    xcb_window_t w_;
    xcb_atom_t atom_;
    QEventLoop& loop_;
};

}  // namespace
#endif

bool ManagerPlacesWindows() {
#ifdef WORM_HAVE_XCB
    if (xcb_connection_t* c = Connection()) return ManagerRuns(c, Root(c));
#endif
    return true;
}

void FillMargins([[maybe_unused]] QWindow& window, [[maybe_unused]] const QColor& colour) {
#ifdef WORM_HAVE_XCB
    xcb_connection_t* c = Connection();
    if (c == nullptr) return;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const Reply<xcb_alloc_color_reply_t> pixel(xcb_alloc_color_reply(
        c,
        xcb_alloc_color(c, screen->default_colormap, static_cast<uint16_t>(colour.red() * 257),
                        static_cast<uint16_t>(colour.green() * 257),
                        static_cast<uint16_t>(colour.blue() * 257)),
        nullptr));
    if (!pixel) return;
    const uint32_t value = pixel->pixel;
    xcb_change_window_attributes(c, static_cast<xcb_window_t>(window.winId()), XCB_CW_BACK_PIXEL,
                                 &value);
    xcb_flush(c);
#endif
}

#ifdef WORM_HAVE_XCB
namespace {

// Whether the window's _NET_WM_STATE holds one of `states`.
bool InState(xcb_connection_t* c, xcb_window_t w, std::initializer_list<const char*> states) {
    const auto held = Property(c, w, Atom(c, "_NET_WM_STATE"), XCB_ATOM_ATOM, 64);
    for (const char* name : states)
        if (std::find(held.begin(), held.end(), Atom(c, name)) != held.end()) return true;
    return false;
}

// The window's ICCCM WM_STATE: 0 withdrawn, 1 normal, 3 iconic; none before a
// manager has set it.
std::optional<uint32_t> WmState(xcb_connection_t* c, xcb_window_t w) {
    const xcb_atom_t wmState = Atom(c, "WM_STATE");
    const auto state = Property(c, w, wmState, wmState, 1);
    if (state.empty()) return std::nullopt;
    return state[0];
}

}  // namespace
#endif

bool ShadedOrHidden([[maybe_unused]] QWindow& window) {
#ifdef WORM_HAVE_XCB
    xcb_connection_t* c = Connection();
    if (c == nullptr) return false;
    const auto wid = static_cast<xcb_window_t>(window.winId());
    if (InState(c, wid, {"_NET_WM_STATE_SHADED", "_NET_WM_STATE_HIDDEN"})) return true;
    // i3 hides a window in its scratchpad or on another workspace by unmapping
    // its own frame round it and marking the window withdrawn (0), which the
    // window itself, still mapped, does not see; iconic is 3.
    const auto state = WmState(c, wid);
    return state == 0U || state == 3U;
#endif
    return false;
}

bool KeptAway([[maybe_unused]] QWindow& window) {
#ifdef WORM_HAVE_XCB
    xcb_connection_t* c = Connection();
    if (c == nullptr) return false;
    const auto wid = static_cast<xcb_window_t>(window.winId());
    // A manager names the workspace of each window it takes in; all of them
    // is 0xFFFFFFFF.
    const auto desktop = Property(c, wid, Atom(c, "_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL, 1);
    const auto shown = Property(c, Root(c), Atom(c, "_NET_CURRENT_DESKTOP"), XCB_ATOM_CARDINAL, 1);
    if (!desktop.empty() && !shown.empty() && desktop[0] != 0xFFFFFFFFU && desktop[0] != shown[0])
        return true;
    return InState(c, wid, {"_NET_WM_STATE_HIDDEN"}) || WmState(c, wid) == 3U;
#endif
    return false;
}

void DeclineOneAxisMaximise([[maybe_unused]] QWindow& window) {
#ifdef WORM_HAVE_XCB
    xcb_connection_t* c = Connection();
    if (c == nullptr) return;
    const auto wid = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t netState = Atom(c, "_NET_WM_STATE");
    const xcb_atom_t vert = Atom(c, "_NET_WM_STATE_MAXIMIZED_VERT");
    const xcb_atom_t horz = Atom(c, "_NET_WM_STATE_MAXIMIZED_HORZ");
    bool vertical = false;
    bool horizontal = false;
    for (const uint32_t state : Property(c, wid, netState, XCB_ATOM_ATOM, 64)) {
        vertical |= state == vert;
        horizontal |= state == horz;
    }
    // Both axes are Qt's maximised state, which NormalState answers already.
    if (vertical == horizontal) return;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = wid;
    message.type = netState;
    message.data.data32[0] = 0;  // remove
    message.data.data32[1] = vert;
    message.data.data32[2] = horz;
    message.data.data32[3] = 1;  // asked by the application
    xcb_send_event(c, 0, Root(c),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c);
#endif
}

ManagerProperty ManagerPropertyOf([[maybe_unused]] uint32_t atom) {
#ifdef WORM_HAVE_XCB
    xcb_connection_t* c = Connection();
    if (c == nullptr) return ManagerProperty::None;
    // Interned once: the names stand for the same atoms while the connection lasts.
    static const xcb_atom_t state[] = {Atom(c, "_NET_WM_STATE"), Atom(c, "WM_STATE"),
                                       Atom(c, "_NET_WM_DESKTOP")};
    static const xcb_atom_t frame = Atom(c, "_NET_FRAME_EXTENTS");
    if (std::find(std::begin(state), std::end(state), atom) != std::end(state))
        return ManagerProperty::State;
    if (atom == frame) return ManagerProperty::Frame;
#endif
    return ManagerProperty::None;
}

std::optional<QMargins> RequestFrameExtents([[maybe_unused]] QWindow& window) {
#ifdef WORM_HAVE_XCB
    xcb_connection_t* c = Connection();
    if (c == nullptr) return std::nullopt;
    const auto wid = static_cast<xcb_window_t>(window.winId());
    const xcb_window_t root = Root(c);
    const xcb_atom_t request = Atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    if (!ManagerAnswersRequests(c, root, request)) return std::nullopt;
    const xcb_atom_t extents = Atom(c, "_NET_FRAME_EXTENTS");
    const auto read = [&]() -> std::optional<QMargins> {
        const auto e = Property(c, wid, extents, XCB_ATOM_CARDINAL, 4);
        if (e.size() != 4) return std::nullopt;
        // left, right, top, bottom
        return QMargins(static_cast<int>(e[0]), static_cast<int>(e[2]), static_cast<int>(e[1]),
                        static_cast<int>(e[3]));
    };
    // Watched before it is asked for, so that no answer slips by.
    QEventLoop loop;
    const PropertyChange answer(wid, extents, loop);

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = wid;
    message.type = request;
    xcb_send_event(c, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c);

    // The manager sets _NET_FRAME_EXTENTS on the window in answer, in a few
    // milliseconds; one that lists the request and never answers it
    // (fluxbox) costs a quarter of a second once. The wait sleeps until the
    // property's change comes, and takes no input: no window of the game is
    // mapped yet.
    if (const auto answered = read()) return answered;
    QTimer::singleShot(250, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return read();
#else
    return std::nullopt;
#endif
}

}  // namespace worm
