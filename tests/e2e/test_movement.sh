#!/usr/bin/env bash
# Movement: left alone, the worm heads right along its start row, the head a whole
# number of cells further on each time, the body following behind it.
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
e2e_init
start_game
focus_game
wait_until 15 "the worm to be drawn" find_head

moves=0
while [ "$moves" -lt 4 ]; do
    col=$HEAD_COL
    wait_head_moves right
    [ "$HEAD_ROW" -eq 9 ] || fail "the head left its start row for row $HEAD_ROW"
    file="$WORK/head.png"
    x=$((HEAD_COL * CELL))
    expect_pixel "$file" $((x + 10)) 204 "$HEAD" "head, moved from column $col to $HEAD_COL"
    # The ten segments of a fresh worm stand in a line behind the head.
    for back in 1 5 9; do
        bx=$((((HEAD_COL - back + COLS) % COLS) * CELL + 10))
        expect_pixel "$file" "$bx" 204 "$BODY" "body $back cells behind the head"
    done
    moves=$((moves + 1))
done
