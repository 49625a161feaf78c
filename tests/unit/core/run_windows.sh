#!/usr/bin/env bash
# The Qt-free core's headless tests on Windows: builds them with MinGW-w64
# (tests/unit/core/CMakeLists.txt) into BUILD and runs each program under
# Wine, in a Wine prefix of their own that the first run makes in BUILD/wine.
# The programs run side by side; each one's output follows when it is done.
#   run_windows.sh <build folder>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
# shellcheck source=tests/support/check.sh
source "$root/tests/support/check.sh"
build=${1:?usage: $0 <build folder>}

need() { command -v "$1" >/dev/null || fail "$1 is not installed (Debian package $2)"; }
need x86_64-w64-mingw32-g++-posix g++-mingw-w64-x86-64-posix
need x86_64-w64-mingw32-gcc-posix gcc-mingw-w64-x86-64-posix
[ -f /usr/src/googletest/CMakeLists.txt ] ||
  fail "no GoogleTest sources in /usr/src/googletest (Debian package googletest)"

if ! configured=$(cmake -S "$here" -B "$build" -G Ninja \
  --toolchain "$root/cmake/mingw-w64-x86_64.cmake" 2>&1); then
  echo "$configured"
  fail "cannot configure the Windows build in $build"
fi
cmake --build "$build" || fail "the Windows build failed"

# Debian's wine64 keeps its loader and server in /usr/lib/wine (the commands
# on PATH come from its recommended package wine); elsewhere, on PATH.
wine=/usr/lib/wine/wine64 server=/usr/lib/wine/wineserver64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine) ||
  fail "Wine is not installed (Debian package wine64)"
[ -x "$server" ] || server=$(command -v wineserver) ||
  fail "no wineserver beside $wine (Debian package wine64)"
# No display for Wine to open windows on, none of its debug lines, and no
# offer to install .NET or a browser engine into the prefix.
export WINELOADER=$wine WINESERVER=$server WINEPREFIX=$build/wine WINEDEBUG=-all
export WINEDLLOVERRIDES='mscoree,mshtml=d'
unset DISPLAY WAYLAND_DISPLAY
# One Wine server for wineboot and every program: each starts in a tenth of
# a second instead of two. It is ours alone (our prefix) and goes when we
# do; one left by a run that was killed goes first, and so does a prefix
# whose making was cut short.
ready=$WINEPREFIX/worm-prefix-made
"$server" -k >/dev/null 2>&1 || true
[ -f "$ready" ] || rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"
"$server" -p >/dev/null 2>&1 || fail "cannot start the Wine server for $WINEPREFIX"
# The server ends every process of our prefix, whenever we stop.
trap '"$server" -k >/dev/null 2>&1 || true' EXIT
trap 'fail "stopped by a signal"' TERM INT HUP
# Wine's own processes outlive the programs and keep whatever output they
# were given open, and CTest waits for its pipe to close: all of Wine's
# output goes to files.
if [ ! -f "$ready" ]; then
  "$wine" wineboot --init >"$build/wineboot.log" 2>&1 || {
    cat "$build/wineboot.log"
    fail "wineboot could not make the Wine prefix $WINEPREFIX"
  }
  touch "$ready"
fi

# programs.txt: "program filter" a line, written by the Windows build.
pids=() logs=() names=()
while read -r program filter; do
  log=$build/$(basename "$program" .exe).log
  (cd "$build" && "$wine" "$program" --gtest_color=no "--gtest_filter=$filter") >"$log" 2>&1 &
  pids+=($!) logs+=("$log") names+=("$(basename "$program")")
done <"$build/programs.txt"
[ ${#pids[@]} -gt 0 ] || fail "$build/programs.txt names no program"

failed=()
for i in "${!pids[@]}"; do
  status=0
  wait "${pids[$i]}" || status=$?
  cat "${logs[$i]}"
  # A program that ran no case passes in silence: that is a failure too.
  if [ "$status" -ne 0 ] || ! grep -Eq '^\[  PASSED  \] [1-9][0-9]* test' "${logs[$i]}"; then
    failed+=("${names[$i]} (exit $status)")
  fi
done
[ ${#failed[@]} -eq 0 ] || fail "under Wine: ${failed[*]}"
echo "all ${#pids[@]} programs passed under Wine"
