#!/usr/bin/env bash
# The running window carries the game's icon: the window manager reads it
# from _NET_WM_ICON, which Qt fills from the application's window icon.
#   test_icon.sh <path to worm>
set -euo pipefail
game=${1:?usage: $0 /path/to/worm}
work=$(mktemp -d)
xvfb_pid=
game_pid=
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 300); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=:$(cat "$work/display")

"$game" 2>"$work/game.log" &
game_pid=$!
wid=$(timeout 60 xdotool search --sync --onlyvisible --name '^Worm$' | head -1) ||
  fail "no window titled Worm appeared"
icon=$(xprop -id "$wid" _NET_WM_ICON)
grep -q 'Icon (48 x 48)' <<<"$icon" || fail "no 48x48 icon on the window: ${icon:0:200}"
# The head's colour is in the picture (xprop shows ARGB words).
words=$(xprop -id "$wid" -notype 32c _NET_WM_ICON | tr ',' '\n')
grep -q -x ' *4278222976' <<<"$words" || fail "the icon has no pixel in the head's colour"
echo "window $wid shows the 48x48 icon"
