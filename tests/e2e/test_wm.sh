#!/usr/bin/env bash
# Under a window manager (the second argument: openbox, xfwm4, i3 or fluxbox): the window
# opens on the screen, start after start, at one client size of at least 600 by 409, and
# keeps that size and its place through a slow drag of its border, a size forced by another
# client, maximise requests (both axes, and each alone) and fullscreen requests, and a
# minimise and restore; the whole field frame shows; minimising pauses;
# the buttons the frame draws, found on a screenshot against the manager's layout, each
# do their job when clicked (maximise changes nothing, minimise pauses until a key after
# the restore, close ends with 0);
# the game-over box opens beside the game, so the crash stays in sight, and keeps its size
# and place through maximise requests (both axes, and each alone); the manager's
# close (also while the game-over box is up), the window's destruction from outside and
# the game-over box's Return each end the program with exit code 0.
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
[ -n "$WM" ] || fail "usage: $0 /path/to/worm openbox|xfwm4|i3|fluxbox"
e2e_init

# The window lies on the screen, its title bar included.
on_screen() {
    local x y w h
    read -r x y w h < <(outer_geometry "$WIN")
    [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le 1024 ] && [ $((y + h)) -le 768 ] &&
        return 0
    echo "the window with its frame sits at $x,$y (${w}x$h), off the screen" >&2
    return 1
}
# i3 once put one window in 25 at -15,-15, where it read a frame not yet placed: as many
# starts as it took to see that there; one under the others, whose placement never raced.
starts=1
[ "$WM" != i3 ] || starts=25
log "$starts starts: each window opens on the screen"
for attempt in $(seq "$starts"); do
    start_game
    wait_until 15 "start $attempt: $WM to take the window in" managed
    settle "start $attempt"
    on_screen || fail "start $attempt: the window opened off the screen"
    kill "$GAME_PID"
    wait "$GAME_PID" 2>/dev/null || true
    GAME_PID=
done

start_game
wait_until 15 "$WM to take the window in" managed
settle "the start"
first=$(painted_shot first)
read -r width height < <(convert "$first" -format '%w %h\n' info:)
log "$WM: the first screenshot shows a client area of ${width}x$height"
[ "$width" -ge 600 ] && [ "$height" -ge 409 ] ||
    fail "the client area ${width}x$height is smaller than the game's 600x409"
read -r _ _ frame_top _ < <(frame_extents "$WIN")
log "$WM draws a frame of $(frame_extents "$WIN") (left, right, top, bottom)"
# The game keeps its outer size: a manager that changes its decorations (fluxbox drops
# the border on a maximise request) gets a client area that grows or shrinks by as much.
read -r _ _ outer_width outer_height < <(outer_geometry "$WIN")

# The size and place hold: the same outer size as at first, the same place as before the
# request (when PLACE holds one), the title bar on the screen, normal state.
PLACE=
expect_size() {
    local what=$1 x y w h state
    read -r x y w h < <(outer_geometry "$WIN")
    [ "$w" -eq "$outer_width" ] && [ "$h" -eq "$outer_height" ] ||
        fail "after $what the window is ${w}x$h, not ${outer_width}x$outer_height as at first"
    [ "$y" -ge 0 ] && [ "$x" -ge 0 ] ||
        fail "after $what the window sits at $x,$y with its title bar off the screen"
    [ -z "$PLACE" ] || [ "$PLACE" = "$x,$y" ] ||
        fail "after $what the window sits at $x,$y, not at $PLACE where it was"
    state=$(xprop -id "$WIN" _NET_WM_STATE)
    if grep -q -E 'MAXIMIZED|FULLSCREEN' <<<"$state"; then
        fail "after $what the window is still in an enlarged state: $state"
    fi
}
focus_game
wait_until 15 "the worm to be drawn" find_head
file=$(painted_shot drawn)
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
    # A drag at a hand's pace, about a frame a step, is what is tested.
    sleep 0.016
done
# The manager has followed every step before the button comes up.
wm_sync
xdotool mouseup 1
settle "the drag"
expect_size "a slow drag of the border"

log "a size forced by another client (the manager may pass it on)"
xdotool windowsize "$WIN" 500 380
settle "the forced size"
expect_size "a size forced by another client"

log "maximise by request, by a double click on the title, and fullscreen"
read -r x y _ < <(outer_geometry "$WIN")
PLACE=$x,$y
wmctrl -i -r "$WIN" -b add,maximized_vert,maximized_horz
settle "the maximise request"
expect_size "a maximise request"
# One axis alone, as a window menu's Maximize with the middle or right button asks
# (fluxbox's): a manager may grant it where it refuses both.
for axis in vert horz; do
    wmctrl -i -r "$WIN" -b add,maximized_$axis
    settle "the maximise request on one axis ($axis)"
    expect_size "a maximise request on one axis ($axis)"
done
# fluxbox shades a window on a double click on its title, rather than maximising it.
if [ "$WM" != fluxbox ]; then
    read -r x y w h < <(client_geometry "$WIN")
    xdotool mousemove $((x + w / 2)) $((y - frame_top / 2)) click --repeat 2 --delay 80 1
    settle "the double click on the title"
    expect_size "a double click on the title bar"
fi
wmctrl -i -r "$WIN" -b add,fullscreen
settle "the fullscreen request"
expect_size "a fullscreen request"

PLACE=
if [ "$WM" = i3 ]; then
    log "i3 has no minimise: pause and resume by key"
    focus_game
    key space
else
log "minimise pauses; restore keeps the size and the pause until a key"
focus_game
xdotool windowminimize "$WIN"
wait_until 15 "the window to be minimised" eval '! xwininfo -id "$WIN" | grep -q IsViewable'
# The game has seen itself minimised before the restore: a restore that came first
# would leave it nothing to see.
xwin sync "$WIN" || fail "the game stopped answering while minimised"
wmctrl -i -a "$WIN"
wait_until 15 "the window to be restored" eval 'xwininfo -id "$WIN" | grep -q IsViewable'
settle "the restore"
expect_size "a minimise and restore"
focus_game
fi
expect_stopped "restored after a minimise, or paused"
key Right
expect_moving "the game after a key"

# The buttons the frame draws, left to right, by what each manager draws for a window
# that asks for no maximise button (Motif hints): openbox draws one all the same (it does
# nothing), xfwm4 and fluxbox leave it out, i3 draws none on a floating window.
case "$WM" in
openbox) layout=(minimise maximise close) ;;
xfwm4) layout=(shade minimise close) ;;
fluxbox) layout=(minimise close) ;;
*) layout=() ;;
esac
# frame_buttons FILE: the buttons in the right end of the title bar of a screenshot of the
# whole screen, as "centre_x centre_y" on the screen, left first. A button is a run of
# columns that differ from the bar beside them (a column of the bar 100 pixels in from
# the right, stretched: a gradient cancels out).
frame_buttons() {
    local x y w h l r t b left
    read -r x y w h < <(outer_geometry "$WIN")
    read -r l r t b < <(frame_extents "$WIN")
    left=$((x + w - r - 96))
    convert "$1" -crop "1x$t+$((left - 4))+$y" +repage -scale "96x$t!" "$WORK/bar.png"
    convert "$1" -crop "96x$t+$left+$y" +repage "$WORK/bar.png" -compose difference -composite \
        -colorspace Gray -threshold 20% -scale '96x1!' -threshold 1% txt:- |
        awk -F '[,:]' -v at="$left" -v cy=$((y + t / 2)) 'NR > 1 { on = /#FFFFFF|white/
            if (on && !run) { start = $1; run = 1 }
            if (!on && run) { print at + int((start + $1 - 1) / 2), cy; run = 0 } }
            END { if (run) print at + int((start + 95) / 2), cy }'
}
# press ROLE: a real click on the button that does ROLE, with screenshots of the screen
# before and after; the buttons found must be the manager's layout.
press() {
    local role=$1 i found
    import -window root "$WORK/before-$role.png"
    mapfile -t found < <(frame_buttons "$WORK/before-$role.png")
    [ "${#found[@]}" -eq "${#layout[@]}" ] ||
        fail "$WM draws ${#found[@]} buttons (${found[*]}), not ${layout[*]} ($WORK/before-$role.png)"
    for i in "${!layout[@]}"; do
        [ "${layout[$i]}" = "$role" ] || continue
        log "a click on $WM's $role button at ${found[$i]}"
        # shellcheck disable=SC2086  # "x y"
        xdotool mousemove ${found[$i]} click 1
        wm_sync
        import -window root "$WORK/after-$role.png"
        return 0
    done
    fail "$WM draws no $role button"
}

if [ "${#layout[@]}" -eq 0 ]; then
    log "$WM draws no buttons on the game's window: nothing to press"
    import -window root "$WORK/no-buttons.png"
    [ "$(frame_extents "$WIN")" = "0 0 0 0" ] || fail "$WM reports a frame: $(frame_extents "$WIN")"
else
    log "$WM draws ${layout[*]}"
    if [[ " ${layout[*]} " == *" maximise "* ]]; then
        read -r x y _ < <(outer_geometry "$WIN")
        PLACE=$x,$y
        press maximise
        settle "the maximise button"
        expect_size "a click on the maximise button"
        expect_moving "the game after the maximise button"
        PLACE=
    fi
    press minimise
    wait_until 15 "the window to be minimised" eval '! xwininfo -id "$WIN" | grep -q IsViewable'
    xwin sync "$WIN" || fail "the game stopped answering while minimised"
    wmctrl -i -a "$WIN"
    wait_until 15 "the window to be restored" eval 'xwininfo -id "$WIN" | grep -q IsViewable'
    settle "the restore after the minimise button"
    expect_size "the minimise button and a restore"
    focus_game
    expect_stopped "restored after the minimise button"
    key Right
    expect_moving "the game after a key"
fi

if [[ " ${layout[*]} " == *" close "* ]]; then
    log "the frame's close button ends the program with 0"
    press close
else
    log "the window manager's close ends the program with 0"
    wmctrl -i -c "$WIN"
fi
expect_exit_code 0

log "closed the moment it maps, during the first level load"
start_game
wmctrl -i -c "$WIN"
expect_exit_code 0

log "destroyed from outside, the window ends the program with 0"
start_game
xdotool windowclose "$WIN"
expect_exit_code 0

# game_over: Left before the first tick turns the head back onto the body, in the middle
# of the field; sets BOX to the game-over box.
BOX=
game_over() {
    start_game_paused_at_start
    xdotool key Left
    BOX=$(XWIN_TIMEOUT=30 xwin await Worm "$WIN") ||
        fail "no message box titled \"Worm\" and transient for the game window appeared"
}

log "the manager's close of the game window behind the game-over box ends the program with 0"
game_over
wmctrl -i -c "$WIN"
expect_exit_code 0

log "the game-over box keeps its size and place through maximise requests, both axes and each alone"
game_over
box=$BOX
expect_crash_in_sight "$box"
box_at=$(outer_geometry "$box")
for axes in maximized_vert,maximized_horz maximized_vert maximized_horz; do
    wmctrl -i -r "$box" -b add,"$axes"
    WIN=$box settle "a maximise request ($axes) on the game-over box"
    [ "$(outer_geometry "$box")" = "$box_at" ] ||
        fail "after a maximise request ($axes) the game-over box is at $(outer_geometry "$box")" \
            "(x y width height), not at $box_at"
    state=$(xprop -id "$box" _NET_WM_STATE)
    if grep -q MAXIMIZED <<<"$state"; then
        fail "after a maximise request ($axes) the game-over box is still maximised: $state"
    fi
done
wmctrl -i -c "$WIN"
expect_exit_code 0

log "the game-over box opens beside the crash and takes the keyboard: Return ends with 0"
game_over
box=$BOX
read -r _ _ box_width _ < <(client_geometry "$box")
[ "$box_width" -ge 240 ] || fail "the game-over box is only $box_width pixels wide"
expect_crash_in_sight "$box"
wait_until 15 "the box to take the keyboard focus" eval \
    '[ "$(xdotool getwindowfocus)" = "$box" ]'
xdotool key Return
expect_exit_code 0
