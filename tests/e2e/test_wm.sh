#!/usr/bin/env bash
# Under a window manager (the second argument: openbox or xfwm4): the window opens at one
# client size of at least 600 by 409 and keeps it through a slow drag of its border,
# maximise and fullscreen requests, and a minimise and restore; the whole field frame
# shows; minimising pauses; the manager's close and the game-over box's Return each end
# the program with exit code 0.
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
[ -n "$WM" ] || fail "usage: $0 /path/to/worm openbox|xfwm4"
e2e_init

start_game
first=$(shot first)
read -r width height < <(convert "$first" -format '%w %h\n' info:)
log "$WM: the first screenshot shows a client area of ${width}x$height"
[ "$width" -ge 600 ] && [ "$height" -ge 409 ] ||
    fail "the client area ${width}x$height is smaller than the game's 600x409"
frame=$(xprop -id "$WIN" _NET_FRAME_EXTENTS | grep -o '[0-9, ]*$' | tr -d ' ')
log "$WM draws a frame of $frame (left, right, top, bottom)"
IFS=, read -r _ _ frame_top _ <<<"$frame"

# The size and place hold: same client size, the title bar on the screen, normal state.
expect_size() {
    local what=$1 x y w h state
    read -r x y w h < <(client_geometry "$WIN")
    [ "$w" -eq "$width" ] && [ "$h" -eq "$height" ] ||
        fail "after $what the client area is ${w}x$h, not ${width}x$height as at first"
    [ $((y - frame_top)) -ge 0 ] && [ "$x" -ge 0 ] ||
        fail "after $what the window sits at $x,$y with its title bar off the screen"
    state=$(xprop -id "$WIN" _NET_WM_STATE)
    if grep -q -E 'MAXIMIZED|FULLSCREEN' <<<"$state"; then
        fail "after $what the window is still in an enlarged state: $state"
    fi
}
# A window manager acts on requests in its own time: give it a moment, then wait until
# the game has handled whatever reached it.
settle() {
    sleep 0.5
    xwin sync "$WIN" || fail "the game stopped answering after $1"
}

focus_game
wait_until 15 "the worm to be drawn" find_head
file=$(shot drawn)
# The frame's right and bottom edges lie inside the client area: x 599 and y 375.
for point in 599,12 599,200 599,375 300,375 0,375; do
    expect_pixel "$file" "${point%,*}" "${point#*,}" "$BLACK" "field frame"
done
expect_size "the first level's start"

log "a slow drag of the bottom-right corner"
read -r x y w h < <(client_geometry "$WIN")
xdotool mousemove $((x + w)) $((y + h)) mousedown 1
for _ in $(seq 30); do
    xdotool mousemove_relative -- 3 3
    sleep 0.016
done
sleep 0.5
xdotool mouseup 1
settle "the drag"
expect_size "a slow drag of the border"

log "maximise by request, by a double click on the title, and fullscreen"
wmctrl -i -r "$WIN" -b add,maximized_vert,maximized_horz
settle "the maximise request"
expect_size "a maximise request"
read -r x y w h < <(client_geometry "$WIN")
xdotool mousemove $((x + w / 2)) $((y - frame_top / 2)) click --repeat 2 --delay 80 1
settle "the double click on the title"
expect_size "a double click on the title bar"
wmctrl -i -r "$WIN" -b add,fullscreen
settle "the fullscreen request"
expect_size "a fullscreen request"

log "minimise pauses; restore keeps the size and the pause until a key"
focus_game
xdotool windowminimize "$WIN"
wait_until 15 "the window to be minimised" eval '! xwininfo -id "$WIN" | grep -q IsViewable'
wmctrl -i -a "$WIN"
wait_until 15 "the window to be restored" eval 'xwininfo -id "$WIN" | grep -q IsViewable'
settle "the restore"
expect_size "a minimise and restore"
focus_game
expect_stopped "restored after a minimise"
key Right
expect_moving "the game after a key"

log "the window manager's close ends the program with 0"
wmctrl -i -c "$WIN"
expect_exit_code 0

log "closed the moment it maps, during the first level load"
start_game
wmctrl -i -c "$WIN"
expect_exit_code 0

log "the game-over box takes the keyboard: Return ends the program with 0"
start_game_paused_at_start
xdotool key Left
box=$(XWIN_TIMEOUT=30 xwin await Worm "$WIN") ||
    fail "no message box titled \"Worm\" and transient for the game window appeared"
read -r _ _ box_width _ < <(client_geometry "$box")
[ "$box_width" -ge 240 ] || fail "the game-over box is only $box_width pixels wide"
wait_until 15 "the box to take the keyboard focus" eval \
    '[ "$(xdotool getwindowfocus)" = "$box" ]'
xdotool key Return
expect_exit_code 0
