#!/usr/bin/env bash
# Without a display, or with one that cannot be reached, the program says so in one line
# naming what it tried, from the command line where that names a display, and ends
# with exit code 1, instead of aborting; with one that answers, what Qt said as it started
# is printed after all.
set -euo pipefail
GAME=$(realpath "${1:?usage: $0 /path/to/worm}")
# shellcheck source=tests/support/xsession.sh
source "$(dirname "$0")/../support/xsession.sh"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/worm-nodisplay.XXXXXX")
DEAD_LOCK=
trap 'x_stop; [ -z "$DEAD_LOCK" ] || rm -f "$DEAD_LOCK"; rm -rf "$WORK"' EXIT
trap 'exit 130' INT TERM

# A display that is surely dead: no socket, no lock and no abstract socket of that
# number, and a lock of our own taken on it (as an X server takes one, with our pid), so
# that no server started meanwhile, by a test beside this one, takes that number.
dead_display() {
    local n
    for n in $(seq 300 400); do
        [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ] || continue
        grep -q "@/tmp/.X11-unix/X$n\$" /proc/net/unix && continue
        # noclobber: taking the lock fails when another took it first.
        if (set -C && printf '%10d\n' $$ >"/tmp/.X$n-lock") 2>/dev/null; then
            DEAD_LOCK=/tmp/.X$n-lock
            echo "$n"
            return 0
        fi
    done
    return 1
}

# A live X server, to show that a dead display named on the command line is the one
# reported, not the live one in DISPLAY.
x_start "$WORK" || fail "no X server"
live=$DISPLAY
dead=$(dead_display) || fail "no display number between 300 and 400 is free"
DEAD_LOCK=/tmp/.X$dead-lock

# The cases: what is set, the arguments, the line expected. The Wayland socket "nosuch"
# in a folder of our own is dead. Without a runtime folder, libwayland's own complaint
# makes no second line.
cases=(
    "|no display variable|worm-arcade: cannot connect to a display (DISPLAY is not set)"
    "DISPLAY=:$dead|dead DISPLAY|worm-arcade: cannot connect to a display (DISPLAY=:$dead)"
    "DISPLAY=$live|dead -display :$dead|worm-arcade: cannot connect to a display (-display :$dead)"
    "DISPLAY=$live|the title -display, then dead -display :$dead|worm-arcade: cannot connect to a display (-display :$dead)"
    "DISPLAY=$live|live -display, then dead -display :$dead|worm-arcade: cannot connect to a display (-display :$dead)"
    "DISPLAY=$live|dead -display :$dead with a byte that is not UTF-8|worm-arcade: cannot connect to a display (-display :$dead\\xff)"
    "WAYLAND_DISPLAY=nosuch|dead WAYLAND_DISPLAY|worm-arcade: cannot connect to a display (WAYLAND_DISPLAY=nosuch; DISPLAY is not set)"
    "WAYLAND_DISPLAY=nosuch QT_QPA_PLATFORM=wayland|dead WAYLAND_DISPLAY, Wayland asked for|worm-arcade: cannot connect to a display (WAYLAND_DISPLAY=nosuch)"
    "WAYLAND_DISPLAY=wayland-0 XDG_RUNTIME_DIR= QT_QPA_PLATFORM=wayland|no runtime folder, Wayland asked for|worm-arcade: cannot connect to a display (WAYLAND_DISPLAY=wayland-0, XDG_RUNTIME_DIR is not set)"
    "DISPLAY=$live|unknown -platform nosuch|worm-arcade: Could not find the Qt platform plugin \"nosuch\" in \"\""
)
for case in "${cases[@]}"; do
    IFS='|' read -r vars what want <<<"$case"
    args=()
    case "$what" in
    "dead -display :$dead") args=(-display ":$dead") ;;
    # Qt reads the value after -qwindowtitle as the title, whatever it holds.
    "the title -display"*) args=(-qwindowtitle -display -display ":$dead") ;;
    # The last -display given is the one Qt tries.
    "live -display"*) args=(-display "$live" -display ":$dead") ;;
    *"not UTF-8") args=(-display ":$dead"$'\xff') ;;
    *"-platform nosuch") args=(-platform nosuch) ;;
    esac
    code=0
    # shellcheck disable=SC2086  # vars is a list of assignments
    out=$(cd "$WORK" && ulimit -c 0 && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
        -u XDG_SESSION_TYPE XDG_RUNTIME_DIR="$WORK" XAUTHORITY=/nonexistent $vars \
        "$GAME" "${args[@]}" 2>&1) || code=$?
    [ "$code" -eq 1 ] || fail "$what: exit code $code, expected 1 (output: $out)"
    [ "$out" = "$want" ] || fail "$what: printed \"$out\", expected \"$want\""
    echo "$what: $out"
done

# A display that answers: what Qt says while it starts, held until then for the one line
# of a failure (here what it reads of its platform plugins), is printed once it runs.
(cd "$WORK" && exec env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE \
    DISPLAY="$live" XDG_RUNTIME_DIR="$WORK" QT_DEBUG_PLUGINS=1 "$GAME" >/dev/null 2>"$WORK/err") &
game=$!
wait_until 30 "what Qt read of its platform plugins as it started, on standard error" \
    grep -q -F 'plugins/platforms' "$WORK/err"
kill -TERM "$game"
ended_with "$game" 0 || fail "the game on a display that answers $ENDED after SIGTERM"
echo "a display that answers: what Qt said as it started is printed"
