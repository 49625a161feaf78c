/* The outside storm: random input to the running game through XTest and the
 * window manager's protocols, as a player and a desktop would send it, with a
 * _NET_WM_PING after every action that the game must answer within a second.
 *
 *   worm_xstorm WINDOW SEED ACTIONS
 *   worm_xstorm answer WINDOW      presses Return in the game-over box, once it has
 *                                  the keyboard; exits 1 when there is no box
 *
 * WINDOW is the game's window. Actions: keys (arrows, Space, Pause, letters,
 * digits, Return, Tab and others, now and then held until they repeat, now
 * and then with Shift; rarely Esc or Alt+F4), clicks and drags anywhere on
 * the screen (mostly on the game, its frame and its game-over box), resize and
 * maximise requests, minimise and restore, and the window manager's close.
 * A click on the bare desktop may open the window manager's menu, which takes
 * the keyboard: before keys the storm closes it with Escape and activates the
 * game again.
 *
 * Stops early when the game has closed its window. Ends with one line:
 *   outcome alive TITLE      the game runs on, its window titled TITLE
 *   outcome box ID           the game-over box ID is up
 *   outcome gone             the game closed its window
 * Exits 0; 3 when the game did not answer a ping within PING_ALLOWANCE
 * seconds although its window was still up (a hang), with the last actions; 2
 * on a usage error.
 * XSTORM_TRACE=1 prints every action. */
#define _POSIX_C_SOURCE 200809L
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <poll.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "support/xping.h"

static Display *display;
static Window root;
static Window game;
static int screen_width, screen_height;
static int trace;

static Atom NET_ACTIVE_WINDOW, NET_CLOSE_WINDOW, NET_WM_STATE, NET_WM_STATE_MAXIMIZED_VERT,
    NET_WM_STATE_MAXIMIZED_HORZ, NET_WM_STATE_FULLSCREEN, NET_MOVERESIZE_WINDOW, WM_STATE,
    NET_CLIENT_LIST, NET_WM_NAME, UTF8_STRING;

/* ---- figures, and the last actions for a hang's report ---- */

static long actions, keys, clicks, drags, resizes, minimises, restores, closes, pings, menus;
static long box_actions; /* actions sent while the game-over box was up */
static double slowest_ping;
static char recent[8][160];
static int recent_next;

static void note(const char *format, ...) {
    va_list args;
    va_start(args, format);
    vsnprintf(recent[recent_next], sizeof recent[0], format, args);
    va_end(args);
    if (trace) fprintf(stderr, "xstorm: %s\n", recent[recent_next]);
    recent_next = (recent_next + 1) % 8;
}

/* ---- the seeded generator: splitmix64 ---- */

static uint64_t state;

static uint64_t next64(void) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}
static int below(int n) { return (int)(next64() % (uint64_t)n); }
static int chance(double p) { return (double)(next64() >> 11) * 0x1.0p-53 < p; }

/* ---- time ---- */

static double now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

static void nap(double seconds) {
    struct timespec t = {(time_t)seconds, (long)((seconds - (double)(time_t)seconds) * 1e9)};
    nanosleep(&t, NULL);
}

/* Errors from windows that vanish while we look at them are expected. */
static int ignore_errors(Display *d, XErrorEvent *e) {
    (void)d;
    (void)e;
    return 0;
}

/* ---- what the game's windows are doing ---- */

static int exists(Window w) {
    XWindowAttributes a;
    return XGetWindowAttributes(display, w, &a) != 0;
}

/* The ICCCM state the window manager gives the window: 1 normal, 3 iconic,
 * 0 or -1 withdrawn (the client unmapped it, as the game does when it closes). */
static long wm_state(Window w) {
    Atom type;
    int format;
    unsigned long n = 0, rest;
    unsigned char *data = NULL;
    long s = -1;
    if (XGetWindowProperty(display, w, WM_STATE, 0, 2, False, WM_STATE, &type, &format, &n, &rest,
                           &data) == Success &&
        data != NULL && n > 0 && format == 32)
        s = ((long *)data)[0];
    if (data != NULL) XFree(data);
    return s;
}

/* Up: there, and mapped or minimised rather than withdrawn. */
static int up(Window w) {
    if (!exists(w)) return 0;
    XWindowAttributes a;
    XGetWindowAttributes(display, w, &a);
    const long s = wm_state(w);
    return a.map_state == IsViewable || s == NormalState || s == IconicState;
}

static int title_of(Window w, char *title, size_t size) {
    Atom type;
    int format;
    unsigned long n = 0, rest;
    unsigned char *data = NULL;
    title[0] = 0;
    if (XGetWindowProperty(display, w, NET_WM_NAME, 0, 256, False, UTF8_STRING, &type, &format, &n,
                           &rest, &data) == Success &&
        data != NULL && n > 0) {
        snprintf(title, size, "%.*s", (int)n, (char *)data);
    } else {
        char *name = NULL;
        if (XFetchName(display, w, &name) && name != NULL) snprintf(title, size, "%s", name);
        if (name != NULL) XFree(name);
    }
    if (data != NULL) XFree(data);
    return title[0] != 0;
}

/* The game-over box: a client window transient for the game, shown or, with
 * the game, minimised. */
static Window find_box(void) {
    Atom type;
    int format;
    unsigned long n = 0, rest;
    unsigned char *data = NULL;
    Window found = None;
    if (XGetWindowProperty(display, root, NET_CLIENT_LIST, 0, 4096, False, XA_WINDOW, &type,
                           &format, &n, &rest, &data) == Success &&
        data != NULL && type == XA_WINDOW) {
        const Window *clients = (const Window *)data;
        for (unsigned long i = 0; i < n && found == None; i++) {
            Window owner = None;
            if (clients[i] != game && up(clients[i]) &&
                XGetTransientForHint(display, clients[i], &owner) && owner == game)
                found = clients[i];
        }
    }
    if (data != NULL) XFree(data);
    return found;
}

/* The client area on the screen. */
static int geometry(Window w, int *x, int *y, int *width, int *height) {
    XWindowAttributes a;
    Window child;
    if (!XGetWindowAttributes(display, w, &a)) return 0;
    if (!XTranslateCoordinates(display, w, root, 0, 0, x, y, &child)) return 0;
    *width = a.width;
    *height = a.height;
    return 1;
}

/* ---- the ping ---- */

/* A hung game never answers, so the allowance only has to outlast the slowest
 * honest answer: an AddressSanitizer build on a loaded machine has taken more
 * than a second, so ten is far past that and still ends a hang quickly. */
#define PING_ALLOWANCE 10.0

/* Sends a ping and waits up to PING_ALLOWANCE seconds for the answer, which a
 * client sends to the root from its event loop. 1 answered, 0 not. */
static int ping(void) {
    static long stamp = 0x40000000;
    XEvent event;
    xping_send(display, game, ++stamp);
    ++pings;
    const double start = now();
    for (;;) {
        while (XPending(display) > 0) {
            XNextEvent(display, &event);
            if (xping_answers(display, &event, stamp)) {
                const double took = now() - start;
                if (took > slowest_ping) slowest_ping = took;
                return 1;
            }
        }
        const double left = start + PING_ALLOWANCE - now();
        if (left <= 0) return 0;
        struct pollfd p = {ConnectionNumber(display), POLLIN, 0};
        poll(&p, 1, (int)(left * 1000) + 1);
    }
}

/* Rests for `seconds`, pinging every tenth of one. 0 when a ping went
 * unanswered. */
static int rest(double seconds) {
    const double end = now() + seconds;
    while (now() < end) {
        nap(end - now() < 0.1 ? end - now() : 0.1);
        if (up(game) && !ping()) return 0;
    }
    return 1;
}

/* ---- input ---- */

static void message(Window about, Atom type, long l0, long l1, long l2, long l3, long l4) {
    XEvent event;
    memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = about;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    event.xclient.data.l[0] = l0;
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

static void tap(KeySym sym) {
    const KeyCode code = XKeysymToKeycode(display, sym);
    if (code == 0) return;
    XTestFakeKeyEvent(display, code, True, 0);
    XTestFakeKeyEvent(display, code, False, 0);
    XSync(display, False);
}

/* Another client holds the keyboard: the window manager's menu, or a move or
 * resize it started. */
static int keyboard_taken(void) {
    const int result =
        XGrabKeyboard(display, root, False, GrabModeAsync, GrabModeAsync, CurrentTime);
    if (result == GrabSuccess) XUngrabKeyboard(display, CurrentTime);
    XSync(display, False);
    return result == AlreadyGrabbed || result == GrabFrozen;
}

static int focused_on(Window w) {
    Window focus, parent, root_return, *children;
    unsigned int count;
    int revert;
    XGetInputFocus(display, &focus, &revert);
    while (focus != None && focus != PointerRoot && focus != root) {
        if (focus == w) return 1;
        if (!XQueryTree(display, focus, &root_return, &parent, &children, &count)) return 0;
        if (children != NULL) XFree(children);
        focus = parent;
    }
    return 0;
}

/* Before keys: the menu closed, and the game (or its box) active. */
static int take_keyboard(void) {
    for (int i = 0; i < 10 && keyboard_taken(); i++) {
        ++menus;
        note("escape from the window manager's menu");
        tap(XK_Escape);
        if (!rest(0.05)) return 0;
    }
    const Window box = find_box();
    const Window target = box != None ? box : game;
    if (focused_on(target)) return 1;
    message(target, NET_ACTIVE_WINDOW, 2, CurrentTime, 0, 0, 0);
    XFlush(display);
    const double end = now() + 1.0;
    while (!focused_on(target) && now() < end && up(game))
        if (!rest(0.02)) return 0;
    return 1;
}

/* A point: mostly on the game's client area, else on its frame, its box, or
 * anywhere on the screen. */
static void somewhere(int *px, int *py) {
    int x, y, w, h;
    const Window box = find_box();
    const int pick = below(100);
    if (box != None && pick < 25 && geometry(box, &x, &y, &w, &h)) {
        *px = x + below(w > 0 ? w : 1);
        *py = y + below(h > 0 ? h : 1);
    } else if (pick < 75 && geometry(game, &x, &y, &w, &h)) {
        *px = x + below(w > 0 ? w : 1);
        *py = y + below(h > 0 ? h : 1);
    } else if (pick < 88 && geometry(game, &x, &y, &w, &h)) {
        /* The title bar and the border round the client area. */
        *px = x - 5 + below(w + 10);
        *py = y - 24 + below(30);
    } else {
        *px = below(screen_width);
        *py = below(screen_height);
    }
}

static unsigned button(void) {
    static const unsigned buttons[] = {1, 1, 1, 1, 3, 3, 2, 8};
    return buttons[below(8)];
}

static int key_action(int first) {
    static const KeySym arrows[] = {XK_Left, XK_Up, XK_Right, XK_Down};
    static const KeySym others[] = {XK_Return,    XK_Tab,    XK_BackSpace, XK_Delete, XK_Home,
                                    XK_End,       XK_F1,     XK_F5,        XK_F12,    XK_Shift_L,
                                    XK_Control_L, XK_Insert, XK_Prior,     XK_Next,   XK_Menu};
    KeySym sym;
    const int pick = below(100);
    if (pick < 40)
        sym = arrows[below(4)];
    else if (pick < 55)
        sym = chance(0.5) ? XK_space : XK_Pause;
    else if (pick < 72)
        sym = XK_a + (KeySym)below(26);
    else if (pick < 80)
        sym = XK_0 + (KeySym)below(10);
    else
        sym = others[below((int)(sizeof others / sizeof others[0]))];
    /* Left before the first tick turns the worm back onto itself: the box. */
    if (first && chance(0.25)) sym = XK_Left;
    const int shifted = chance(0.08);
    const double hold = chance(0.08) ? 0.3 + 0.9 * (double)below(100) / 100 : 0;
    /* Now and then keys go wherever the focus happens to be. */
    if (!chance(0.1) && !take_keyboard()) return 0;
    note("key %s%s%s", shifted ? "Shift+" : "", XKeysymToString(sym), hold > 0 ? " held" : "");
    ++keys;
    const KeyCode code = XKeysymToKeycode(display, sym);
    const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
    if (code == 0) return 1;
    if (shifted) XTestFakeKeyEvent(display, shift, True, 0);
    XTestFakeKeyEvent(display, code, True, 0);
    XSync(display, False);
    if (hold > 0 && !rest(hold)) return 0;
    XTestFakeKeyEvent(display, code, False, 0);
    if (shifted) XTestFakeKeyEvent(display, shift, False, 0);
    XSync(display, False);
    return 1;
}

static void click_action(void) {
    int x, y;
    somewhere(&x, &y);
    const unsigned b = button();
    note("click button %u at %d,%d", b, x, y);
    ++clicks;
    XTestFakeMotionEvent(display, -1, x, y, 0);
    XTestFakeButtonEvent(display, b, True, 0);
    XTestFakeButtonEvent(display, b, False, 0);
    XSync(display, False);
}

static int drag_action(void) {
    int x, y, tx, ty;
    somewhere(&x, &y);
    somewhere(&tx, &ty);
    const unsigned b = chance(0.8) ? 1 : button();
    note("drag button %u from %d,%d to %d,%d", b, x, y, tx, ty);
    ++drags;
    XTestFakeMotionEvent(display, -1, x, y, 0);
    XTestFakeButtonEvent(display, b, True, 0);
    XSync(display, False);
    for (int i = 1; i <= 5; i++) {
        XTestFakeMotionEvent(display, -1, x + (tx - x) * i / 5, y + (ty - y) * i / 5, 0);
        XSync(display, False);
        if (!rest(0.02)) return 0;
    }
    XTestFakeButtonEvent(display, b, False, 0);
    XSync(display, False);
    return 1;
}

static void resize_action(void) {
    ++resizes;
    const int w = 100 + below(1200), h = 100 + below(900);
    switch (below(4)) {
        case 0:
            note("resize request %dx%d", w, h);
            XResizeWindow(display, game, (unsigned)w, (unsigned)h);
            break;
        case 1:
            note("move and resize request to %d,%d %dx%d", w / 3, h / 3, w, h);
            /* gravity static, x, y, width and height given, from a pager */
            message(game, NET_MOVERESIZE_WINDOW, 10 | 0xF00 | (2 << 12), w / 3, h / 3, w, h);
            break;
        case 2:
            note("maximise");
            message(game, NET_WM_STATE, 1, (long)NET_WM_STATE_MAXIMIZED_VERT,
                    (long)NET_WM_STATE_MAXIMIZED_HORZ, 2, 0);
            break;
        default:
            note("fullscreen");
            message(game, NET_WM_STATE, 1, (long)NET_WM_STATE_FULLSCREEN, 0, 2, 0);
    }
    XSync(display, False);
}

static void close_action(void) {
    ++closes;
    const Window box = find_box();
    if (chance(0.5)) {
        const Window target = box != None && chance(0.5) ? box : game;
        note("the window manager closes %s", target == game ? "the game" : "the box");
        message(target, NET_CLOSE_WINDOW, CurrentTime, 2, 0, 0, 0);
        XSync(display, False);
    } else {
        note("Alt+F4");
        const KeyCode alt = XKeysymToKeycode(display, XK_Alt_L);
        const KeyCode f4 = XKeysymToKeycode(display, XK_F4);
        XTestFakeKeyEvent(display, alt, True, 0);
        XTestFakeKeyEvent(display, f4, True, 0);
        XTestFakeKeyEvent(display, f4, False, 0);
        XTestFakeKeyEvent(display, alt, False, 0);
        XSync(display, False);
    }
}

/* One random action; 0 when a ping inside it went unanswered. */
static int act(int first) {
    const int pick = below(1000);
    if (pick < 380 || first) return key_action(first);
    if (pick < 600) {
        click_action();
        /* A menu that a click opens takes a moment to grab the keyboard. */
        return rest(0.05);
    }
    if (pick < 680) return drag_action();
    if (pick < 730) {
        resize_action();
        return 1;
    }
    if (pick < 760) {
        note("minimise");
        ++minimises;
        XIconifyWindow(display, game, DefaultScreen(display));
        XSync(display, False);
        return 1;
    }
    if (pick < 800) {
        note("restore");
        ++restores;
        message(game, NET_ACTIVE_WINDOW, 2, CurrentTime, 0, 0, 0);
        XSync(display, False);
        return 1;
    }
    if (pick < 805) {
        close_action();
        return 1;
    }
    if (pick < 808) {
        if (!take_keyboard()) return 0;
        note("key Escape");
        ++keys;
        tap(XK_Escape);
        return 1;
    }
    note("rest");
    return rest(0.02 + (double)below(200) / 1000);
}

static Atom atom(const char *name) { return XInternAtom(display, name, False); }

/* Return in the box, restored and active first: its OK is the default button. */
static int answer(void) {
    const Window box = find_box();
    if (box == None) {
        fprintf(stderr, "worm_xstorm: no game-over box\n");
        return 1;
    }
    const double end = now() + 10;
    while (!focused_on(box) && now() < end) {
        message(box, NET_ACTIVE_WINDOW, 2, CurrentTime, 0, 0, 0);
        XFlush(display);
        nap(0.1);
    }
    if (!focused_on(box)) {
        fprintf(stderr, "worm_xstorm: the game-over box did not take the keyboard\n");
        return 1;
    }
    tap(XK_Return);
    return 0;
}

int main(int argc, char *argv[]) {
    const int answering = argc == 3 && strcmp(argv[1], "answer") == 0;
    if (argc != 4 && !answering) {
        fprintf(stderr, "usage: worm_xstorm WINDOW SEED ACTIONS | worm_xstorm answer WINDOW\n");
        return 2;
    }
    game = (Window)strtoul(argv[answering ? 2 : 1], NULL, 0);
    const unsigned long long seed = answering ? 0 : strtoull(argv[2], NULL, 10);
    const long count = answering ? 0 : strtol(argv[3], NULL, 10);
    /* Each seed's sequence starts at a hash of it: splitmix64's own stream
     * from the seed itself would be the next seed's, one draw later. */
    state = seed;
    state = next64();
    trace = getenv("XSTORM_TRACE") != NULL;
    display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "worm_xstorm: cannot open display\n");
        return 2;
    }
    int event_base, error_base, major, minor;
    if (!XTestQueryExtension(display, &event_base, &error_base, &major, &minor)) {
        fprintf(stderr, "worm_xstorm: the display has no XTest extension\n");
        return 2;
    }
    XSetErrorHandler(ignore_errors);
    root = DefaultRootWindow(display);
    screen_width = DisplayWidth(display, DefaultScreen(display));
    screen_height = DisplayHeight(display, DefaultScreen(display));
    NET_ACTIVE_WINDOW = atom("_NET_ACTIVE_WINDOW");
    NET_CLOSE_WINDOW = atom("_NET_CLOSE_WINDOW");
    NET_WM_STATE = atom("_NET_WM_STATE");
    NET_WM_STATE_MAXIMIZED_VERT = atom("_NET_WM_STATE_MAXIMIZED_VERT");
    NET_WM_STATE_MAXIMIZED_HORZ = atom("_NET_WM_STATE_MAXIMIZED_HORZ");
    NET_WM_STATE_FULLSCREEN = atom("_NET_WM_STATE_FULLSCREEN");
    NET_MOVERESIZE_WINDOW = atom("_NET_MOVERESIZE_WINDOW");
    WM_STATE = atom("WM_STATE");
    NET_CLIENT_LIST = atom("_NET_CLIENT_LIST");
    NET_WM_NAME = atom("_NET_WM_NAME");
    UTF8_STRING = atom("UTF8_STRING");
    /* Ping answers arrive on the root: Qt sends them with its structure mask. */
    XSelectInput(display, root, StructureNotifyMask);
    XSync(display, False);
    if (answering) {
        const int result = answer();
        XCloseDisplay(display);
        return result;
    }

    int hung = 0;
    for (actions = 0; actions < count && up(game); actions++) {
        if (find_box() != None) ++box_actions;
        if (!act(actions == 0) || (up(game) && !ping())) {
            /* A window the game was closing as the ping went out is no hang. */
            hung = up(game);
            break;
        }
    }
    /* The buttons the storm may have left down go up, and a menu it opened
     * closes, so that what follows the storm reaches the game. */
    for (unsigned b = 1; b <= 9; b++) XTestFakeButtonEvent(display, b, False, 0);
    XSync(display, False);
    for (int i = 0; i < 10 && !hung && keyboard_taken(); i++) {
        ++menus;
        tap(XK_Escape);
        nap(0.05);
    }

    fprintf(stderr,
            "xstorm: seed %llu: %ld actions: %ld keys, %ld clicks, %ld drags, %ld resizes, %ld "
            "minimises, %ld restores, %ld closes, %ld menus escaped, %ld at the game-over box; %ld "
            "pings, slowest %.0f ms\n",
            seed, actions, keys, clicks, drags, resizes, minimises, restores, closes, menus,
            box_actions, pings, slowest_ping * 1000);
    if (hung) {
        fprintf(stderr,
                "xstorm: seed %llu: the game did not answer a ping within %.0f s after "
                "action %ld; the last actions:\n",
                seed, PING_ALLOWANCE, actions + 1);
        for (int i = 0; i < 8; i++) {
            const char *line = recent[(recent_next + i) % 8];
            if (line[0] != 0) fprintf(stderr, "    %s\n", line);
        }
        XCloseDisplay(display);
        return 3;
    }
    char title[256];
    Window box;
    if (!up(game))
        printf("outcome gone\n");
    else if ((box = find_box()) != None)
        printf("outcome box %lu\n", box);
    else
        printf("outcome alive %s\n", title_of(game, title, sizeof title) ? title : "");
    XCloseDisplay(display);
    return 0;
}
