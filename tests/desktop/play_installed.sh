#!/usr/bin/env bash
# The installed program plays: its window titled "Worm" opens under a private
# Xvfb, the worm moves, and Esc ends the program with exit code 0.
#   play_installed.sh <path to the installed worm>
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/../e2e/lib.sh"
e2e_init
start_game

title=$(xdotool getwindowname "$WIN")
[ "$title" = Worm ] || fail "the window is titled \"$title\", expected \"Worm\""
focus_game
wait_until 15 "the worm to be drawn" find_head
wait_head_moves right

log "Esc closes the window"
xdotool key Escape
expect_exit_code 0
log "$GAME played and ended with exit code 0"
