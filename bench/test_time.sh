#!/usr/bin/env bash
# Times the test command (scripts/test.sh) from a fresh clone, phase by phase,
# and where its compile time goes, then how it behaves for whoever carries on:
# a second run of the plain workflow with nothing changed, and the loop of one
# edit in the rules (touch src/rules/Step.cpp, build, ctest -L unit).
#   bench/test_time.sh [COMMIT [TITLE]]
# COMMIT defaults to HEAD; the figures replace the section "## TITLE" (default
# "The test command") of bench/report.md and leave the other sections as they
# are. Each phase's CPU time is user + sys of all its processes; on a shared
# machine the wall times move with the load, the CPU times much less.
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
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}

# phase NAME COMMAND...: runs COMMAND, logs it, adds a row to the phase table.
rows=()
phase() {
  local name=$1
  shift
  say "$name: $*"
  local log
  log=$work/$(tr " " _ <<<"$name").log
  /usr/bin/time -f '%e %U %S' -o "$work/time" "$@" >"$log" 2>&1 || {
    tail -n 40 "$log" >&2
    echo "$name failed (log above)" >&2
    exit 1
  }
  local wall user sys
  read -r wall user sys <"$work/time"
  rows+=("| $name | $wall | $(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.1f", u + s }') |")
  say "$name: $wall s"
}

load_start=$(cut -d ' ' -f 1 /proc/loadavg)
started=$SECONDS
phase setup bash scripts/setup.sh
phase style bash scripts/style.sh
for preset in plain sanitize; do
  phase "$preset configure" cmake --preset "$preset"
  phase "$preset build" cmake --build --preset "$preset"
  phase "$preset tests" ctest --preset "$preset"
done
phase package bash tests/package/test_package.sh
total=$((SECONDS - started))
load_end=$(cut -d ' ' -f 1 /proc/loadavg)
tests_run() { grep -o 'tests passed, [0-9]* tests failed out of [0-9]*' "$work/$1_tests.log"; }

# Nothing changed: the build step must find nothing to do and not configure.
phase "plain workflow again" cmake --workflow --preset plain
again=$work/plain_workflow_again.log
if grep -q '^ninja: no work to do' "$again" && ! grep -q 'Re-running CMake' "$again"; then
  again_said="the build step found no work to do and did not re-run CMake"
else
  again_said="the build step did work: $(grep -c '^\[' "$again") steps, $(grep -c 'Re-running CMake' "$again") re-runs of CMake"
fi

touch src/rules/Step.cpp
phase "touch Step.cpp, build, ctest -L unit" \
  bash -c 'cmake --build --preset plain && ctest --preset plain -L unit'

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
  echo "| Phase | Wall (s) | CPU, user + sys (s) |"
  echo "|---|---:|---:|"
  printf '%s\n' "${rows[@]}"
  echo
  echo "The test command's phases took $total s in all. Tests: plain $(tests_run plain);"
  echo "sanitizer $(tests_run sanitize). A second plain workflow: $again_said."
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
