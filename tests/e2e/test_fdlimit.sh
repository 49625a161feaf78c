#!/usr/bin/env bash
# A low limit of file descriptors (ulimit -n) never leaves a window that no signal
# closes, nor a crash: for every limit from 3 up to a little past what the game needs,
# - with too few left free, it ends at once with one line naming the limit and exit
#   code 1, as when it reaches no display;
# - with enough, it plays (with --edit, --levels and an export, the most it opens),
#   and SIGTERM or Esc end it with 0, with nothing said;
# - a soft limit too low under a hard limit that allows enough, it raises and plays.
# At 3, with the standard three open, no program linked to shared libraries starts:
# the system's loader refuses it in one line, with 127.
#   test_fdlimit.sh <path to worm>
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
e2e_init

# What the game asks to find free beside the standard three (src/program/DescriptorLimit.cpp).
NEEDED=32
ENOUGH=$((NEEDED + 3))
[ "$(ulimit -Hn)" = unlimited ] || [ "$(ulimit -Hn)" -gt $((ENOUGH + 1)) ] ||
    fail "this shell's hard limit of $(ulimit -Hn) descriptors is below what the test raises to"

# Only the game gets the limit, not the tools that drive it, and only the standard three
# of what this shell holds, as from a terminal: what a test runner left open would take
# numbers below the limit. bash keeps its script on 255, close-on-exec.
cat >"$WORK/limited" <<'EOF'
#!/usr/bin/env bash
# limited ULIMIT-OPTION LIMIT PROGRAM ARGS...
for fd in /proc/$$/fd/*; do
    fd=${fd##*/}
    if [ "$fd" -gt 2 ] && [ "$fd" -ne 255 ]; then eval "exec $fd>&-"; fi
done
ulimit -c 0 && ulimit "$1" "$2" && exec "${@:3}"
EOF
chmod +x "$WORK/limited"
WORM=$GAME
GAME=$WORK/limited
printf '%540s\n' '' | tr ' ' 0 >"$WORK/levels.txt"
LEVEL_ARGS=(--edit --levels "$WORK/levels.txt")

# refused HOW LIMIT WANT-CODE WANT-LINE: started under `ulimit HOW LIMIT`, the game ends
# by itself with WANT-CODE, saying WANT-LINE alone (a pattern), writing nothing to
# standard output and opening no window. Sets WRONG to what was wrong, if anything.
WRONG=
ended_or_shown() {
    ! game_running || xdotool search --pid "$GAME_PID" --name '^Worm$' >/dev/null 2>&1
}
refused() {
    local option=$1 limit=$2 code=$3 want=$4
    WRONG=
    "$GAME" "$option" "$limit" "$WORM" "${LEVEL_ARGS[@]}" \
        >"$WORK/out" 2>"$WORK/game.log" </dev/null &
    GAME_PID=$!
    wait_for 30 ended_or_shown || WRONG="neither ended nor opened a window within 30s"
    if game_running; then
        # Which of the two faults it is: a window that a signal still closes, or none.
        [ -n "$WRONG" ] || WRONG="opened a window"
        kill -TERM "$GAME_PID"
        if wait_for 10 process_ended "$GAME_PID"; then
            WRONG="$WRONG, which SIGTERM closed"
        else
            WRONG="$WRONG, which SIGTERM did not end"
            kill -KILL "$GAME_PID"
        fi
        wait "$GAME_PID" 2>/dev/null || true
        GAME_PID=
        return
    fi
    ended_with "$GAME_PID" "$code" || WRONG="$ENDED"
    GAME_PID=
    # shellcheck disable=SC2053  # the line wanted is a pattern
    if [ -z "$WRONG" ] && { [ "$(wc -l <"$WORK/game.log")" -ne 1 ] ||
        [[ "$(cat "$WORK/game.log")" != $want ]] || [ -s "$WORK/out" ]; }; then
        WRONG="said \"$(tr '\n' '|' <"$WORK/game.log")\", printed $(wc -c <"$WORK/out") bytes"
    fi
}

# plays HOW LIMIT END: started under `ulimit HOW LIMIT`, the game paints its window, an
# export reaches standard output, the worm moves once Return starts the game, and END
# (TERM or Esc) ends it with 0, with nothing said on standard error.
plays() {
    local option=$1 limit=$2 end=$3 file
    GAME_ARGS=("$option" "$limit" "$WORM" "${LEVEL_ARGS[@]}")
    GAME_OUT=$WORK/maps.txt
    start_game
    file=$(painted_shot "ulimit$option-$limit")
    xdotool mousemove --window "$WIN" 48 396 click 1
    exported() { [ "$(wc -l <"$WORK/maps.txt")" -eq 1 ]; }
    wait_until 15 "the exported map under ulimit $option $limit" exported
    focus_game
    key Return
    expect_moving "the worm to move under ulimit $option $limit"
    case $end in
    TERM) kill -TERM "$GAME_PID" ;;
    Esc)
        focus_game
        xdotool key Escape
        ;;
    esac
    expect_exit_code 0
    [ ! -s "$WORK/game.log" ] ||
        fail "under ulimit $option $limit the game said: $(tr '\n' '|' <"$WORK/game.log")"
    rm -f "$file"
}

# The table: the ulimit option, the limit and what follows. `ulimit -n` sets both the
# soft and the hard limit; `ulimit -Sn` the soft one only.
too_few="worm-arcade: too few file descriptors: the game needs $NEEDED free, and the hard limit of %d (ulimit -Hn) leaves %d"
cases=("-n 3 loader")
for limit in $(seq 4 $((ENOUGH - 1))); do cases+=("-n $limit refused"); done
cases+=("-n $ENOUGH TERM" "-n $((ENOUGH + 1)) Esc" "-Sn 4 TERM" "-Sn $((ENOUGH - 1)) Esc")

failures=()
for case in "${cases[@]}"; do
    read -r option limit outcome <<<"$case"
    case $outcome in
    loader)
        refused "$option" "$limit" 127 "*error while loading shared libraries*Error 24"
        ;;
    refused)
        # shellcheck disable=SC2059  # the line is the format
        refused "$option" "$limit" 1 "$(printf "$too_few" "$limit" $((limit - 3)))"
        ;;
    *)
        log "ulimit $option $limit: the game plays, and $outcome ends it"
        plays "$option" "$limit" "$outcome"
        continue
        ;;
    esac
    if [ -n "$WRONG" ]; then
        log "ulimit $option $limit: $WRONG"
        failures+=("ulimit $option $limit: $WRONG")
    else
        log "ulimit $option $limit: $(cat "$WORK/game.log")"
    fi
done
[ ${#failures[@]} -eq 0 ] || fail "${#failures[@]} limits went wrong: $(printf '%s; ' "${failures[@]}")"
