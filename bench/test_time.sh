#!/usr/bin/env bash
# Times the test command (scripts/test.sh) from a fresh clone, phase by phase
# as it prints them, and where its compile time goes (bench/ninja_times.sh),
# then how it behaves for whoever carries on: a second run of the plain
# workflow with nothing changed, and the loop of one edit in the rules (touch
# src/rules/Step.cpp, build, ctest -L unit).
#   bench/test_time.sh [COMMIT [TITLE]]
# COMMIT defaults to HEAD; the figures replace the section "## TITLE" (default
# "The test command") of bench/report.md and leave the other sections as they
# are. CPU times are user + sys of all the processes: on a shared machine the
# wall times move with the load, the CPU times much less.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
commit=$(git -C "$root" rev-parse --short "${1:-HEAD}")
title=${2:-The test command}
report=$root/bench/report.md
work=$(mktemp -d "${TMPDIR:-/tmp}/worm-test-time.XXXXXX")
trap 'rm -rf "$work"' EXIT
tree=$work/worm
say() { echo "=== $*" >&2; }

git clone -q "$root" "$tree"
git -C "$tree" checkout -q "$commit"
cd "$tree"
# What scripts/test.sh takes when it is not set, here for the loop's ctest too.
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$((2 * $(nproc)))}

# step NAME COMMAND...: runs COMMAND, keeps its output in NAME.log and its
# wall and CPU times (user + sys of all its processes) in NAME.time.
step() {
  local name=$1
  shift
  say "$name: $*"
  /usr/bin/time -f '%e %U %S' -o "$work/$name.time" "$@" >"$work/$name.log" 2>&1 || {
    tail -n 60 "$work/$name.log" >&2
    echo "$name failed (log above)" >&2
    exit 1
  }
  say "$name: $(cut -d ' ' -f 1 "$work/$name.time") s"
}
# times NAME: "W s of wall time, C s of CPU time".
times() {
  awk '{ printf "%.0f s of wall time, %.0f s of CPU time", $1, $2 + $3 }' "$work/$1.time"
}

load_start=$(cut -d ' ' -f 1 /proc/loadavg)
step test bash scripts/test.sh
load_end=$(cut -d ' ' -f 1 /proc/loadavg)
tests_run() { grep -o "[0-9]*% tests passed, [0-9]* tests failed out of [0-9]*" "$work/test.log" | sed -n "$1p"; }

# Nothing changed: the build step must find nothing to do and not configure.
step again cmake --workflow --preset plain
if grep -q '^ninja: no work to do' "$work/again.log" && ! grep -q 'Re-running CMake' "$work/again.log"; then
  again_said="the build step found no work to do and did not run CMake again"
else
  again_said="the build step did work: $(grep -c '^\[' "$work/again.log") steps, $(grep -c 'Re-running CMake' "$work/again.log") runs of CMake"
fi

touch src/rules/Step.cpp
step loop bash -c 'cmake --build --preset plain && ctest --preset plain -L unit'

# cases PRESET: how many GoogleTest cases the preset's tests run. A test runs
# a whole suite in one process, so CTest's count is of suites and scripts.
cases() {
  ctest --preset "$1" --show-only=json-v1 | tr -d '\n ' |
    grep -o '"command":\["[^"]*","--gtest_filter=[^"]*"\]' |
    sed 's/^"command":\["\([^"]*\)","\(--gtest_filter=[^"]*\)"\]$/\1 \2/' |
    while read -r program filter; do
      QT_QPA_PLATFORM=offscreen "$program" --gtest_list_tests "$filter" 2>/dev/null | grep -c '^  '
    done | awk '{ n += $1 } END { print n + 0 }'
}
plain_cases=$(cases plain)
sanitize_cases=$(cases sanitize)

cpu=$(awk -F': ' '/^model name/ {print $2; exit}' /proc/cpuinfo)
section=$work/section.md
{
  echo "## $title"
  echo
  echo "Written by bench/test_time.sh on $(date -u '+%Y-%m-%d %H:%M UTC'), commit $commit, from"
  echo "a fresh clone with the packages installed, on $(nproc) cores ($cpu);"
  echo "load average (1 min) $load_start at the start, $load_end at the end."
  echo "CTEST_PARALLEL_LEVEL=$CTEST_PARALLEL_LEVEL."
  echo
  echo "| Phase | Wall (s) |"
  echo "|---|---:|"
  sed -n 's/^=== \(.*\): \([0-9]*\) s$/| \1 | \2 |/p' "$work/test.log"
  echo
  echo "The whole test command: $(times test); the sanitizer build ran beside the plain tests, and the"
  echo "package beside everything at the lowest priority. Tests: plain $(tests_run 1), sanitizer $(tests_run 2),"
  echo "outside storm $(tests_run 3)"
  echo "(a test is a GoogleTest suite or a script; the GoogleTest cases they ran: plain"
  echo "$plain_cases, sanitizer $sanitize_cases)."
  echo
  echo "A second \`cmake --workflow --preset plain\` with nothing changed: $(times again);"
  echo "$again_said."
  echo
  echo "After \`touch src/rules/Step.cpp\`: \`cmake --build --preset plain && ctest --preset plain -L unit\`"
  echo "took $(times loop)."
  for preset in plain sanitize; do
    echo
    echo "### Compile time, $preset build"
    echo
    bash "$root/bench/ninja_times.sh" "build/$preset"
  done
} >"$section"

# The new section in place of the old one of the same title, or at the end.
if [ -f "$report" ]; then
  awk -v head="## $title" -v file="$section" '
    $0 == head { skip = 1; while ((getline line < file) > 0) print line; print ""; done = 1; next }
    skip && /^## / { skip = 0 }
    !skip { print }
    END { if (!done) { print ""; while ((getline line < file) > 0) print line } }' "$report" >"$work/report"
  cp "$work/report" "$report"
else
  cp "$section" "$report"
fi
say "written to $report: section \"$title\""
