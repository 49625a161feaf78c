#!/usr/bin/env bash
# `worm-arcade --edit` whose reader stalls (STALLED_READER: pipe, a pipe nobody reads, or
# pty, a terminal in XOFF) never blocks on it. 200 maps, each with one wall more than
# the last, are exported while the reader takes nothing; the game answers throughout.
#   term: SIGTERM ends the game while the reader still stalls, with 3 and one line
#         saying how many maps were not written; the maps that reached the reader are
#         whole and in order.
#   esc:  Esc closes the window while the reader still stalls, and the game waits for
#         it; once the reader takes its maps the game ends with 0, every map whole and
#         in order.
# STALLED_ENDING names the ending.
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
READER=${STALLED_READER:?pipe or pty}
ENDING=${STALLED_ENDING:?term or esc}
PTYSTALL=${WORM_PTYSTALL:-$(dirname "$GAME")/worm_ptystall}
[ "$READER" = pipe ] || [ -x "$PTYSTALL" ] || fail "no terminal helper at $PTYSTALL"
e2e_init

MAPS=200
TOOK=$WORK/took
: >"$TOOK"
# The game's own pid: the pty's helper stands between it and this shell.
GAME_ITSELF=
case "$READER" in
pipe)
    # Held open for reading, and not read until drain says so.
    mkfifo "$WORK/pipe"
    exec 3<>"$WORK/pipe"
    GAME_ARGS=(--edit)
    GAME_OUT=$WORK/pipe
    start_game
    exec 4<"$WORK/pipe" 3>&-
    GAME_ITSELF=$GAME_PID
    drain() {
        cat <&4 >"$TOOK" &
        DRAINER=$!
        exec 4<&-
    }
    drained() { wait "$DRAINER"; }
    ;;
pty)
    xdotool mousemove 512 384
    "$PTYSTALL" "$TOOK" "$WORK/pid" "$GAME" --edit 2>"$WORK/game.log" &
    GAME_PID=$!
    WIN=$(xwin await Worm) || fail "the game window titled \"Worm\" did not appear"
    GAME_ITSELF=$(cat "$WORK/pid")
    # The helper copies what the terminal takes, and ends with the game; it may have
    # ended already.
    drain() { kill -USR1 "$GAME_PID" 2>/dev/null || true; }
    drained() { :; }
    ;;
*) fail "no reader $READER" ;;
esac
focus_game

# The export button, and cell k of the field's top nine rows (counted from 0, clear of
# the worm's row and of the text box), where the editor maps a click, as test_editor.sh.
read -r _ _ w h < <(client_geometry "$WIN")
clicks=()
for ((k = 0; k < MAPS; k++)); do
    row=$((k / COLS)) column=$((k % COLS))
    clicks+=(mousemove --window "$WIN" $((9 + (2 * column + 1) * (w - 10) / 60))
        $((9 + (2 * row + 1) * (h - 60) / 36)) click --delay 1 1 mousemove --window "$WIN" 48 396 click --delay 1 1)
done
log "$MAPS exports into a $READER that is not read"
xdotool "${clicks[@]}"
# Every click handled, the game answering pings all along.
xwin sync "$WIN" || fail "the game stopped answering while its reader stalled"
[ ! -s "$TOOK" ] || fail "the reader took something while it stalled"

# whole_in_order FILE: each line of FILE is a map with one wall more than the line before,
# from one wall on; prints the number of lines.
whole_in_order() {
    awk -v want=540 '{
        if (length($0) != want || $0 !~ /^[01]+$/) { print "line " NR " is no whole map: " length($0) " characters" > "/dev/stderr"; exit 1 }
        walls = gsub(/1/, "1")
        if (walls != NR) { print "line " NR " has " walls " walls, expected " NR > "/dev/stderr"; exit 1 }
    } END { print NR }' "$1"
}

case "$ENDING" in
term)
    log "SIGTERM ends the game while the reader stalls"
    start=$(date +%s.%N)
    kill -TERM "$GAME_ITSELF"
    # Not a zombie: only this shell reaps a game it started, and the pty's helper ends
    # as soon as its game has, taking nothing from the stalled terminal.
    game_gone() { ! kill -0 "$GAME_ITSELF" 2>/dev/null || ! process_running "$GAME_ITSELF"; }
    wait_for 30 game_gone || fail "the game did not end on SIGTERM while its reader stalled"
    end=$(date +%s.%N)
    log "ended $(awk -v a="$start" -v b="$end" 'BEGIN {printf "%.3f", b - a}') s after SIGTERM"
    drain
    ended_with "$GAME_PID" 3 || fail "the game $ENDED"
    GAME_PID=
    drained
    [ "$(wc -l <"$WORK/game.log")" -eq 1 ] || fail "not one line on standard error: $(cat "$WORK/game.log")"
    left=$(sed -n 's/^worm-arcade: \([0-9]*\) maps not written$/\1/p' "$WORK/game.log")
    [ -n "$left" ] || fail "no line saying how many maps were not written: $(cat "$WORK/game.log")"
    took=$(whole_in_order "$TOOK") || fail "the maps that reached the reader are spoilt ($TOOK)"
    [ $((took + left)) -eq "$MAPS" ] ||
        fail "the reader took $took maps and $left were not written, of $MAPS"
    ;;
esc)
    log "Esc closes the window while the reader stalls; the game waits for its reader"
    xdotool key Escape
    window_gone() { ! xwininfo -id "$WIN" 2>/dev/null | grep -q IsViewable; }
    wait_until 15 "the window to close" window_gone
    process_running "$GAME_ITSELF" || fail "the game ended before its maps were written"
    [ ! -s "$TOOK" ] || fail "the reader took something while it stalled"
    drain
    ended_with "$GAME_PID" 0 || fail "the game $ENDED"
    GAME_PID=
    drained
    took=$(whole_in_order "$TOOK") || fail "the maps the reader took are spoilt ($TOOK)"
    [ "$took" -eq "$MAPS" ] || fail "the reader took $took maps of $MAPS"
    [ ! -s "$WORK/game.log" ] || fail "the game said something: $(cat "$WORK/game.log")"
    ;;
*) fail "no ending $ENDING" ;;
esac
