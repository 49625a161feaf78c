#!/usr/bin/env bash
# Wayland: what a compositor does to the game's window of its own accord, not at the
# game's request, is answered by the protocol's rules. Under weston (the second argument)
# its maximise key, Super+Shift+M, leaves the game running at its size; under Mutter its
# hide key, Super+H, pauses the game, which stays paused once the window switcher brings
# it back, until a key. KDE's kwin_wayland draws the title bar itself: its minimise
# button pauses the game the same way, its maximise button leaves the game running at its
# size, and its close button ends the program with exit code 0. The compositor runs
# nested in a private Xvfb, as in test_wayland.sh.
# shellcheck source=tests/e2e/wayland.sh
source "$(dirname "$0")/wayland.sh"

# X, Y, W and H: the game window's outer box (under KWin, its client area), found by the
# face colour that Qt paints its title bar and client area in, which nothing else below
# weston's panel (32 rows, with a launcher of that colour) has, where every compositor
# opens windows; runs of it shorter than 200 pixels, such as in KWin's title bar, do not
# count.
locate() {
    local box
    box=$(convert "$1" -crop +0+32 +repage -fill black +opaque '#EFEFEF' \
        -morphology Open Rectangle:200x1 -format '%@' info: 2>/dev/null)
    [[ "$box" =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || return 1
    W=${BASH_REMATCH[1]} H=${BASH_REMATCH[2]} X=${BASH_REMATCH[3]} Y=$((BASH_REMATCH[4] + 32))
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
        # The four beats are what is tested: how long a running game needs to move.
        sleep 1.2
        field still-b || fail "the window left the screen ($1)"
        diff=$(compare -metric AE "$WORK/still-a.png" "$WORK/still-b.png" null: 2>&1) || true
        [ "$diff" = 0 ] && return 0
    done
    fail "$1: the game ran on ($diff pixels moved)"
}
# Out of sight, the game learns from the compositor's missing frame callbacks that its
# window is not exposed, is sure of it a second later, and pauses: its next beat is no
# longer due, which a game that plays on never shows.
hidden_a_while() { wait_until 15 "the game to pause out of sight (no beat due)" timers_quiet "$GAME_PID"; }
moved() { field moving-b && ! compare -metric AE "$WORK/moving-a.png" "$WORK/moving-b.png" null: >/dev/null 2>&1; }
expect_moving() {
    # Right after a click on the compositor's own button the window may be between two
    # states (KWin maximising it, the game taking its size back): drawn again, it counts.
    wait_until 15 "the window to be drawn ($1)" field moving-a
    wait_until 15 "$1" moved
}

env -u DISPLAY QT_QPA_PLATFORM=wayland "$GAME" >"$WORK/game.log" 2>&1 &
GAME_PID=$!
wait_until 30 "the game to draw its worm" drawn
size=${W}x$H
size_back() { drawn && [ "${W}x$H" = "$size" ]; }
echo "the game window's outer box: $size+$X+$Y"
# weston learns where the pointer is only from its motion: two moves, which the X
# server hands on in the order sent, so no pause stands between them.
xdotool mousemove 500 400 mousemove 510 410
expect_moving "the game at its start"

case "$COMPOSITOR" in
weston)
    echo "weston's maximise key"
    xdotool key super+shift+m
    # Maximised, the window takes the whole screen but the panel, then asks for its size
    # back; the game runs on meanwhile.
    expect_moving "the game after the maximise key"
    wait_until 15 "the window to be $size again" size_back
    alive "after the maximise key"
    expect_moving "the game at its size again"
    ;;
mutter)
    echo "Mutter's hide key"
    xdotool key super+h
    wait_until 15 "the window to leave the screen" eval '! drawn'
    hidden_a_while
    alive "after the hide key"
    xdotool keydown alt key Tab keyup alt
    wait_until 15 "the window to be brought back by the window switcher" drawn
    expect_still "brought back after the hide key"
    xdotool key Right
    expect_moving "the game after a key"
    ;;
kwin)
    # KWin's title bar sits above the client area, its buttons dark glyphs in its right
    # end: minimise, maximise (KWin leaves it out for a window of fixed size), close, left
    # to right, as "x y" on the screen.
    bar=37
    mapfile -t buttons < <(convert "$WORK/screen.png" -crop "100x$bar+$((X + W - 100))+$((Y - bar))" \
        +repage -colorspace Gray -threshold 50% -negate -scale '100x1!' -threshold 1% txt:- |
        awk -F '[,:]' -v at=$((X + W - 100)) -v cy=$((Y - bar / 2)) 'NR > 1 { dark = /#FFFFFF|white/
            if (dark && !run) { start = $1; run = 1 }
            if (!dark && run) { print at + int((start + $1 - 1) / 2), cy; run = 0 } }')
    [ "${#buttons[@]}" -ge 2 ] || fail "KWin's title bar shows ${#buttons[@]} buttons (${buttons[*]})"
    echo "KWin's title bar shows ${#buttons[@]} buttons"
    close=${buttons[${#buttons[@]} - 1]}
    # The outer size: KWin's title bar on top of the game's 608 by 450. Wayland tells a
    # client nothing of a title bar that the compositor draws, so the client keeps its own.
    [ "${W}x$H" = 608x450 ] || fail "the client area under KWin is ${W}x$H, not 608x450"
    if [ "${#buttons[@]}" -ge 3 ]; then
        echo "KWin's maximise button at ${buttons[1]}"
        # shellcheck disable=SC2086  # "x y"
        xdotool mousemove ${buttons[1]} click 1
        expect_moving "the game after the maximise button"
        wait_until 15 "the window to be $size again" size_back
        alive "after the maximise button"
    fi
    echo "KWin's minimise button at ${buttons[0]}"
    # shellcheck disable=SC2086
    xdotool mousemove ${buttons[0]} click 1
    wait_until 15 "the window to leave the screen" eval '! drawn'
    hidden_a_while
    alive "after the minimise button"
    xdotool keydown alt key Tab keyup alt
    wait_until 15 "the window to be brought back by the window switcher" drawn
    expect_still "brought back after the minimise button"
    xdotool key Right
    expect_moving "the game after a key"
    echo "KWin's close button at $close"
    # shellcheck disable=SC2086
    xdotool mousemove $close click 1
    ended_with "$GAME_PID" 0 || fail "after the close button, the game $ENDED"
    GAME_PID=
    echo "kwin: the title bar's buttons did their jobs"
    exit 0
    ;;
esac
alive "at the end"
echo "$COMPOSITOR: what the compositor did of its own accord left the game running, or paused"
