#!/usr/bin/env bash
# The program as a process, with no window manager: how it was started and where its
# output goes.
# - Started with standard output or standard error closed, it holds those numbers on
#   the null device, so the display connection never takes them: each export to a
#   standard output closed at start is said as lost, the game goes on, and it ends
#   with 3.
# - A map that a file size limit cuts off (as a full disk would) is taken back: the
#   level file keeps its whole maps only.
# - --help and --version to a reader that has gone say so and end with 3.
# - Started with SIGHUP ignored (nohup), it stays ignored: a hangup leaves the game
#   running.
# - Space held down for 4 s pauses once: its auto-repeats, which reach the window, toggle
#   nothing, and the worm stays where it stopped. Here the hold's length is what is
#   tested.
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
e2e_init

MAP_LINE=$(printf '%540s' '' | tr ' ' 0)

# export_map: a click on Command1, and the game has handled it.
export_map() {
    xdotool mousemove --window "$WIN" 48 396 click 1
    xwin sync "$WIN" || fail "the game stopped answering after an export"
}
await_window() { WIN=$(xwin await Worm) || fail "the game window titled \"Worm\" did not appear"; }
# said_times N LINE: the log holds LINE N times, and nothing else.
said_times() {
    [ "$(grep -c -x -F "$2" "$WORK/game.log")" -eq "$1" ] && [ "$(wc -l <"$WORK/game.log")" -eq "$1" ]
}
# The descriptor's target, as the system names it.
target_of() { readlink "/proc/$GAME_PID/fd/$1"; }
quit() {
    focus_game
    xdotool key Escape
}

log "--help and --version to a reader that has gone, or to a closed output"
for option in --help --version; do
    what=the\ ${option#--}
    exec {gone}> >(:)
    wait $!
    code=0
    "$GAME" "$option" 1>&"$gone" 2>"$WORK/err" || code=$?
    exec {gone}>&-
    [ "$code" -eq 3 ] && [ "$(cat "$WORK/err")" = "worm-arcade: cannot write $what to standard output: Broken pipe" ] ||
        fail "$option to a pipe without a reader: exit code $code, expected 3 and one line: $(cat "$WORK/err")"
    code=0
    "$GAME" "$option" >&- 2>"$WORK/err" || code=$?
    [ "$code" -eq 3 ] && [ "$(cat "$WORK/err")" = "worm-arcade: cannot write $what to standard output: Bad file descriptor" ] ||
        fail "$option to a closed output: exit code $code, expected 3 and one line: $(cat "$WORK/err")"
done

log "standard output closed at start: the exports are lost and said, the game answers"
xdotool mousemove 512 384
"$GAME" --edit >&- 2>"$WORK/game.log" &
GAME_PID=$!
await_window
[ "$(target_of 1)" = /dev/null ] || fail "standard output is $(target_of 1), not /dev/null"
export_map
export_map
lost="worm-arcade: cannot write the map to standard output: Bad file descriptor"
wait_until 15 "two lines saying the maps were lost" said_times 2 "$lost"
quit
expect_exit_code 3

log "standard error closed at start: what it is told goes nowhere, the game answers"
xdotool mousemove 512 384
"$GAME" --edit >/dev/full 2>&- &
GAME_PID=$!
await_window
[ "$(target_of 2)" = /dev/null ] || fail "standard error is $(target_of 2), not /dev/null"
export_map
export_map
quit
expect_exit_code 3

log "a map cut off by a file size limit is taken back"
printf '%s\n' "$MAP_LINE" >"$WORK/levels.txt"
xdotool mousemove 512 384
# 2048 bytes: two more maps fit, the next is cut off.
(
    ulimit -f 2
    exec "$GAME" --edit >>"$WORK/levels.txt" 2>"$WORK/game.log"
) &
GAME_PID=$!
await_window
for _ in 1 2 3 4; do export_map; done
wait_until 15 "two lines saying the maps were lost" \
    said_times 2 "worm-arcade: cannot write the map to standard output: File too large"
printf '%s\n%s\n%s\n' "$MAP_LINE" "$MAP_LINE" "$MAP_LINE" | cmp -s - "$WORK/levels.txt" ||
    fail "the level file is not its three whole maps: $(wc -c <"$WORK/levels.txt") bytes"
quit
expect_exit_code 3

log "started with SIGHUP ignored, a hangup leaves the game running"
xdotool mousemove 512 384
(
    trap '' HUP
    exec "$GAME" --edit >"$WORK/maps.txt" 2>"$WORK/game.log"
) &
GAME_PID=$!
await_window
ignored=$(awk '/^SigIgn:/ {print $2}' "/proc/$GAME_PID/status")
[ $((0x$ignored & 1)) -eq 1 ] || fail "SIGHUP is not ignored (SigIgn $ignored)"
kill -HUP "$GAME_PID"
export_map
wait_until 15 "the map after the hangup" test -s "$WORK/maps.txt"
game_running || fail "the game ended on a hangup it was started to ignore"
quit
expect_exit_code 0

log "Space held for 4 s pauses once"
GAME_ARGS=()
start_game
focus_game
wait_until 15 "the worm to be drawn" find_head
xdotool keydown space
xwin sync "$WIN" || fail "the game stopped answering after Space"
held=$(field_sum "$(shot held)")
# Four seconds of the key's auto-repeat are what is tested, not a wait for a state; the
# repeats that reached the game's window are counted, so a server without auto-repeat
# cannot pass this unseen.
repeats=$(xwin keys "$WIN" 4000) || fail "the game stopped answering while Space was held"
[ "$repeats" -gt 0 ] || fail "no auto-repeat of Space reached the game's window in 4 s"
log "$repeats repeats of Space while held"
[ "$(field_sum "$(shot held-4s)")" = "$held" ] || fail "the field changed while Space was held"
xdotool keyup space
expect_stopped "after Space was let go"
key space
expect_moving "the worm to move again after a second Space"
quit
expect_exit_code 0
