#!/usr/bin/env bash
# The program, its headless and Qt tests built for arm64 by the arm64 preset
# (Debian's cross compiler and arm64 Qt) into BUILD, run under qemu-aarch64:
# the headless (unit) and Qt (qt, offscreen) tests through CTest, then the
# program's --version and a start offscreen that SIGTERM ends with 0 (the
# offscreen platform takes no input from outside; the Qt tests press Esc in
# the real window, qt.Window/QtClose).
#   run_arm64.sh <build folder>
set -euo pipefail
# shellcheck source=tests/build/cross_build.sh
source "$(dirname "$0")/cross_build.sh"
build=${1:?usage: $0 <build folder>}

need() { command -v "$1" >/dev/null || fail "$1 is not installed (Debian package $2)"; }
need aarch64-linux-gnu-g++ g++-aarch64-linux-gnu
need qemu-aarch64 qemu-user
[ -f /usr/lib/aarch64-linux-gnu/cmake/Qt6Widgets/Qt6WidgetsConfig.cmake ] ||
    fail "no Qt for arm64 (qt6-base-dev:arm64): bash scripts/setup.sh arm64"

cross_build arm64 "$build"
game=$build/worm-arcade
# The host's compiler never stands in for the cross one.
readelf -h "$game" | grep -Eq 'Machine:[[:space:]]+AArch64' || fail "$game is not an arm64 program"
# Not the window at twice the scale (scale.*): under qemu-aarch64 its first
# paint never ends. The game's frame wait is not the cause (on the fake clock
# every wait ends); the paint does not return from Qt's Fusion style drawing
# the button's inner rounded line (a translucent antialiased pen) at a device
# pixel ratio of 2. Without any game code, a bare QPushButton grabbed with
# QT_SCALE_FACTOR=2 (23 minutes), or a plain rectangle drawn antialiased with
# a translucent 1-pixel pen on an image of ratio 2 (16 minutes), was still
# painting when stopped; an opaque pen, a cosmetic one or a ratio of 1 ends at
# once. Whether an arm64 board does the same is not known. Nor the death
# tests (*DeathTest): their child re-runs the test program, and under
# qemu-aarch64 that child never ends. Nor, for now, the two suites whose
# cases hand work to a second thread and wait for it (cmdline.QueuedOutput,
# qt.MessageFilter): under qemu-aarch64 each was still running after 16
# minutes where it takes a tenth of a second natively, cause not yet known;
# natively, in the sanitizer build too, they pass.
cross_ctest "$build" -j "$(nproc)" -L '^(unit|qt)$' \
    -E '^scale[.]|DeathTest$|^cmdline[.]QueuedOutput$|^qt[.]MessageFilter$'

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
# Waiting for events: qemu passes the guest's poll to the host as its own, and the
# program first waits for events in the level's first frame, once its window is made.
read -r sys_poll sys_ppoll < <(echo SYS_poll SYS_ppoll | cpp -include sys/syscall.h -P - | tail -1)
window_up() {
    local call
    read -r call _ <"/proc/$pid/syscall" || return 1
    [ "$call" = "$sys_poll" ] || [ "$call" = "$sys_ppoll" ]
}
running() { kill -0 "$pid" 2>/dev/null; }
wait_until 120 "the arm64 program's window offscreen" window_up
running || fail "the program ended by itself: $(cat "$work/err")"
# SIGTERM: a background job of a script starts with SIGINT ignored, which the
# program keeps.
kill -TERM "$pid"
ended_with "$pid" 0 || fail "SIGTERM: the program $ENDED: $(cat "$work/err")"
pid=
[ ! -s "$work/err" ] || fail "the program printed on standard error: $(cat "$work/err")"
echo "under qemu-aarch64: the window opened offscreen, and SIGTERM ended the program with 0"
