# shellcheck shell=bash
# The one way our tests and bench/measure.sh start an X server: a private Xvfb
# on a free display, optionally with a window manager on it.
#
#   x_start DIR [WM]              starts them, logs into DIR, exports DISPLAY; WM is
#                                 openbox, xfwm4, i3 or fluxbox;
#                                 returns 1 (saying why) if either does not come up
#   x_weston DIR                  after x_start: a weston Wayland compositor in a window
#                                 of that X server (pixman, no GPU), its socket in DIR,
#                                 which becomes XDG_RUNTIME_DIR; exports WAYLAND_DISPLAY
#                                 (a name of its own); xdotool and import reach its window
#   x_mutter DIR                  the same with GNOME's compositor, Mutter, nested
#   x_kwin DIR                    the same with KDE's compositor, kwin_wayland, nested
#   x_wm_rules DIR WM RULES       before x_start: rules of WM for the windows it takes in
#                                 (where they open, and how), in its own words (openbox's
#                                 <application> elements), written into its settings in
#                                 DIR's private HOME; returns 1 for a manager without
#                                 such rules
#   x_stop                        ends them all; safe to call twice or before x_start
#   x_helper PATH                 returns 1, saying what to install, when the X helper
#                                 worm_xwin is not at PATH (the build leaves it out
#                                 without Xlib)
#
# Sets X_XVFB_PID, X_WM_PID and X_WESTON_PID (Mutter's too). Waits on conditions, never on durations.
#
# Nothing is shared with the host or with a test running beside: Xvfb picks its own
# display, each compositor's socket has a name of its own, and the managers and
# compositors run with a private HOME and XDG folders in DIR, so no one's settings
# reach them. Each runs in a process group of its own (with its session bus and
# helpers), which x_stop ends whole; a guard ends them too when the shell that
# started them dies without its cleanup (killed outright, say by a test timeout).
# shellcheck source=tests/support/check.sh
source "$(dirname "${BASH_SOURCE[0]}")/check.sh"
X_XVFB_PID=
X_WM_PID=
X_WESTON_PID=
X_GUARD_PID=
X_GROUPS=

# A window manager is in charge once it names its check window on the root.
x_wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# x_spawn VAR DIR LOG COMMAND...: starts COMMAND as the leader of a new process group,
# in the private HOME and XDG folders of DIR, and sets VAR to its pid.
x_spawn() {
    local var=$1 dir=$2 log=$3
    shift 3
    mkdir -p "$dir/home/.config" "$dir/home/.cache" "$dir/home/.local/share"
    # A background child of a script is no group leader, so setsid makes it one
    # without a fork: the pid is the group's.
    HOME=$dir/home XDG_CONFIG_HOME=$dir/home/.config XDG_CACHE_HOME=$dir/home/.cache \
        XDG_DATA_HOME=$dir/home/.local/share XDG_CONFIG_DIRS=/etc/xdg \
        setsid "$@" >"$log" 2>&1 </dev/null &
    printf -v "$var" %s "$!"
    X_GROUPS="$X_GROUPS $!"
    echo "$X_GROUPS" >"$dir/.x-groups"
    x_guard "$dir"
}

# x_guard DIR: once, a watcher that ends the groups listed in DIR when this shell is gone.
x_guard() {
    [ -z "$X_GUARD_PID" ] || return 0
    local shell=$$
    (
        trap '' INT
        tail --pid="$shell" -f /dev/null 2>/dev/null
        read -r -a groups <"$1/.x-groups" || true
        for group in "${groups[@]}"; do kill -TERM -- "-$group"; done
    ) >/dev/null 2>&1 </dev/null &
    X_GUARD_PID=$!
}

# x_gone PID: the process has ended (a zombie waiting to be reaped counts as ended).
x_gone() { ! kill -0 "$1" 2>/dev/null || [ "$(cut -d ' ' -f 3 "/proc/$1/stat" 2>/dev/null)" = Z ]; }

# x_end_group PID: ends the process group PID leads, and reaps its leader. A member that
# ignores the request, or hangs on it (fluxbox once did), is killed after ten seconds.
x_end_group() {
    [ -n "$1" ] || return 0
    kill -TERM -- "-$1" 2>/dev/null || true
    wait_for 10 x_gone "$1" || true
    kill -KILL -- "-$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

# The X server on DISPLAY answers a client.
x_answers() { xprop -root -len 0 _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1; }

x_start() {
    local dir=$1 wm=${2:-}
    # Xvfb picks a free display and writes its number once it accepts clients.
    # A server that ended on that number a moment before can still take the socket's
    # name away as it goes: the display must answer a client, or a new server starts.
    local attempt
    for attempt in 1 2 3; do
        exec 3>"$dir/display"
        x_spawn X_XVFB_PID "$dir" "$dir/xvfb.log" Xvfb -displayfd 3 -screen 0 1024x768x24 \
            -nolisten tcp -noreset
        exec 3>&-
        if ! wait_for 30 grep -q '^[0-9]' "$dir/display"; then
            echo "Xvfb did not start (log: $dir/xvfb.log)" >&2
            return 1
        fi
        DISPLAY=":$(head -n 1 "$dir/display")"
        export DISPLAY
        wait_for 10 x_answers && break
        x_end_group "$X_XVFB_PID"
        X_XVFB_PID=
        if [ "$attempt" -eq 3 ]; then
            echo "no Xvfb answered on the display it named ($DISPLAY)" >&2
            return 1
        fi
    done
    unset WAYLAND_DISPLAY QT_QPA_PLATFORM
    case "$wm" in
    "") return 0 ;;
    openbox) x_spawn X_WM_PID "$dir" "$dir/wm.log" openbox --sm-disable ;;
    # xfwm4 reads its settings over D-Bus, so it gets a session bus of its own.
    xfwm4)
        x_spawn X_WM_PID "$dir" "$dir/wm.log" dbus-run-session -- \
            xfwm4 --compositor=off --sm-client-disable
        ;;
    # i3 with no bar: it floats the game's fixed-size window. Without the header
    # line it would convert the file through a slow script first.
    i3)
        printf '# i3 config file (v4)\nfont pango:DejaVu Sans 9\n' >"$dir/i3.config"
        x_spawn X_WM_PID "$dir" "$dir/wm.log" i3 -c "$dir/i3.config"
        ;;
    # fluxbox writes its settings into HOME on first start: the private one.
    fluxbox) x_spawn X_WM_PID "$dir" "$dir/wm.log" fluxbox -no-slit -no-toolbar ;;
    *)
        echo "unknown window manager $wm" >&2
        return 1
        ;;
    esac
    if ! wait_for 30 x_wm_running; then
        echo "$wm did not start (log: $dir/wm.log)" >&2
        return 1
    fi
}

x_wm_rules() {
    local dir=$1 wm=$2 rules=$3
    case "$wm" in
    # The system's settings, with the rules in their <applications>.
    openbox)
        grep -q '</applications>' /etc/xdg/openbox/rc.xml || {
            echo "no <applications> in /etc/xdg/openbox/rc.xml to put the rules in" >&2
            return 1
        }
        mkdir -p "$dir/home/.config/openbox"
        RULES=$rules awk '/<\/applications>/ {print ENVIRON["RULES"]} {print}' \
            /etc/xdg/openbox/rc.xml >"$dir/home/.config/openbox/rc.xml"
        ;;
    *)
        echo "no rules for the windows of $wm" >&2
        return 1
        ;;
    esac
}

# x_socket_name DIR: a Wayland socket name no other session uses, from DIR's unique name.
x_socket_name() { echo "wayland-worm-$(basename "$1")"; }

# x_compositor DIR NAME COMMAND...: a Wayland compositor nested in the X server, its log
# NAME.log in DIR, which becomes XDG_RUNTIME_DIR, and its socket a name of its own there
# ({socket} in COMMAND stands for it); exports WAYLAND_DISPLAY once the socket is there.
x_compositor() {
    local dir=$1 name=$2 socket arg command=()
    shift 2
    export XDG_RUNTIME_DIR=$dir
    chmod 700 "$dir"
    socket=$(x_socket_name "$dir")
    for arg in "$@"; do command+=("${arg//\{socket\}/$socket}"); done
    x_spawn X_WESTON_PID "$dir" "$dir/$name.log" "${command[@]}"
    if ! wait_for 30 test -S "$dir/$socket"; then
        echo "$name did not start (log: $dir/$name.log)" >&2
        return 1
    fi
    export WAYLAND_DISPLAY=$socket
}

x_weston() {
    x_compositor "$1" weston weston --backend=x11-backend.so --use-pixman '--socket={socket}' \
        --width=1024 --height=768 --idle-time=0
}

# Without --no-x11 it would look for Xwayland; its session bus is its own.
x_mutter() {
    x_compositor "$1" mutter dbus-run-session -- mutter --nested --wayland --no-x11 \
        '--wayland-display={socket}'
}

# KDE's compositor, nested the same way. The packaged binary carries a file capability
# that a container refuses, and a plain copy drops it; without kwin-style-breeze it
# picks server-side decorations that it cannot draw.
x_kwin() {
    local dir=$1 started=0
    cp /usr/bin/kwin_wayland "$dir/kwin_wayland"
    # KWin may outlive its session bus and X server: its own id too, to end it by.
    # shellcheck disable=SC2016  # expanded by the inner shell
    KWIN_COMPOSE=Q LIBGL_ALWAYS_SOFTWARE=1 x_compositor "$dir" kwin \
        dbus-run-session -- sh -c 'echo $$ >"$0/kwin.pid"
        exec "$0/kwin_wayland" --x11-display "$DISPLAY" --socket "$1" --no-lockscreen \
            --width 1024 --height 768' "$dir" '{socket}' || started=$?
    wait_for 30 test -s "$dir/kwin.pid" && X_KWIN_PID=$(cat "$dir/kwin.pid")
    return "$started"
}

# x_finish RC: ends the session and exits with RC, leaving WORK with the screenshots and
# logs (and showing what the game printed) when RC is not 0 or E2E_KEEP is set.
x_finish() {
    x_stop
    if [ "$1" -eq 0 ] && [ -z "${E2E_KEEP:-}" ]; then
        rm -rf "$WORK"
    else
        echo "screenshots and logs kept in $WORK" >&2
        [ -s "$WORK/game.log" ] && sed 's/^/game: /' "$WORK/game.log" >&2
    fi
    exit "$1"
}

x_stop() {
    if [ -n "${X_KWIN_PID:-}" ]; then
        kill "$X_KWIN_PID" 2>/dev/null || true
        X_KWIN_PID=
    fi
    x_end_group "$X_WESTON_PID"
    X_WESTON_PID=
    x_end_group "$X_WM_PID"
    X_WM_PID=
    x_end_group "$X_XVFB_PID"
    X_XVFB_PID=
    X_GROUPS=
    if [ -n "$X_GUARD_PID" ]; then
        kill "$X_GUARD_PID" 2>/dev/null || true
        wait "$X_GUARD_PID" 2>/dev/null || true
        X_GUARD_PID=
    fi
}

x_helper() {
    [ -x "$1" ] && return 0
    echo "no X helper at $1: the build makes worm_xwin only where pkg-config finds Xlib" \
        "(install libx11-dev and configure again); WORM_XWIN names another" >&2
    return 1
}
