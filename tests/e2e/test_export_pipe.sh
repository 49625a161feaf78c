#!/usr/bin/env bash
# `worm --edit | head -1`: the reader takes the first exported map, whole, and closes the
# pipe; the next export is said in one line ("Broken pipe"), the game goes on, and when
# it ends its exit code is 3, so that `set -o pipefail` fails the pipeline.
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
e2e_init

mkfifo "$WORK/pipe"
head -n 1 <"$WORK/pipe" >"$WORK/took" &
reader=$!
GAME_ARGS=(--edit)
GAME_OUT=$WORK/pipe
start_game
focus_game
map=$(printf '%540s' '' | tr ' ' 0)

log "the first export reaches the reader whole, and the reader goes"
xdotool mousemove --window "$WIN" 48 396 click 1
xwin sync "$WIN" || fail "the game stopped answering after the first export"
ended_with "$reader" 0 || fail "the reader, head, $ENDED"
[ "$(cat "$WORK/took")" = "$map" ] && [ "$(wc -c <"$WORK/took")" -eq 541 ] ||
    fail "the reader took $(wc -c <"$WORK/took") bytes, not the map line: $(cat "$WORK/took")"
[ ! -s "$WORK/game.log" ] || fail "the game said something of an export that arrived: $(cat "$WORK/game.log")"

log "the next export goes nowhere and says so in one line"
said="worm-arcade: cannot write the map to standard output: Broken pipe"
said_once() { grep -q -x -F "$said" "$WORK/game.log"; }
xdotool mousemove --window "$WIN" 48 396 click 1
xwin sync "$WIN" || fail "the game stopped answering after an export into a closed pipe"
wait_until 15 "the line saying the map was lost" said_once
[ "$(wc -l <"$WORK/game.log")" -eq 1 ] || fail "not one line on standard error: $(cat "$WORK/game.log")"

log "the game goes on, and ends with 3"
focus_game
key Return
wait_head_moves right
xdotool key Escape
expect_exit_code 3
[ "$(wc -l <"$WORK/game.log")" -eq 1 ] || fail "more said on standard error: $(cat "$WORK/game.log")"
