#!/usr/bin/env bash
# The level editor held open (--edit), with no window manager or under the one named by
# the second argument: the export button shows from the first screenshot on and still
# after 5 s while the worm waits; Space prints nothing; clicks add walls; the button
# prints the map as one 540-character line on standard output; Return hides the button
# and the worm moves; appended (>>) to a file whose last line has no line end, the map
# starts on a line of its own. That line, given back with --levels, shows the same walls, and that
# run, without XDG_RUNTIME_DIR, prints nothing at all. With --levels, the text box that a
# click on the button shows while the walls fly in goes once the worm moves. With no
# window manager, exports to a full disk are each said in a line, the game goes on, and
# SIGHUP ends it with 3.
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
e2e_init

# The export button's box, 49 by 25 at 24,384: shown, most of it differs from the face
# colour beside it, below the field (its bevel and caption); hidden, none of it does.
button_pixels() {
    local face
    face=$(pixel "$1" 300 395)
    convert "$1" -crop 49x25+24+384 +repage -fill black -opaque "$face" -fill white +opaque black \
        -format '%[fx:int(w*h*mean+0.5)]' info:
}
expect_button() {
    local count
    count=$(button_pixels "$1")
    [ "$count" -gt 40 ] || fail "$2: the export button does not show ($count pixels of it, $1)"
}
# Drawn: the window painted, its face and the field frame there (an unpainted one is
# black all over).
drawn() { shot_is_painted first; }

# Clicks that the editor maps to the middle of wall cell (row, column), by the client
# area's size: rows share its height less 60 pixels, columns its width less 10, from 9 in.
click_cell() {
    local row=$1 column=$2 w h
    read -r _ _ w h < <(client_geometry "$WIN")
    xdotool mousemove --window "$WIN" $((9 + (2 * column + 1) * (w - 10) / 60)) \
        $((9 + (2 * row + 1) * (h - 60) / 36)) click 1
    xwin sync "$WIN" || fail "the game stopped answering after a click on cell $row,$column"
}
# expect_walls FILE WHAT ROW,COLUMN...: a wall's green at the middle of each cell.
expect_walls() {
    local file=$1 what=$2 cell
    shift 2
    for cell in "$@"; do
        expect_pixel "$file" $((${cell#*,} * CELL + 10)) $((${cell%,*} * CELL + 24)) "$WALL" \
            "$what: the wall on cell $cell"
    done
}
# walls_painted NAME ROW,COLUMN...: a painted screenshot shows a wall on each cell and
# none on the cell clicked twice (12,20).
walls_painted() {
    local name=$1 cell
    shift
    shot_is_painted "$name" || return 1
    for cell in "$@"; do
        [ "$(pixel "$PAINTED_FILE" $((${cell#*,} * CELL + 10)) $((${cell%,*} * CELL + 24)))" = "$WALL" ] ||
            return 1
    done
    [ "$(pixel "$PAINTED_FILE" 410 264)" != "$WALL" ]
}
# Start-up over, without --edit: the window painted, the export button gone.
started() { shot_is_painted replay && [ "$(button_pixels "$PAINTED_FILE")" -eq 0 ]; }

WALLS=("0,0" "2,3" "5,25" "8,11" "10,11" "17,29")
GAME_ARGS=(--edit)
# Appended to a level file whose last line, a comment, has no line end (an editor saved
# it so): the map goes on a line of its own.
GAME_OUT="$WORK/my-levels.txt"
GAME_APPEND=1
COMMENT="# my levels"
printf %s "$COMMENT" >"$GAME_OUT"
unchanged() { [ "$(cat "$GAME_OUT")" = "$COMMENT" ]; }
start_game
wait_until 15 "the window to be drawn" drawn
expect_button "$WORK/first.png" "on the first screenshot"
focus_game
wait_until 15 "the worm to be drawn" find_head
[ "$HEAD_COL,$HEAD_ROW" = 10,9 ] || fail "the worm is not at its start: head at $HEAD_COL,$HEAD_ROW"
file=$(painted_shot start)
start=$(field_sum "$file")

log "Space pauses and resumes, and writes no map"
key space
key space
unchanged || fail "Space wrote a map: $(cat "$GAME_OUT")"

log "clicks add walls, a second click on a cell takes its wall away"
for cell in "${WALLS[@]}" 12,20 12,20; do click_cell "${cell%,*}" "${cell#*,}"; done
# Handled is not yet painted: the repaint may come after the last answer to a ping.
if ! wait_for 15 walls_painted walls "${WALLS[@]}"; then
    file=$WORK/walls.png
    expect_walls "$file" "after the clicks" "${WALLS[@]}"
    [ "$(pixel "$file" 410 264)" != "$WALL" ] || fail "the cell clicked twice still has its wall ($file)"
    fail "the walls after the clicks were never painted ($file)"
fi
unchanged || fail "something was printed before the export: $(cat "$GAME_OUT")"

log "the export button prints the map as one line"
xdotool mousemove --window "$WIN" 48 396 click 1
exported() { ! unchanged; }
wait_until 15 "the map on standard output" exported
expected=$(printf '%540s' '' | tr ' ' 0)
for cell in "${WALLS[@]}"; do
    at=$((${cell%,*} * COLS + ${cell#*,}))
    expected=${expected:0:at}1${expected:at+1}
done
[ "$(cat "$GAME_OUT")" = "$COMMENT"$'\n'"$expected" ] && [ "$(wc -l <"$GAME_OUT")" -eq 2 ] ||
    fail "the level file holds $(wc -c <"$GAME_OUT") bytes, not the comment and the map line: $(cat "$GAME_OUT")"

log "the editor stays open and the worm waits"
# How long the editor stays open is what is tested here: 5 s, the game answering all along.
xwin beats "$WIN" 5000 || fail "the game stopped answering while the editor was open"
file=$(painted_shot later)
expect_button "$file" "5 s on"
find_head || fail "no worm after 5 s ($file)"
[ "$HEAD_COL,$HEAD_ROW" = 10,9 ] || fail "the worm moved before the game started: $HEAD_COL,$HEAD_ROW"

log "Return starts the game: the button goes, the worm moves"
focus_game
key Return
wait_head_moves right
file=$(painted_shot playing)
[ "$(button_pixels "$file")" -eq 0 ] || fail "the export button still shows in the game ($file)"
[ "$(field_sum "$file")" != "$start" ] || fail "the field did not change"
xdotool key Escape
expect_exit_code 0

log "the printed line played with --levels shows the same walls"
GAME_ARGS=(--levels "$WORK/my-levels.txt")
GAME_OUT=
GAME_APPEND=
# As under su, sudo, cron or ssh.
unset XDG_RUNTIME_DIR
start_game
export XDG_RUNTIME_DIR=$WORK
focus_game
wait_until 15 "the walls to land and start-up to end" started
file=$WORK/replay.png
expect_walls "$file" "played with --levels" "${WALLS[@]}"
[ "$(pixel "$file" 410 264)" != "$WALL" ] || fail "a wall on the cell cleared in the editor ($file)"
[ "$(pixel "$file" 300 264)" != "$WALL" ] || fail "a wall where the editor put none ($file)"
xdotool key Escape
expect_exit_code 0
[ ! -s "$WORK/game.log" ] || fail "an ordinary run printed: $(cat "$WORK/game.log")"

log "with --levels, the text box an export shows while the walls fly in goes when the game starts"
# Walls on the top two rows and the bottom two: 120 of them fly in from anywhere in the
# field, for seconds after the button first shows.
ones=$(printf '%60s' '' | tr ' ' 1)
printf '%s%s%s\n' "$ones" "$(printf '%420s' '' | tr ' ' 0)" "$ones" >"$WORK/walled.txt"
GAME_ARGS=(--levels "$WORK/walled.txt")
# In flight: the button shows, and a corner cell still waits for its wall.
in_flight() {
    local cell
    shot_is_painted flying && [ "$(button_pixels "$PAINTED_FILE")" -gt 40 ] || return 1
    for cell in 0,0 0,29 17,0 17,29; do
        [ "$(pixel "$PAINTED_FILE" $((${cell#*,} * CELL + 10)) $((${cell%,*} * CELL + 24)))" = "$WALL" ] ||
            return 0
    done
    return 1
}
box_shows() { shot_is_painted exported && [ "$(white_in_field "$PAINTED_FILE")" -gt 0 ]; }
box_gone() { shot_is_painted playing-levels && [ "$(white_in_field "$PAINTED_FILE")" -eq 0 ]; }
start_game
wait_until 15 "the export button to show with the walls in flight" in_flight
xdotool mousemove --window "$WIN" 48 396 click 1
xwin sync "$WIN" || fail "the game stopped answering after the export"
wait_until 15 "the text box to show after a click during the fly-in" box_shows
wait_head_moves right
wait_until 15 "the text box to go once the game runs" box_gone
xdotool key Escape
expect_exit_code 0

[ -z "$WM" ] || exit 0
log "an export to a full disk is said, the game goes on, and its exit code tells of it"
GAME_ARGS=(--edit)
GAME_OUT=/dev/full
start_game
focus_game
said="worm-arcade: cannot write the map to standard output: No space left on device"
said_twice() { [ "$(grep -c -x -F "$said" "$WORK/game.log")" -eq 2 ]; }
for _ in 1 2; do
    xdotool mousemove --window "$WIN" 48 396 click 1
    xwin sync "$WIN" || fail "the game stopped answering after an export to a full disk"
done
wait_until 15 "two lines saying the maps were lost" said_twice
[ "$(wc -l <"$WORK/game.log")" -eq 2 ] || fail "more than the two lines: $(cat "$WORK/game.log")"
kill -HUP "$GAME_PID"
expect_exit_code 3
