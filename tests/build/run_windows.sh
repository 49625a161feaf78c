#!/usr/bin/env bash
# The Qt-free core's headless tests on Windows: the windows preset (MinGW-w64,
# without the Qt shell) builds them into BUILD, and CTest runs each under Wine
# (cmake/wine-run.sh), in a Wine prefix the first run makes in BUILD/wine.
#   run_windows.sh <build folder>
set -euo pipefail
# shellcheck source=tests/build/cross_build.sh
source "$(dirname "$0")/cross_build.sh"
build=${1:?usage: $0 <build folder>}

need() { command -v "$1" >/dev/null || fail "$1 is not installed (Debian package $2)"; }
need x86_64-w64-mingw32-g++-posix g++-mingw-w64-x86-64-posix
need x86_64-w64-mingw32-gcc-posix gcc-mingw-w64-x86-64-posix
[ -f /usr/src/googletest/CMakeLists.txt ] ||
    fail "no GoogleTest sources in /usr/src/googletest (Debian package googletest)"

cross_build windows "$build"
cross_ctest "$build" -j "$(nproc)"
