#!/usr/bin/env bash
# Measures the running game against its floor, a bare Qt window of the same
# size with a 300 ms timer, under Xvfb, and writes a markdown report with the
# date, the commit and the machine to bench/report.md (or the file given).
#   bench/measure.sh [report file]   (builds the bench preset into build/bench)
# Public tools only: Xvfb, /proc, xdotool, ImageMagick, valgrind's callgrind,
# Google Benchmark, weston and the small programs in bench/. Takes about 4 minutes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
report=${1:-$root/bench/report.md}
build=$root/build/bench

(cd "$root" && cmake --workflow --preset bench) >/dev/null
game=$build/worm-arcade
bare=$build/bench/worm_bare_qt
# shellcheck source=tests/support/xsession.sh
source "$root/tests/support/xsession.sh"
mapwait() { XWIN_TIMEOUT=30 "$build/worm_xwin" run "$@"; }
x_helper "$build/worm_xwin" || exit 1

work=$(mktemp -d)
cleanup() {
  x_stop
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
x_start "$work"

say() { echo "$*" >&2; }
load_start=$(cut -d' ' -f1 /proc/loadavg)
median() { sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
now() { date +%s.%N; }
# Nanoseconds on a CPU, all threads: the first field of each thread's schedstat
# (/proc/PID/stat's utime and stime count whole 10 ms ticks, too coarse here).
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{s += $1} END {printf "%d", s}'; }
percent() { awk -v n="$1" -v s="$2" 'BEGIN {printf "%.3f", 100 * n / 1e9 / s}'; }
shot() { import -window "$1" rgb:- 2>/dev/null | md5sum | cut -c1-32; }
stop() {
  kill "$1" 2>/dev/null || true
  for _ in $(seq 50); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done
}

# 1. Exec to mapped window, alternating the two so that load drifts hit both alike.
say "exec to mapped window..."
for _ in 1 2 3 4 5; do
  mapwait "$game" 2>/dev/null | cut -d' ' -f1 >>"$work/map.game"
  mapwait "$bare" 2>/dev/null | cut -d' ' -f1 >>"$work/map.bare"
  mapwait "$bare" --controls 2>/dev/null | cut -d' ' -f1 >>"$work/map.controls"
done
map_game=$(median <"$work/map.game")
map_bare=$(median <"$work/map.bare")
map_controls=$(median <"$work/map.controls")

# 2. CPU while playing and while paused, 20 s each, and the peak RSS after both.
# Prints: playing% paused% peakKiB pause-check
cpu_run() {
  local pid wid t0 t1 c0 c1 playing paused still
  read -r _ pid wid < <(mapwait --keep "$1" 2>/dev/null)
  sleep 2  # the first level's load and the first ticks
  c0=$(cpu_ns "$pid"); t0=$(now)
  sleep 20
  c1=$(cpu_ns "$pid"); t1=$(now)
  playing=$(percent $((c1 - c0)) "$(awk -v a="$t0" -v b="$t1" 'BEGIN {print b - a}')")
  timeout 10 xdotool windowfocus --sync "$wid" key space
  sleep 1
  # Paused means nothing moves: two shots a tick and more apart are the same.
  still=moving
  [ "$(shot "$wid")" = "$(sleep 0.7; shot "$wid")" ] && still=still
  c0=$(cpu_ns "$pid"); t0=$(now)
  sleep 20
  c1=$(cpu_ns "$pid"); t1=$(now)
  paused=$(percent $((c1 - c0)) "$(awk -v a="$t0" -v b="$t1" 'BEGIN {print b - a}')")
  local hwm
  hwm=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status")
  stop "$pid"
  echo "$playing $paused $hwm $still"
}
say "CPU playing and paused, game (41 s)..."
read -r play_game pause_game rss_game still_game < <(cpu_run "$game")
say "CPU playing and paused, floor (41 s)..."
read -r play_bare pause_bare rss_bare _ < <(cpu_run "$bare")
[ "$still_game" = still ] || say "warning: the game did not stand still after Space"

# 3. A level change's fly-in (map 8, 120 walls) in the real window, median of 3.
say "fly-in..."
for _ in 1 2 3; do
  "$build/bench/worm_flyin_qt" 2>/dev/null | awk '{printf "%.2f %.2f %d\n", 100 * $6 / $4, $4, $2}'
done >"$work/flyin"
flyin_cpu=$(cut -d' ' -f1 "$work/flyin" | median)
flyin_secs=$(awk -v c="$flyin_cpu" '$1 == c {print $2; exit}' "$work/flyin")

# 4. Tick periods of the real window's timer at 300, 38 and 10 ms.
say "tick periods (22 s)..."
"$build/bench/worm_tick_timing" 2>/dev/null >"$work/ticks"
tick_row() {
  awk -v i="$1" '$2 == i {printf "%+.2f / %.2f / %.2f ms (%d ticks)", $6, $8, $10, $4}' "$work/ticks"
}
tick_met() {
  awk -v i="$1" '$2 == i {print ($6 < 1 && $6 > -1 && $10 <= 1) ? "yes" : "no"}' "$work/ticks"
}

# 5. Area repainted by an ordinary tick.
say "repainted area..."
read -r _ repaint_median repaint_max _ < <("$build/bench/worm_repaint_qt" 2>/dev/null)
# Three cells' boxes, each with the pixel of smoothing round it.
repaint_limit=$((3 * 22 * 22))

# 6. At interval 0, after the ninth wrap, waiting for Esc.
say "interval 0 after the ninth wrap (22 s)..."
interval0=$(bash "$root/bench/interval0.sh" "$build" 20 | sed -n 's/^interval 0 after 9 wraps: \([0-9.]*\) %.*/\1/p')

# 7. The headless core: instructions (callgrind) and time (Google Benchmark).
ir_tick=n/a
ir_load=n/a
if [ -x "$build/bench/worm_core_callgrind" ] && command -v valgrind >/dev/null; then
  say "callgrind..."
  for what in tick load; do
    valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$work/cg.$what" \
      "$build/bench/worm_core_callgrind" "$what" >/dev/null 2>&1
  done
  ir_tick=$(awk '/^totals:/ {print int($2 / 100)}' "$work/cg.tick")
  ir_load=$(awk '/^totals:/ {print $2}' "$work/cg.load")
fi
say "peak memory on Wayland..."
bash "$root/bench/wayland_memory.sh" "$game" "$bare" >"$work/wayland"
read -r _ wl_game < <(sed -n 1p "$work/wayland")
read -r _ wl_bare < <(sed -n 2p "$work/wayland")

say "Google Benchmark..."
"$build/bench/worm_core_bench" --benchmark_format=csv 2>/dev/null >"$work/gbench"
gb() { awk -F, -v n="\"$1\"" '$1 == n {printf "%.3g %s", $4, $5}' "$work/gbench"; }

ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
yes_if() { awk "BEGIN {print ($1) ? \"yes\" : \"no\"}"; }
map_ratio=$(ratio "$map_game" "$map_bare")
rss_ratio=$(ratio "$rss_game" "$rss_bare")

commit=$(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo unknown)
git -C "$root" diff --quiet HEAD 2>/dev/null || commit="$commit with local changes"
cpu=$(awk -F': ' '/^model name/ {print $2; exit}' /proc/cpuinfo)
os=$(. /etc/os-release && echo "$PRETTY_NAME")
memory=$(awk '/^MemTotal/ {printf "%.1f GiB", $2 / 1048576}' /proc/meminfo)
# The long robustness runs and the test command's times are not measured
# here; their sections are kept.
robustness=$(sed -n '/^## /,$p' "$report" 2>/dev/null || true)
{
cat <<EOF
# Measured figures

Written by bench/measure.sh on $(date -u '+%Y-%m-%d %H:%M UTC'), commit $commit, on
$os, $(nproc) cores ($cpu), $memory of memory.

| Measure | Worm | Bare Qt window (floor) | Target | Met |
|---|---|---|---|---|
| Exec to mapped window, median of 5 | $map_game ms | $map_bare ms | ≤ 1.5 × floor | $(yes_if "$map_ratio <= 1.5") ($map_ratio ×) |
| Exec to mapped window, floor with the game's push button and text box | – | $map_controls ms | – | game is $(ratio "$map_game" "$map_controls") × this |
| CPU playing at 300 ms, 20 s | $play_game % | $play_bare % | < 0.5 % of a core | $(yes_if "$play_game < 0.5") |
| CPU paused, 20 s | $pause_game % (screen $still_game) | $pause_bare % | 0.0 % | $(yes_if "$pause_game < 0.05") |
| CPU at interval 0 after the ninth wrap, waiting for Esc, 20 s | $interval0 % | – | 0.0 % | $(yes_if "$interval0 < 0.01") |
| CPU during a level change's fly-in (map 8, 120 walls), median of 3 | $flyin_cpu % over $flyin_secs s | – | < 5 % | $(yes_if "$flyin_cpu < 5") |
| Peak RSS (VmHWM) | $((rss_game / 1024)) MiB | $((rss_bare / 1024)) MiB | ≤ 1.4 × floor | $(yes_if "$rss_ratio <= 1.4") ($rss_ratio ×) |
| Peak RSS on Wayland (weston), both with Qt's title bar, median of 3 | $((wl_game / 1024)) MiB | $((wl_bare / 1024)) MiB | ≤ 1.4 × floor | $(yes_if "$(ratio "$wl_game" "$wl_bare") <= 1.4") ($(ratio "$wl_game" "$wl_bare") ×) |
| Tick period at 300 ms: deviation median / p95 / worst | $(tick_row 300) | – | within 1 ms | $(tick_met 300) |
| Tick period at 38 ms: deviation median / p95 / worst | $(tick_row 38) | – | within 1 ms | $(tick_met 38) |
| Tick period at 10 ms: deviation median / p95 / worst | $(tick_row 10) | – | within 1 ms | $(tick_met 10) |
| Area repainted by an ordinary tick: median / max | $repaint_median / $repaint_max px | – | ≤ 3 cells' boxes ($repaint_limit px) | $(yes_if "$repaint_max <= $repaint_limit") |
| Instructions per ordinary tick, headless (callgrind, mean of 100) | $ir_tick | – | – | – |
| Instructions per level load of map 8, headless (callgrind) | $ir_load | – | – | – |
| Ordinary tick, headless (Google Benchmark, CPU) | $(gb BM_OrdinaryTick) | – | – | – |
| Level load of map 8 without frame waits, headless (Google Benchmark, CPU) | $(gb BM_LevelLoad/8) | – | – | – |

Load average (1 min) $load_start at the start, $(cut -d' ' -f1 /proc/loadavg) at the end, on $(nproc) cores.
EOF
[ -z "$robustness" ] || printf '\n%s\n' "$robustness"
} >"$report"
say "report written to $report"
