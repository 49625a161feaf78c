#!/usr/bin/env bash
# Without a display, or with one that cannot be reached, the program says so in one line
# naming the display and ends with exit code 1, instead of aborting.
set -euo pipefail
GAME=${1:?usage: $0 /path/to/worm}
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

check() { # check WHAT EXPECTED-LINE ENV...: runs the game with ENV and checks its one line
    local what=$1 want=$2 out code=0
    shift 2
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" "$GAME" 2>&1) || code=$?
    [ "$code" -eq 1 ] || fail "$what: exit code $code, expected 1 (output: $out)"
    [ "$out" = "$want" ] || fail "$what: printed \"$out\", expected \"$want\""
    echo "$what: $out"
}

check "no DISPLAY" "worm: cannot connect to a display (DISPLAY is not set)"
# Display 98 of a socket folder where no server listens.
check "unreachable display" "worm: cannot connect to a display (DISPLAY=:98)" DISPLAY=:98 \
    XAUTHORITY=/nonexistent
