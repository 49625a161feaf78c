#!/usr/bin/env bash
# The program with a bad level file: one line on standard error naming the file, exit
# code 2, nothing on standard output and no window; a name in UTF-8 shows as its own
# bytes. Run without a display, so a program
# that went on to open its window would say that it found none, and with a good file it
# does, whatever bytes name it. What each message says is LevelFileTest's. A second
# --levels is refused. SIGTERM, SIGINT and SIGHUP end the program with 0 while it waits
# for a level file on a pipe, and SIGINT once its window is up (offscreen), where Qt's
# notice of an unset XDG_RUNTIME_DIR does not show.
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
        [ "$(wc -l <"$work/err")" -eq 1 ] && grep -q "^worm-arcade: $file:" "$work/err" ||
            fail "$options $file: not one line naming the file: $(cat "$work/err")"
    done
done

# Names in UTF-8 beyond ASCII (café.txt, карты.txt) reach standard error as the very
# bytes the shell passed: the first file short by a line, the second missing.
cafe=$(printf 'caf\xc3\xa9.txt')
cards=$(printf '\xd0\xba\xd0\xb0\xd1\x80\xd1\x82\xd1\x8b.txt')
printf '%s\n0101\n' "$map" >"$work/$cafe"
for named in "$cafe:2: 4 characters" "$cards: cannot open it"; do
    file=${named%%:*}
    code=$(run --levels "$file")
    [ "$code" -eq 2 ] && [ "$(wc -l <"$work/err")" -eq 1 ] ||
        fail "$file: exit code $code, expected 2 and one line: $(cat "$work/err")"
    case $(cat "$work/err") in
    "worm-arcade: $named"*) ;;
    *) fail "$file: the line does not start with \"worm-arcade: $named\": $(cat "$work/err")" ;;
    esac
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

# A script's background job starts with SIGINT ignored, which the program keeps, as
# nohup's SIGHUP: with job control, the job takes SIGINT as from a terminal.
set -m
# start_game ARGS...: the program in the background, its output in out and err.
start_game() {
    (cd "$work" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_RUNTIME_DIR \
        "$game" "$@" >"$work/out" 2>"$work/err") &
    pid=$!
}
# stop_game SIGNAL WHEN: sends it, and expects exit code 0 and nothing on standard error
# but what Qt says of the offscreen platform.
stop_game() {
    kill -s "$1" "$pid"
    ended_with "$pid" 0 || fail "SIG$1 $2: the program $ENDED: $(cat "$work/err")"
    pid=
    ! grep -v -x 'This plugin does not support propagateSizeHints()' "$work/err" ||
        fail "SIG$1 $2: printed the lines above on standard error"
}
# What the program itself shows of where it is: the signals it catches (SigCgt, a
# bit for each) and the system call it sleeps in (the first field of
# /proc/PID/syscall, proc(5)), by this machine's numbers.
read -r sys_openat sys_poll sys_ppoll < <(echo SYS_openat SYS_poll SYS_ppoll |
    cpp -include sys/syscall.h -P - | tail -1)
[[ $sys_openat =~ ^[0-9]+$ ]] || fail "no number for the system call openat: $sys_openat"
catches_termination() {
    local mask
    # Not yet the job's shell or env, which exec the program.
    case $(basename "$(readlink "/proc/$pid/exe")") in
    bash | sh | dash | env) return 1 ;;
    esac
    mask=$(sed -n 's/^SigCgt:[[:space:]]*//p' "/proc/$pid/status") || return 1
    for signal in TERM INT HUP; do
        (((16#$mask >> ($(kill -l "$signal") - 1)) & 1)) || return 1
    done
}
sleeps_in() {
    local call
    read -r call _ <"/proc/$pid/syscall" || return 1
    for number in "$@"; do [ "$call" = "$number" ] && return 0; done
    return 1
}
# Blocked in open(), waiting for a writer to the pipe, with its handlers in place.
waits_for_writer() { catches_termination && sleeps_in "$sys_openat"; }
# Waiting for events in its event loop, which only runs once the application and
# its window are made.
window_up() { catches_termination && sleeps_in "$sys_poll" "$sys_ppoll"; }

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
