#!/usr/bin/env bash
# The program, its headless and Qt tests built for arm64 by the arm64 preset
# (Debian's cross compiler and arm64 Qt) into BUILD, run under qemu-aarch64:
# the headless (unit) and Qt (qt, offscreen) tests through CTest, then the
# program's --version and a start offscreen that SIGINT ends with 0 (the
# offscreen platform takes no input from outside; the Qt tests press Esc in
# the real window, qt.Window/QtClose).
#   run_arm64.sh <build folder>
set -euo pipefail
# shellcheck source=tests/unit/core/cross_build.sh
source "$(dirname "$0")/cross_build.sh"
build=${1:?usage: $0 <build folder>}

need() { command -v "$1" >/dev/null || fail "$1 is not installed (Debian package $2)"; }
need aarch64-linux-gnu-g++ g++-aarch64-linux-gnu
need qemu-aarch64 qemu-user
[ -f /usr/lib/aarch64-linux-gnu/cmake/Qt6Widgets/Qt6WidgetsConfig.cmake ] ||
    fail "no Qt for arm64 (qt6-base-dev:arm64): bash scripts/setup.sh arm64"

cross_build arm64 "$build"
game=$build/worm
# The host's compiler never stands in for the cross one.
readelf -h "$game" | grep -Eq 'Machine:[[:space:]]+AArch64' || fail "$game is not an arm64 program"
# Not the window at twice the scale (scale.*): under qemu-aarch64 it hangs in
# its set-up, loading the first level, where it takes a second natively.
cross_ctest "$build" -j "$(nproc)" -L '^(unit|qt)$' -E '^scale[.]'

run=(qemu-aarch64 -L /usr/aarch64-linux-gnu "$game")
version=$(sed -n 's/^project(Worm VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
out=$("${run[@]}" --version) || fail "--version under qemu-aarch64 failed"
[[ "$out" == *" $version" ]] || fail "--version says \"$out\", not version $version"
echo "under qemu-aarch64: $out"

work=$(mktemp -d)
pid=
trap '[ -z "$pid" ] || kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT
QT_QPA_PLATFORM=offscreen "${run[@]}" 2>"$work/err" &
pid=$!
# The offscreen platform's warning: the window is up.
window_up() { grep -q propagateSizeHints "$work/err"; }
running() { kill -0 "$pid" 2>/dev/null; }
wait_until 120 "the arm64 program's window offscreen" window_up
running || fail "the program ended by itself: $(cat "$work/err")"
kill -INT "$pid"
code=0
wait "$pid" || code=$?
pid=
[ "$code" -eq 0 ] || fail "SIGINT: exit code $code, expected 0: $(cat "$work/err")"
echo "under qemu-aarch64: the window opened offscreen, and SIGINT ended the program with 0"
