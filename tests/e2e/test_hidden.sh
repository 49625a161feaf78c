#!/usr/bin/env bash
# Under a window manager (the second argument: openbox, xfwm4, i3 or fluxbox), each way it
# has of hiding a window without minimising it pauses the game as a minimise does: shaded
# to its title bar, moved to another workspace, put away in i3's scratchpad. Brought back,
# the game stays paused until a key. openbox and fluxbox keep the keyboard focus on a shaded
# window: keys and a press that reach it there neither resume the game nor toggle its pause,
# and Esc ends it. Tiled by i3 to more than its size, the window shows
# its face colour beyond the game's own area; undecorated by openbox, it keeps its outer size.
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
[ -n "$WM" ] || fail "usage: $0 /path/to/worm openbox|xfwm4|i3|fluxbox"
e2e_init

has_state() { xprop -id "$WIN" _NET_WM_STATE | grep -q "$1"; }
viewable() { xwininfo -id "$WIN" | grep -q IsViewable; }

# Each way: how to hide the window, what shows that the manager has, how to bring it back
# and what shows that it is back: the manager's own property or the window's map state,
# never a pause; then what the player does meanwhile, if anything.
shade() { wmctrl -i -r "$WIN" -b add,shaded; }
shaded() { has_state _NET_WM_STATE_SHADED; }
unshade() { wmctrl -i -r "$WIN" -b remove,shaded; }
unshaded() { ! has_state _NET_WM_STATE_SHADED && viewable; }
away() { wmctrl -i -r "$WIN" -t 1; }
gone() { ! viewable; }
back() { wmctrl -i -r "$WIN" -t 0; }
scratchpad() { i3-msg -q "[id=$WIN] move scratchpad"; }
from_scratchpad() { i3-msg -q "[id=$WIN] scratchpad show"; }
# The player types elsewhere, not seeing the game: an arrow, Space (which toggles the
# pause), a letter, then a press of the mouse button on the window. The keys go where the
# focus is, which must still be the game's window, or they would prove nothing.
type_elsewhere() {
    [ "$(xdotool getwindowfocus)" = "$WIN" ] ||
        fail "$WM took the focus off the hidden window: the keys would not reach the game"
    key Right
    key space
    key a
    xdotool click --window "$WIN" 1
    xwin sync "$WIN" || fail "the game stopped answering after a press"
}
case "$WM" in
openbox) ways=("shade shaded unshade unshaded type_elsewhere" "away gone back viewable") ;;
fluxbox) ways=("shade shaded unshade unshaded type_elsewhere") ;;
xfwm4) ways=("shade shaded unshade unshaded") ;;
i3) ways=("scratchpad gone from_scratchpad viewable") ;;
*) fail "unknown window manager $WM" ;;
esac

for way in "${ways[@]}"; do
    read -r hide hidden restore restored meanwhile <<<"$way"
    log "$WM: $hide pauses the game${meanwhile:+ and $meanwhile (while hidden) leaves it paused}"
    start_game
    focus_game
    wait_until 15 "the worm to be drawn" find_head
    expect_moving "the game at its start"
    "$hide"
    wait_until 15 "$WM to hide the window ($hidden)" "$hidden"
    xwin sync "$WIN" || fail "the game stopped answering after $hide"
    [ -z "$meanwhile" ] || "$meanwhile"
    "$restore"
    wait_until 15 "$WM to bring the window back ($restored)" "$restored"
    xwin sync "$WIN" || fail "the game stopped answering after $restore"
    focus_game
    expect_stopped "brought back after $hide"
    key Right
    expect_moving "the game after a key"
    kill "$GAME_PID"
    wait "$GAME_PID" 2>/dev/null || true
    GAME_PID=
done

# Esc still ends a game out of sight: the player who typed it meant to quit.
if [ "$WM" = openbox ] || [ "$WM" = fluxbox ]; then
    log "$WM: Esc typed into the shaded window ends the game"
    start_game
    focus_game
    wait_until 15 "the worm to be drawn" find_head
    shade
    wait_until 15 "$WM to shade the window" shaded
    xwin sync "$WIN" || fail "the game stopped answering after the shade"
    [ "$(xdotool getwindowfocus)" = "$WIN" ] ||
        fail "$WM took the focus off the shaded window: Esc would not reach the game"
    xdotool key Escape
    expect_exit_code 0
fi

# i3 also tiles a window whatever its size hints. The space beyond the game's own size then
# shows the window's face colour, not black: at its far corner, and below the field.
if [ "$WM" = i3 ]; then
    log "i3 tiles the window: the space beyond the game's size shows its face colour"
    start_game
    focus_game
    wait_until 15 "the worm to be drawn" find_head
    i3-msg -q "[id=$WIN] floating disable"
    tiled() {
        local w h
        read -r _ _ w h < <(client_geometry "$WIN")
        [ "$w" -ge 900 ] && [ "$h" -ge 700 ]
    }
    wait_until 15 "i3 to tile the window" tiled
    xwin sync "$WIN" || fail "the game stopped answering once tiled"
    face_beyond() {
        local file
        file=$(shot tiled)
        [ "$(pixel "$file" 880 680)" = '#EFEFEF' ] && [ "$(pixel "$file" 700 200)" = '#EFEFEF' ] &&
            [ "$(pixel "$file" 300 600)" = '#EFEFEF' ]
    }
    wait_until 15 "the tiled window's margin to show the face colour ($WORK/tiled.png)" face_beyond
fi

# openbox takes a window's decorations away from its window menu (Alt+Space, Un/Decorate,
# the second item from the bottom): the window then fits its outer size again, its client
# area as large as the frame was.
if [ "$WM" = openbox ]; then
    log "openbox takes the decorations away: the window keeps its outer size"
    start_game
    focus_game
    wait_until 15 "the worm to be drawn" find_head
    read -r _ _ outer_w outer_h < <(outer_geometry "$WIN")
    read -r _ _ decorated_top _ < <(frame_extents "$WIN")
    # The menu: a window of openbox's own, unnamed, taller than a title bar, on the screen.
    menu_open() {
        local id
        for id in $(xwininfo -root -children | awk '/\(has no name\)/ && $1 ~ /^0x/ {print $1}'); do
            xwininfo -id "$id" | awk '/Map State: IsViewable/ {v = 1} /Height:/ {h = $2}
                END {exit !(v && h > 100)}' && return 0
        done
        return 1
    }
    xdotool key alt+space
    wait_until 15 "openbox's window menu to open" menu_open
    xdotool key Up Up Return
    undecorated() {
        local top
        read -r _ _ top _ < <(frame_extents "$WIN")
        [ "$top" -lt "$decorated_top" ]
    }
    wait_until 15 "openbox to take the title bar away" undecorated
    log "undecorated: a frame of $(frame_extents "$WIN")"
    refitted() {
        local w h
        read -r _ _ w h < <(outer_geometry "$WIN")
        [ "$w" -eq "$outer_w" ] && [ "$h" -eq "$outer_h" ]
    }
    wait_until 15 "the undecorated window to be ${outer_w}x$outer_h again" refitted
fi
