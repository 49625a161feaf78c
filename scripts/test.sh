#!/usr/bin/env bash
# Installs what is missing, checks the style, and runs the tests: the plain
# build's end-to-end and desktop tests (the e2e presets: the plain build as far
# as those tests need it); the sanitizer build, compiled beside them, with the
# headless, storm and Qt tests and the outside storm against its program (the
# steps of the sanitize workflow preset in CMakePresets.json); and, beside
# them all, the Debian package. Left out for their time, and run by .ci/run:
# the plain build's own run of the headless, storm and Qt tests, each public
# header compiled alone, the other window managers and compositors (label
# managers), and the builds for other systems; the long runs (label "long")
# too: ctest --preset long runs them. Each phase prints its wall time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# phase NAME COMMAND...: runs COMMAND, says how long it took, and returns
# its status (also where set -e does not apply, as in a list joined by &&).
phase() {
  local name=$1 started=$SECONDS status=0
  shift
  "$@" || status=$?
  echo "=== $name: $((SECONDS - started)) s"
  return "$status"
}

phase setup bash scripts/setup.sh

# Twice the cores: the X and Wayland tests spend most of their time waiting
# for the game's ticks, and the rest fill the gaps. The test presets leave
# the parallelism to CTest's own variable.
CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$((2 * $(nproc)))}
export CTEST_PARALLEL_LEVEL
# The Debian package builds from a copy of the tree and installs for real
# (root or sudo only); it needs nothing of the builds here. It starts first,
# at the lowest priority, and takes only the cores that the rest leave idle,
# to the end. Its own process group, so that an early exit ends it too.
style_log=$(mktemp "${TMPDIR:-/tmp}/worm-test-style.XXXXXX")
package_log=$(mktemp "${TMPDIR:-/tmp}/worm-test-package.XXXXXX")
package=
trap '[ -z "$package" ] || kill -- "-$package" 2>/dev/null; rm -f "$style_log" "$package_log"' EXIT
set -m
phase package nice -n 19 bash tests/desktop/test_package.sh >"$package_log" 2>&1 &
package=$!
set +m
# The style check and the two configures are single-threaded: side by side.
phase style bash scripts/style.sh >"$style_log" 2>&1 &
style=$!
phase "plain configure" cmake --preset plain
phase "sanitize configure" cmake --preset sanitize
styled=0
wait "$style" || styled=$?
cat "$style_log"
[ "$styled" -eq 0 ] || exit "$styled"
phase "plain build" cmake --build --preset e2e

# Beside the plain tests run the sanitizer build, then its tests. The plain
# tests spend much of their time waiting on the game's ticks, so the others
# take the cores the tests leave idle, at a lower priority: the tests on an X
# server answer in real time. The outside storm comes last, once the
# sanitizer tests are done, beside what is left of the package: it plays the
# sanitizer build's program in real time and takes the cores whenever it
# asks. Each part's output follows the plain tests'. (The sanitize test preset's labels, listed in CMakePresets.json:
# first all but outside, then outside. That preset names no labels to
# exclude, since ctest then ignores --label-exclude; the long runs carry none
# of its labels.)
sanitize_log=$(mktemp "${TMPDIR:-/tmp}/worm-test-sanitize.XXXXXX")
trap '[ -z "$package" ] || kill -- "-$package" 2>/dev/null; rm -f "$style_log" "$package_log" "$sanitize_log"' EXIT
{
  phase "sanitize build" nice -n 10 cmake --build --preset sanitize &&
    phase "sanitize tests" nice -n 10 ctest --preset sanitize --label-exclude outside
} >"$sanitize_log" 2>&1 &
sanitize=$!
tested=0
phase "plain tests" ctest --preset e2e || tested=$?
sanitized=0
wait "$sanitize" || sanitized=$?
cat "$sanitize_log"
stormed=0
[ "$tested" -ne 0 ] || [ "$sanitized" -ne 0 ] ||
  phase "outside storm" ctest --preset sanitize --label-regex outside || stormed=$?
packaged=0
wait "$package" || packaged=$?
package=
cat "$package_log"
for failed in "plain tests:$tested" "sanitizer build or its tests:$sanitized" \
  "outside storm:$stormed" "package test:$packaged"; do
  [ "${failed##*:}" -eq 0 ] || {
    echo "The ${failed%:*} failed (above)." >&2
    exit "${failed##*:}"
  }
done
echo "All tests passed."
