#!/usr/bin/env bash
# The program with a bad level file: one line on standard error naming the file, exit
# code 2, nothing on standard output and no window. Run without a display, so a program
# that went on to open its window would say that it found none, and with a good file it
# does. What each message says is LevelFileTest's.
#   bad_levels_test.sh <path to worm>
set -euo pipefail
game=$(realpath "${1:?usage: $0 <path to worm>}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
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
        [ "$(wc -l <"$work/err")" -eq 1 ] && grep -q "^worm: $file:" "$work/err" ||
            fail "$options $file: not one line naming the file: $(cat "$work/err")"
    done
done

printf '# mine\r\n%s\r\n' "$map" >"$work/good"
code=$(run --edit --levels good)
[ "$code" -eq 1 ] && grep -q 'cannot connect to a display' "$work/err" ||
    fail "a good file did not get as far as the window (exit code $code): $(cat "$work/err")"
echo "every bad level file stopped the program with one line and exit code 2"
