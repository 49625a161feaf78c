#!/usr/bin/env bash
# Wayland: what a compositor does to the game's window of its own accord, not at the
# game's request, is answered by the protocol's rules. Under weston (the second argument)
# its maximise key, Super+Shift+M, leaves the game running at its size; under Mutter its
# hide key, Super+H, pauses the game, which stays paused once the window switcher brings
# it back, until a key. The compositor runs nested in a private Xvfb, as in
# test_wayland.sh.
set -euo pipefail
GAME=${1:?usage: $0 /path/to/worm weston|mutter}
COMPOSITOR=${2:?usage: $0 /path/to/worm weston|mutter}
E2E_DIR=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/support/xsession.sh
source "$E2E_DIR/../support/xsession.sh"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/worm-compositor.XXXXXX")
GAME_PID=
cleanup() {
    local rc=$?
    [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null
    x_stop
    wait 2>/dev/null
    if [ "$rc" -eq 0 ]; then
        rm -rf "$WORK"
    else
        echo "screenshots and logs kept in $WORK" >&2
        [ -s "$WORK/game.log" ] && sed 's/^/game: /' "$WORK/game.log" >&2
    fi
    exit "$rc"
}
trap cleanup EXIT
for tool in "$COMPOSITOR" Xvfb xdotool import convert compare; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh installs it)"
done
x_start "$WORK" || fail "no X server for $COMPOSITOR"
case "$COMPOSITOR" in
weston) x_weston "$WORK" || fail "no weston" ;;
mutter) x_mutter "$WORK" || fail "no mutter" ;;
*) fail "unknown compositor $COMPOSITOR" ;;
esac

count() { convert "$1" -fill black +opaque "$2" -fill white -opaque "$2" \
    -format '%[fx:int(w*h*mean+0.5)]' info:; }
# X, Y, W and H: the game window's outer box, found by the face colour that Qt paints its
# title bar and client area in, which nothing else below weston's panel (32 rows, with a
# launcher of that colour) has. Both compositors open windows below it.
locate() {
    local box
    box=$(convert "$1" -crop +0+32 +repage -fill black +opaque '#EFEFEF' -format '%@' info: 2>/dev/null)
    [[ "$box" =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || return 1
    W=${BASH_REMATCH[1]} H=${BASH_REMATCH[2]} X=${BASH_REMATCH[3]} Y=$((BASH_REMATCH[4] + 32))
}
# The worm (a head square and nine body squares) is on the screen, in a window of at
# least the game's size.
drawn() {
    import -window root "$WORK/screen.png" 2>/dev/null || return 1
    local head body
    head=$(count "$WORK/screen.png" '#008080')
    body=$(count "$WORK/screen.png" '#00C0C0')
    [ "$head" -ge 250 ] && [ "$body" -ge $((head * 8)) ] && locate "$WORK/screen.png" &&
        [ "$W" -ge 600 ] && [ "$H" -ge 430 ]
}
# The field below the title bar, which redraws itself as the window becomes active.
field() { drawn && convert "$WORK/screen.png" -crop "$((W - 20))x$((H - 80))+$((X + 10))+$((Y + 60))" +repage "$WORK/$1.png"; }
alive() { kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended $1: $(cat "$WORK/game.log")"; }
# Two shots of the field four beats (300 ms each) apart are the same: a game that ticks
# moves its head a cell every beat. A repaint still pending can spoil one pair.
expect_still() {
    local diff
    for _ in 1 2 3; do
        field still-a || fail "the window left the screen ($1)"
        sleep 1.2
        field still-b || fail "the window left the screen ($1)"
        diff=$(compare -metric AE "$WORK/still-a.png" "$WORK/still-b.png" null: 2>&1) || true
        [ "$diff" = 0 ] && return 0
    done
    fail "$1: the game ran on ($diff pixels moved)"
}
moved() { field moving-b && ! compare -metric AE "$WORK/moving-a.png" "$WORK/moving-b.png" null: >/dev/null 2>&1; }
expect_moving() {
    field moving-a || fail "the window left the screen ($1)"
    wait_until 15 "$1" moved
}

env -u DISPLAY QT_QPA_PLATFORM=wayland "$GAME" >"$WORK/game.log" 2>&1 &
GAME_PID=$!
wait_until 30 "the game to draw its worm" drawn
size=${W}x$H
echo "the game window's outer box: $size+$X+$Y"
# weston learns where the pointer is only from its motion.
xdotool mousemove 500 400 sleep 0.2 mousemove 510 410
expect_moving "the game at its start"

case "$COMPOSITOR" in
weston)
    echo "weston's maximise key"
    xdotool key super+shift+m
    # Maximised, the window takes the whole screen but the panel, then asks for its size
    # back; the game runs on meanwhile.
    size_back() { drawn && [ "${W}x$H" = "$size" ]; }
    expect_moving "the game after the maximise key"
    wait_until 15 "the window to be $size again" size_back
    alive "after the maximise key"
    expect_moving "the game at its size again"
    ;;
mutter)
    echo "Mutter's hide key"
    xdotool key super+h
    wait_until 15 "the window to leave the screen" eval '! drawn'
    alive "after the hide key"
    xdotool keydown alt key Tab keyup alt
    wait_until 15 "the window to be brought back by the window switcher" drawn
    expect_still "brought back after the hide key"
    xdotool key Right
    expect_moving "the game after a key"
    ;;
esac
alive "at the end"
echo "$COMPOSITOR: what the compositor did of its own accord left the game running, or paused"
