#!/usr/bin/env bash
# Peak memory on Wayland: the game and the floor (a bare Qt window of the same size,
# bench/bare_qt.cpp), each a native client of weston nested in a private Xvfb, each
# with Qt's own title bar, run for a few seconds after they draw. Prints one line per
# program: its peak RSS in KiB, the median of three runs.
#   wayland_memory.sh WORM BARE_QT     (both built by the bench preset)
set -euo pipefail
worm=$(realpath "${1:?usage: $0 WORM BARE_QT}")
bare=$(realpath "${2:?usage: $0 WORM BARE_QT}")
# shellcheck source=tests/support/xsession.sh
source "$(dirname "$0")/../tests/support/xsession.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/worm-wlmem.XXXXXX")
cleanup() {
    x_stop
    rm -rf "$work"
}
trap cleanup EXIT
x_start "$work"
x_weston "$work"

# peak PROGRAM: VmHWM of one run, read just before the program is ended.
peak() {
    env -u DISPLAY QT_QPA_PLATFORM=wayland "$1" >/dev/null 2>&1 &
    local pid=$! kb
    sleep 4
    kb=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    echo "$kb"
}
for program in "$worm" "$bare"; do
    runs=$(for _ in 1 2 3; do peak "$program"; done | sort -n)
    echo "$(basename "$program") $(sed -n 2p <<<"$runs")"
done
