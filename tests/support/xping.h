/* _NET_WM_PING, as our X clients use it: a client answers on its event
 * thread, after the events queued before the ping, by sending the message
 * back to the root window. */
#pragma once

#include <X11/Xlib.h>
#include <string.h>

static inline void xping_send(Display *display, Window w, long stamp) {
    XEvent event;
    memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = w;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)XInternAtom(display, "_NET_WM_PING", False);
    event.xclient.data.l[1] = stamp;
    event.xclient.data.l[2] = (long)w;
    XSendEvent(display, w, False, NoEventMask, &event);
    XFlush(display);
}

/* Whether `event` is the answer to the ping with `stamp`. */
static inline int xping_answers(Display *display, const XEvent *event, long stamp) {
    return event->type == ClientMessage &&
           event->xclient.message_type == XInternAtom(display, "WM_PROTOCOLS", False) &&
           (Atom)event->xclient.data.l[0] == XInternAtom(display, "_NET_WM_PING", False) &&
           event->xclient.data.l[1] == stamp;
}
