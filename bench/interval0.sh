#!/usr/bin/env bash
# The CPU the game uses at interval 0, after its ninth wrap, while it waits for
# Esc: bench/wrap9_qt forces the wraps through the real window's timer, then
# this samples the process's utime + stime (/proc/PID/stat, in clock ticks) and
# its threads' time on a CPU (/proc/PID/task/*/schedstat, in ns) over a quiet
# stretch, and ends it with Esc. Prints one line:
#   interval 0 after 9 wraps: <percent> % of a core over <s> s (<ns> ns on a CPU, utime+stime <n> ticks)
#   bench/interval0.sh [build dir] [seconds]     (default build/bench, 20 s)
# Runs on $DISPLAY when it is set, else on an Xvfb of its own.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/bench}
seconds=${2:-20}

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DWORM_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
fi
cmake --build "$build" -j "$(nproc)" --target worm_wrap9_qt >/dev/null

work=$(mktemp -d)
pid=
# shellcheck source=tests/support/xsession.sh
source "$root/tests/support/xsession.sh"
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  x_stop
  rm -rf "$work"
}
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  x_start "$work"
  mkdir -m 700 "$work/runtime"
  export XDG_RUNTIME_DIR=$work/runtime
fi

"$build/bench/worm_wrap9_qt" >"$work/out" 2>/dev/null &
pid=$!
for _ in $(seq 300); do grep -q '^ready' "$work/out" && break; sleep 0.1; done
read -r _ _ wid <"$work/out" || { echo "the game never reached interval 0" >&2; exit 1; }

ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
cpu_ns() { cat /proc/"$pid"/task/*/schedstat | awk '{s += $1} END {printf "%d", s}'; }
sleep 1  # the last wrap's repaint
t0=$(ticks); c0=$(cpu_ns); s0=$(date +%s.%N)
sleep "$seconds"
t1=$(ticks); c1=$(cpu_ns); s1=$(date +%s.%N)

timeout 10 xdotool windowfocus --sync "$wid" key Escape
code=0
wait "$pid" || code=$?
pid=
[ "$code" -eq 0 ] || { echo "Esc ended it with exit code $code" >&2; exit 1; }
awk -v n=$((c1 - c0)) -v a="$s0" -v b="$s1" -v t=$((t1 - t0)) 'BEGIN {
  printf "interval 0 after 9 wraps: %.4f %% of a core over %.1f s (%d ns on a CPU, utime+stime %d ticks)\n",
    100 * n / 1e9 / (b - a), b - a, n, t }'
