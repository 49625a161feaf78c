#!/usr/bin/env bash
# Installs what is missing, checks the style, and runs every test: the plain
# build with all its tests, then the sanitizer build with the headless, storm
# and Qt tests and the outside storm against its program (the workflow presets
# in CMakePresets.json), then the Debian package. The long runs (label "long")
# are left out: ctest --preset long runs them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh
bash scripts/style.sh

# The test presets leave the parallelism to CTest's own variable.
CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}
export CTEST_PARALLEL_LEVEL
cmake --workflow --preset plain
cmake --workflow --preset sanitize

# Last: builds, installs and removes the Debian package (root or sudo only).
bash tests/package/test_package.sh
echo "All tests passed."
