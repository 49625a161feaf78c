#!/usr/bin/env bash
# The outside storm: rounds of random keys, clicks, drags, resize and maximise requests,
# minimises, restores and window-manager closes that worm_xstorm sends through XTest and
# the window manager to the program, under Xvfb and a window manager. Each round starts
# the program afresh and ends one of three ways: the game runs on, its window titled
# "Worm" (with its Bonus once it has one), and the window manager's close ends it with 0;
# the game-over box is up, and its OK (Return) ends the program with 0; or the program
# has closed with 0 by itself. Throughout, the game answers every _NET_WM_PING within a
# second, and its output holds no sanitizer report.
#
#   test_xstorm.sh WORM WM XSTORM [ROUNDS] [ACTIONS] [FIRST_SEED]
#
# WM is openbox or xfwm4; XSTORM the worm_xstorm client. A failure names its round's
# seed: test_xstorm.sh WORM WM XSTORM 1 ACTIONS SEED replays that round's input (the
# game's own timing may differ), and XSTORM_TRACE=1 prints every action.
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
XSTORM=${3:?usage: $0 WORM WM XSTORM [ROUNDS] [ACTIONS] [FIRST_SEED]}
ROUNDS=${4:-8}
ACTIONS=${5:-40}
FIRST_SEED=${6:-1}
[ -n "$WM" ] || fail "usage: $0 WORM openbox|xfwm4 XSTORM [ROUNDS] [ACTIONS] [FIRST_SEED]"
[ -x "$XSTORM" ] || fail "no storm client at $XSTORM"

# A sanitizer build reports leaks at exit. The D-Bus library keeps one buffer for
# the life of the process by design; nothing of the game's is left out.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export LSAN_OPTIONS="suppressions=$E2E_DIR/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1

SEED=
# Every failure names the round's seed and shows what the storm did last.
fail() {
    echo "FAIL: ${SEED:+round with seed $SEED: }$*" >&2
    [ -s "$WORK/xstorm.log" ] && sed 's/^/  /' "$WORK/xstorm.log" >&2
    exit 1
}

sanitizer_reports() {
    grep -E 'ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: (Address|UndefinedBehavior)Sanitizer' "$1"
}

e2e_init
started=$SECONDS
declare -A outcomes=([alive]=0 [box]=0 [gone]=0)
actions=0
pings=0
slowest=0
box_rounds=0

for ((SEED = FIRST_SEED; SEED < FIRST_SEED + ROUNDS; SEED++)); do
    start_game
    code=0
    outcome=$("$XSTORM" "$WIN" "$SEED" "$ACTIONS" 2>"$WORK/xstorm.log") || code=$?
    [ "$code" -ne 3 ] || fail "the game hung: no answer to a ping within ten seconds"
    [ "$code" -eq 0 ] || fail "the storm client failed with exit code $code"
    read -r _ kind rest <<<"$outcome"
    case "$kind" in
    alive)
        [[ "$rest" =~ ^Worm(\.\ Bonus=[0-9]+)?$ ]] || fail "the game's window is titled \"$rest\""
        wmctrl -i -c "$WIN"
        expect_exit_code 0
        ;;
    box)
        if ! "$XSTORM" answer "$WIN" 2>>"$WORK/xstorm.log"; then
            # On a loaded machine the storm's last input (a key, or the
            # Escape for openbox's menu) can reach the box only after the
            # storm saw it, and end the game: the game closed by itself,
            # then, and must still end with 0.
            tail -n 1 "$WORK/xstorm.log" | grep -q 'no game-over box' ||
                fail "could not answer the game-over box"
            kind=gone
        fi
        expect_exit_code 0
        ;;
    gone)
        expect_exit_code 0
        ;;
    *) fail "the storm client ended without an outcome: \"$outcome\"" ;;
    esac
    if reports=$(sanitizer_reports "$WORK/game.log"); then
        sed 's/^/game: /' "$WORK/game.log" >&2
        fail "a sanitizer report: $reports"
    fi
    outcomes[$kind]=$((outcomes[$kind] + 1))
    summary=$(grep '^xstorm: seed' "$WORK/xstorm.log")
    log "round $SEED: $kind; ${summary#xstorm: seed "$SEED": }"
    [[ "$summary" =~ :\ ([0-9]+)\ actions ]] && actions=$((actions + BASH_REMATCH[1]))
    [[ "$summary" =~ \ ([1-9][0-9]*)\ at\ the\ game-over\ box ]] && box_rounds=$((box_rounds + 1))
    [[ "$summary" =~ ([0-9]+)\ pings,\ slowest\ ([0-9]+)\ ms ]] &&
        pings=$((pings + BASH_REMATCH[1])) &&
        slowest=$((BASH_REMATCH[2] > slowest ? BASH_REMATCH[2] : slowest))
done
SEED=
log "outside storm under $WM: $ROUNDS rounds (seeds $FIRST_SEED to $((FIRST_SEED + ROUNDS - 1))), $actions actions, $pings pings answered (slowest $slowest ms); endings: ${outcomes[alive]} alive, ${outcomes[box]} at the game-over box, ${outcomes[gone]} closed; input reached the game-over box in $box_rounds rounds; 0 crashes, 0 hangs, 0 sanitizer reports; $((SECONDS - started)) s"
