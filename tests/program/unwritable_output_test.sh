#!/usr/bin/env bash
# --help and --version whose text cannot be written (a full disk): one line on standard
# error that says what was lost and why, nothing else, and exit code 3. Without a
# display, as they answer.
#   unwritable_output_test.sh <path to worm>
set -euo pipefail
game=${1:?usage: $0 <path to worm>}
err=$(mktemp)
trap 'rm -f "$err"' EXIT
# shellcheck source=tests/support/check.sh
source "$(dirname "$0")/../support/check.sh"

for option in help version; do
    code=0
    env -u DISPLAY -u WAYLAND_DISPLAY "$game" "--$option" >/dev/full 2>"$err" || code=$?
    said="worm-arcade: cannot write the $option to standard output: No space left on device"
    [ "$code" -eq 3 ] || fail "--$option >/dev/full: exit code $code, expected 3: $(cat "$err")"
    [ "$(cat "$err")" = "$said" ] && [ "$(wc -l <"$err")" -eq 1 ] ||
        fail "--$option >/dev/full: not the one line \"$said\": $(cat "$err")"
done
echo "--help and --version said that their text was lost, and ended with 3"
