#!/usr/bin/env bash
# Steering: arrow keys turn the worm, Space stops and resumes it, minimising stops it
# until the player acts, a mouse press turns it toward the pointer, Esc quits.
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
e2e_init
start_game
focus_game
wait_head_moves right

log "Down turns the head down"
key Down
wait_head_moves down

log "Space stops the worm and Space resumes it"
key space
expect_stopped "after Space"
# The export button was focused while the first level loaded and is hidden now: Space
# must not click it and bring up the export text box.
white=$(white_in_field "$(painted_shot paused)")
[ "$white" -lt 1000 ] || fail "Space brought up the export text box ($white white pixels in the field)"
key space
expect_moving "the worm to move again after a second Space"
wait_head_moves down

log "Right turns the head right again"
key Right
wait_head_moves right

log "minimising stops the worm, restoring leaves it stopped"
# No window manager runs here, so xwin does what one does for xdotool windowminimize.
xwin iconify "$WIN" || fail "the game did not answer while minimised"
xwin restore "$WIN" || fail "the game did not answer after restoring"
focus_game
expect_stopped "after minimising and restoring"

log "a press below the head turns it down and resumes"
find_head || fail "no head drawn after restoring"
# Measured from the head's box corner: 10 right, 60 down.
xdotool mousemove --window "$WIN" $((HEAD_COL * CELL + 10)) $((HEAD_ROW * CELL + 60)) click 1
wait_head_moves down

log "Esc quits"
focus_game
xdotool key Escape
expect_exit_code 0
