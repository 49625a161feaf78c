#!/usr/bin/env bash
# The program with a bad level file: one line on standard error naming the file, exit
# code 2, nothing on standard output and no window. Run without a display, so a program
# that went on to open its window would say that it found none, and with a good file it
# does, whatever bytes name it. What each message says is LevelFileTest's. A second
# --levels is refused. SIGTERM, SIGINT and SIGHUP end the program with 0 while it waits
# for a level file on a pipe, and SIGINT once its window is up (offscreen), where Qt's
# warnings still show but its notice of an unset XDG_RUNTIME_DIR does not.
#   bad_levels_test.sh <path to worm>
set -euo pipefail
game=$(realpath "${1:?usage: $0 <path to worm>}")
work=$(mktemp -d)
pid=
trap '[ -z "$pid" ] || kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT
# shellcheck source=tests/support/check.sh
source "$(dirname "$0")/../support/check.sh"
run() {
    local code=0
    (cd "$work" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
        "$game" "$@" >"$work/out" 2>"$work/err") || code=$?
    echo "$code"
}

map=$(printf '%540s' '' | tr ' ' 0)
ahead=${map:0:281}1${map:282}
printf '' >"$work/empty"
printf '# nothing yet\n\n' >"$work/comments"
printf '%s\n0101\n' "$map" >"$work/short-line"
printf '%sx\n' "${map:1}" >"$work/letter"
printf '%s\n' "$ahead" >"$work/wall-ahead"
head -c $((1024 * 1024 + 1)) /dev/zero | tr '\0' '#' >"$work/too-large"
mkdir "$work/folder"

for file in missing empty comments short-line letter wall-ahead too-large folder /dev/zero; do
    for options in --levels "--edit --levels"; do
        # shellcheck disable=SC2086  # the options are words
        code=$(run $options "$file")
        [ "$code" -eq 2 ] || fail "$options $file: exit code $code, expected 2: $(cat "$work/err")"
        [ ! -s "$work/out" ] || fail "$options $file: printed on standard output: $(cat "$work/out")"
        [ "$(wc -l <"$work/err")" -eq 1 ] && grep -q "^${game##*/}: $file:" "$work/err" ||
            fail "$options $file: not one line naming the file: $(cat "$work/err")"
    done
done

printf '# mine\r\n%s\r\n' "$map" >"$work/good"
# A file name is bytes, and these are not UTF-8.
odd=$(printf 'ok\xffname.txt')
cp "$work/good" "$work/$odd"
for file in good "$odd"; do
    code=$(run --edit --levels "$file")
    [ "$code" -eq 1 ] && grep -q 'cannot connect to a display' "$work/err" ||
        fail "a good file did not get as far as the window (exit code $code): $(cat "$work/err")"
done

for options in "--levels good --levels missing" "--levels=missing -levels good"; do
    # shellcheck disable=SC2086  # the options are words
    code=$(run $options)
    [ "$code" -eq 2 ] && [ "$(wc -l <"$work/err")" -eq 1 ] && grep -q -- '--levels given more' "$work/err" ||
        fail "$options: exit code $code, expected 2 and one line: $(cat "$work/err")"
done
echo "every bad level file stopped the program with one line and exit code 2"

# start_game ARGS...: the program in the background, its output in out and err.
start_game() {
    (cd "$work" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_RUNTIME_DIR \
        "$game" "$@" >"$work/out" 2>"$work/err") &
    pid=$!
}
# stop_game SIGNAL WHEN: sends it, and expects exit code 0 and nothing on standard error
# but what Qt says of the offscreen platform.
stop_game() {
    local code=0
    kill -s "$1" "$pid"
    wait "$pid" || code=$?
    pid=
    [ "$code" -eq 0 ] || fail "SIG$1 $2: exit code $code, expected 0: $(cat "$work/err")"
    ! grep -v -x 'This plugin does not support propagateSizeHints()' "$work/err" ||
        fail "SIG$1 $2: printed the lines above on standard error"
}
# Blocked in open(), waiting for a writer to the pipe.
waits_for_writer() { grep -q partner "/proc/$pid/wchan"; }
# The offscreen platform's warning: the window is up, and Qt's warnings get through.
window_up() { grep -q 'propagateSizeHints' "$work/err"; }

mkfifo "$work/pipe"
for signal in TERM INT HUP; do
    start_game --levels pipe
    wait_until 20 "the program to wait for the pipe's writer" waits_for_writer
    stop_game "$signal" "while the level file was opened"
done
# The same list of signals serves once the window is up; the e2e tests send SIGTERM and
# SIGHUP to the game on an X server.
start_game -platform offscreen
wait_until 20 "the window to open offscreen" window_up
stop_game INT "with the window up"
echo "SIGTERM, SIGINT and SIGHUP ended the program with 0 before its window, SIGINT after"
