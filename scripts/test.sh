#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the plain build with
# all three layers, then the sanitizer build with the headless and Qt tests and
# the outside storm against its program, then the Debian package. The long
# robustness runs (label "long") are left out: ctest -L long runs them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
jobs=$(nproc)

bash "$root/scripts/build.sh" plain
(cd "$root/build/plain" && ctest --output-on-failure -j "$jobs" -LE 'e2e|long')
(cd "$root/build/plain" && ctest --output-on-failure -L e2e -LE 'long|xstorm')

bash "$root/scripts/build.sh" sanitize -DWORM_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
(cd "$root/build/sanitize" && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j "$jobs" -LE 'e2e|long')
# The outside storm's short form, against the sanitizer build's program.
(cd "$root/build/sanitize" && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -L xstorm -LE long)

# Last: builds, installs and removes the Debian package (root or sudo only).
bash "$root/tests/package/test_package.sh"
echo "All tests passed."
