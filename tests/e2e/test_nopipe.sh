#!/usr/bin/env bash
# A game that cannot open the pipe that wakes it on SIGTERM, SIGINT and SIGHUP (a
# full descriptor table; here the library WORM_NOPIPE names refuses pipe()) says so in
# one line and plays on; a signal still closes it with the exit code it would have had,
# 3 after an export that was lost, never the 0 of the handler it starts with.
#   test_nopipe.sh <path to worm>, with WORM_NOPIPE set
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
shim=${WORM_NOPIPE:?WORM_NOPIPE names the library that refuses pipe()}
[ -f "$shim" ] || fail "no library at $shim"
e2e_init
# Only the game gets the library, not the tools that drive it.
printf '#!/bin/sh\nLD_PRELOAD="%s" exec "%s" "$@"\n' "$shim" "$GAME" >"$WORK/game"
chmod +x "$WORK/game"
GAME=$WORK/game

said="worm-arcade: cannot open a pipe to wait for SIGTERM, SIGINT and SIGHUP: Too many open files; the game looks for them every 100 ms instead"
lost="worm-arcade: cannot write the map to standard output: No space left on device"

log "the pipe's failure is said, and the game plays on"
GAME_ARGS=(--edit)
GAME_OUT=/dev/full
start_game
focus_game
xdotool mousemove --window "$WIN" 48 396 click 1
xwin sync "$WIN" || fail "the game stopped answering after an export"
said_lost() { grep -q -x -F "$lost" "$WORK/game.log"; }
wait_until 15 "the line saying the map was lost" said_lost
[ "$(head -n 1 "$WORK/game.log")" = "$said" ] && [ "$(wc -l <"$WORK/game.log")" -eq 2 ] ||
    fail "not the line on the pipe and the one on the map: $(cat "$WORK/game.log")"

log "SIGTERM closes it with 3, for the lost map"
kill -TERM "$GAME_PID"
expect_exit_code 3
