# shellcheck shell=bash
# The one way our tests and bench/measure.sh start an X server: a private Xvfb
# on a free display, optionally with a window manager on it.
#
#   x_start DIR [WM]              starts them, logs into DIR, exports DISPLAY; WM is
#                                 openbox, xfwm4, i3 or fluxbox;
#                                 returns 1 (saying why) if either does not come up
#   x_weston DIR                  after x_start: a weston Wayland compositor in a window
#                                 of that X server (pixman, no GPU), its socket "wl" in
#                                 DIR, which becomes XDG_RUNTIME_DIR; exports
#                                 WAYLAND_DISPLAY; xdotool and import reach its window
#   x_mutter DIR                  the same with GNOME's compositor, Mutter, nested
#   x_kwin DIR                    the same with KDE's compositor, kwin_wayland, nested
#   x_stop                        ends them all; safe to call twice or before x_start
#   x_helper PATH                 returns 1, saying what to install, when the X helper
#                                 worm_xwin is not at PATH (the build leaves it out
#                                 without Xlib)
#
# Sets X_XVFB_PID, X_WM_PID and X_WESTON_PID (Mutter's too). Waits on conditions, never on durations.
# shellcheck source=tests/support/check.sh
source "$(dirname "${BASH_SOURCE[0]}")/check.sh"
X_XVFB_PID=
X_WM_PID=
X_WESTON_PID=

# A window manager is in charge once it names its check window on the root.
x_wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

x_start() {
    local dir=$1 wm=${2:-}
    # Xvfb picks a free display and writes its number once it accepts clients.
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset \
        3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
    X_XVFB_PID=$!
    if ! wait_for 30 grep -q '^[0-9]' "$dir/display"; then
        echo "Xvfb did not start (log: $dir/xvfb.log)" >&2
        return 1
    fi
    DISPLAY=":$(head -n 1 "$dir/display")"
    export DISPLAY
    unset WAYLAND_DISPLAY QT_QPA_PLATFORM
    case "$wm" in
    "") return 0 ;;
    openbox) openbox --sm-disable >"$dir/wm.log" 2>&1 & ;;
    # xfwm4 reads its settings over D-Bus, so it gets a session bus of its own.
    xfwm4) dbus-run-session -- xfwm4 --compositor=off --sm-client-disable >"$dir/wm.log" 2>&1 & ;;
    # i3 with no bar: it floats the game's fixed-size window. Without the header
    # line it would convert the file through a slow script first.
    i3)
        printf '# i3 config file (v4)\nfont pango:DejaVu Sans 9\n' >"$dir/i3.config"
        i3 -c "$dir/i3.config" >"$dir/wm.log" 2>&1 &
        ;;
    # fluxbox writes its settings into HOME on first start: a private one.
    fluxbox) HOME=$dir fluxbox -no-slit -no-toolbar >"$dir/wm.log" 2>&1 & ;;
    *)
        echo "unknown window manager $wm" >&2
        return 1
        ;;
    esac
    X_WM_PID=$!
    if ! wait_for 30 x_wm_running; then
        echo "$wm did not start (log: $dir/wm.log)" >&2
        return 1
    fi
}

x_weston() {
    local dir=$1
    export XDG_RUNTIME_DIR=$dir
    chmod 700 "$dir"
    weston --backend=x11-backend.so --use-pixman --socket=wl --width=1024 --height=768 \
        --idle-time=0 >"$dir/weston.log" 2>&1 &
    X_WESTON_PID=$!
    if ! wait_for 30 test -S "$dir/wl"; then
        echo "weston did not start (log: $dir/weston.log)" >&2
        return 1
    fi
    export WAYLAND_DISPLAY=wl
}

x_mutter() {
    local dir=$1
    export XDG_RUNTIME_DIR=$dir
    chmod 700 "$dir"
    # Without --no-x11 it would look for Xwayland; its session bus is its own.
    dbus-run-session -- mutter --nested --wayland --no-x11 --wayland-display=wl \
        >"$dir/mutter.log" 2>&1 &
    X_WESTON_PID=$!
    if ! wait_for 30 test -S "$dir/wl"; then
        echo "mutter did not start (log: $dir/mutter.log)" >&2
        return 1
    fi
    export WAYLAND_DISPLAY=wl
}

# KDE's compositor, nested the same way. The packaged binary carries a file capability
# that a container refuses, and a plain copy drops it; without kwin-style-breeze it
# picks server-side decorations that it cannot draw.
x_kwin() {
    local dir=$1
    export XDG_RUNTIME_DIR=$dir
    chmod 700 "$dir"
    cp /usr/bin/kwin_wayland "$dir/kwin_wayland"
    # KWin outlives both its session bus and its X server: its own id, to end it by.
    # shellcheck disable=SC2016  # expanded by the inner shell
    KWIN_COMPOSE=Q LIBGL_ALWAYS_SOFTWARE=1 dbus-run-session -- sh -c 'echo $$ >"$0/kwin.pid"
        exec "$0/kwin_wayland" --x11-display "$DISPLAY" --socket wl --no-lockscreen \
            --width 1024 --height 768' "$dir" >"$dir/kwin.log" 2>&1 &
    X_WESTON_PID=$!
    wait_for 30 test -s "$dir/kwin.pid" && X_KWIN_PID=$(cat "$dir/kwin.pid")
    if ! wait_for 30 test -S "$dir/wl"; then
        echo "kwin_wayland did not start (log: $dir/kwin.log)" >&2
        return 1
    fi
    export WAYLAND_DISPLAY=wl
}

x_stop() {
    if [ -n "${X_KWIN_PID:-}" ]; then
        kill "$X_KWIN_PID" 2>/dev/null || true
        X_KWIN_PID=
    fi
    if [ -n "$X_WESTON_PID" ]; then
        kill "$X_WESTON_PID" 2>/dev/null || true
        wait "$X_WESTON_PID" 2>/dev/null || true
        X_WESTON_PID=
    fi
    if [ -n "$X_WM_PID" ]; then
        pkill -P "$X_WM_PID" 2>/dev/null || true
        kill "$X_WM_PID" 2>/dev/null || true
        wait "$X_WM_PID" 2>/dev/null || true
        X_WM_PID=
    fi
    if [ -n "$X_XVFB_PID" ]; then
        kill "$X_XVFB_PID" 2>/dev/null || true
        wait "$X_XVFB_PID" 2>/dev/null || true
        X_XVFB_PID=
    fi
}

x_helper() {
    [ -x "$1" ] && return 0
    echo "no X helper at $1: the build makes worm_xwin only where pkg-config finds Xlib" \
        "(install libx11-dev and configure again); WORM_XWIN names another" >&2
    return 1
}
