#!/usr/bin/env bash
# The running window carries the game's icon: the window manager reads it
# from _NET_WM_ICON, which Qt fills from the application's window icon.
#   test_icon.sh <path to worm>     (worm_xwin beside it, or named by WORM_XWIN)
set -euo pipefail
game=${1:?usage: $0 /path/to/worm}
xwin=${WORM_XWIN:-$(dirname "$game")/worm_xwin}
# shellcheck source=tests/support/xsession.sh
source "$(dirname "$0")/../support/xsession.sh"
# shellcheck source=tests/support/check.sh
source "$(dirname "$0")/../support/check.sh"
work=$(mktemp -d)
game_pid=
cleanup() {
    if [ -n "$game_pid" ]; then
        kill "$game_pid" 2>/dev/null || true
        wait "$game_pid" 2>/dev/null || true
    fi
    x_stop
    rm -rf "$work"
}
trap cleanup EXIT

x_helper "$xwin" || fail "the icon test waits for the window with worm_xwin"
x_start "$work" || fail "no X server"
export XDG_RUNTIME_DIR=$work
"$game" 2>"$work/game.log" &
game_pid=$!
wid=$(XWIN_TIMEOUT=60 "$xwin" await Worm) || fail "no window titled Worm appeared"
icon=$(xprop -id "$wid" _NET_WM_ICON)
grep -q 'Icon (48 x 48)' <<<"$icon" || fail "no 48x48 icon on the window: ${icon:0:200}"
# The head's colour is in the picture (xprop shows ARGB words).
words=$(xprop -id "$wid" -notype 32c _NET_WM_ICON | tr ',' '\n')
grep -q -x ' *4278222976' <<<"$words" || fail "the icon has no pixel in the head's colour"
echo "window $wid shows the 48x48 icon"
