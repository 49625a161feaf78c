#!/usr/bin/env bash
# Builds the Qt-free core (tests/unit/core) with MinGW-w64 for Windows, in a
# scratch folder: the core must not lean on Linux or on GCC for Linux. It is
# compiled, never run, so without optimisation or debug information; file by
# file, so each file shows it includes what it uses. Skipped (77) where the
# cross compiler is not installed.
#   build_core.sh <scratch folder>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?usage: $0 <scratch folder>}
toolchain=$here/../../../cmake/mingw-w64-x86_64.cmake
if ! command -v x86_64-w64-mingw32-g++-posix >/dev/null; then
    echo "SKIP: x86_64-w64-mingw32-g++-posix is not installed (g++-mingw-w64-x86-64-posix)"
    exit 77
fi
cmake -S "$here" -B "$build" -G Ninja --toolchain "$toolchain" -DCMAKE_BUILD_TYPE= -DCMAKE_UNITY_BUILD=OFF >/dev/null
cmake --build "$build" -j 2
