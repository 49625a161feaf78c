#!/usr/bin/env bash
# Installs what is missing, checks the style, and runs every test: the plain
# build with all its tests, then the sanitizer build with the headless, storm
# and Qt tests and the outside storm against its program (the steps of the
# workflow presets in CMakePresets.json), and, beside the plain tests and the
# sanitizer build, the Debian package. The long runs (label "long") are left
# out: ctest --preset long runs them. Each phase prints its wall time.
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
# The style check and the two configures are single-threaded: side by side.
style_log=$(mktemp "${TMPDIR:-/tmp}/worm-test-style.XXXXXX")
package_log=$(mktemp "${TMPDIR:-/tmp}/worm-test-package.XXXXXX")
trap 'rm -f "$style_log" "$package_log"' EXIT
phase style bash scripts/style.sh >"$style_log" 2>&1 &
style=$!
phase "plain configure" cmake --preset plain
phase "sanitize configure" cmake --preset sanitize
styled=0
wait "$style" || styled=$?
cat "$style_log"
[ "$styled" -eq 0 ] || exit "$styled"
phase "plain build" cmake --build --preset plain

# The package builds from a copy of the tree and installs for real (root or
# sudo only). It shares nothing with the plain tests and the sanitizer build,
# so it runs beside them, in the time they leave a core idle; it needs only
# the plain build's X helper, for its last step. The sanitizer tests wait for
# it: the outside storm among them wants the machine to itself. Its output
# comes after the sanitizer build's.
phase package bash tests/desktop/test_package.sh >"$package_log" 2>&1 &
package=$!
built=0
{
  phase "plain tests" ctest --preset plain &&
    phase "sanitize build" cmake --build --preset sanitize
} || built=$?
packaged=0
wait "$package" || packaged=$?
cat "$package_log"
[ "$built" -eq 0 ] || {
  echo "The plain tests or the sanitizer build failed (above)." >&2
  exit "$built"
}
[ "$packaged" -eq 0 ] || {
  echo "The package test failed (above)." >&2
  exit "$packaged"
}
phase "sanitize tests" ctest --preset sanitize
echo "All tests passed."
