#!/usr/bin/env bash
# A stall: the game stopped with SIGSTOP for 5 seconds and continued runs on at its
# interval. It neither catches up with a burst of the ticks it missed (the head would jump
# some 16 cells) nor stops. The worm runs right along its row on map 0, which has no
# walls, and wraps round the field; screenshots give the head's column.
#
# The bounds come from the times the screenshots were taken: at 300 ms a tick, a window
# of T seconds holds at most T / 0.3 + 1 ticks, and the continued game one more, the tick
# that fell due while it was stopped. A screenshot may also show a tick's move that was
# not yet painted when the one before was taken: one cell more on each side of the stall.
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
e2e_init
start_game
focus_game
# Running: the first level's load is over once the head moves (a loaded machine can
# take seconds over it).
wait_head_moves right 30

now() { date +%s.%N; }
# most_ticks SECONDS: the most ticks a running game fits into SECONDS.
most_ticks() { awk -v t="$1" 'BEGIN {print int(t / 0.3) + 1}'; }
since() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.3f", b - a}'; }
# cells_right FROM TO: how far the head went right from column FROM to TO, round the field.
cells_right() { echo $((($2 - $1 + COLS) % COLS)); }

# look: a screenshot's head cell in HEAD_COL and HEAD_ROW, and when it was taken.
SHOT_START=
SHOT_END=
look() {
    SHOT_START=$(now)
    find_head || fail "no head drawn"
    SHOT_END=$(now)
}

# watch CELLS SECONDS: follows the head, a screenshot at a time, until it has gone CELLS
# cells right or SECONDS have passed, and sets MOVED to the cells it went (each step well
# under half the field, so no wrap is missed). A game that runs meets it at its own pace,
# however slowly the screenshots come on a loaded machine.
MOVED=0
watch() {
    local end=$((SECONDS + $2)) col
    look
    [ "$HEAD_ROW" -eq 9 ] || fail "the head left its row: row $HEAD_ROW"
    col=$HEAD_COL
    WATCH_START=$SHOT_START
    MOVED=0
    while [ "$MOVED" -lt "$1" ] && [ "$SECONDS" -lt "$end" ]; do
        look
        [ "$HEAD_ROW" -eq 9 ] || fail "the head left its row: row $HEAD_ROW"
        MOVED=$((MOVED + $(cells_right "$col" "$HEAD_COL")))
        col=$HEAD_COL
    done
    WATCH_END=$SHOT_END
}

# runs_at_interval WHEN: the head moves on, ten cells within half a minute, by no more
# cells than the ticks that fit in the time, and the one whose move the first screenshot
# may have missed being painted.
runs_at_interval() {
    local span
    watch 10 30
    span=$(since "$WATCH_START" "$WATCH_END")
    log "the head went $MOVED cells in $span s"
    [ "$MOVED" -ge 10 ] || fail "the game hardly moved $1: $MOVED cells in $span s"
    [ "$MOVED" -le $(($(most_ticks "$span") + 1)) ] ||
        fail "more cells than ticks $1: $MOVED in $span s"
}

log "running: the head moves at its interval"
runs_at_interval "before the stall"

log "stopped for 5 s, then continued"
look
before=$HEAD_COL
seen_before=$SHOT_START
kill -STOP "$GAME_PID"
stopped=$(now)
# The stall's length is what is tested: long enough for some 16 missed ticks.
sleep 5
kill -CONT "$GAME_PID"
continued=$(now)
look
after=$HEAD_COL
jump=$(cells_right "$before" "$after")
running=$(since "$seen_before" "$stopped")
resumed=$(since "$continued" "$SHOT_END")
limit=$(($(most_ticks "$running") + $(most_ticks "$resumed") + 1 + 2))
log "across the stall the head went $jump cells (at most $limit in the $running s and $resumed s it ran)"
[ "$jump" -le "$limit" ] || fail "a burst after the stall: the head jumped $jump cells, at most $limit"

log "continued: the head runs on at its interval"
runs_at_interval "after the stall"

log "Esc still ends it with 0"
focus_game
xdotool key Escape
expect_exit_code 0
