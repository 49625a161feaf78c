#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the plain build with
# all three layers, then the sanitizer build with the headless and Qt tests,
# then the Debian package.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
jobs=$(nproc)

bash "$root/scripts/build.sh" plain
(cd "$root/build/plain" && ctest --output-on-failure -j "$jobs" -LE e2e)
(cd "$root/build/plain" && ctest --output-on-failure -L e2e)

bash "$root/scripts/build.sh" sanitize -DWORM_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
(cd "$root/build/sanitize" && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j "$jobs" -LE e2e)

# Last: builds, installs and removes the Debian package (root or sudo only).
bash "$root/tests/package/test_package.sh"
echo "All tests passed."
