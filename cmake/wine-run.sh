#!/usr/bin/env bash
# Runs a Windows program of the windows build under Wine (the toolchain's
# CMAKE_CROSSCOMPILING_EMULATOR), with no display, none of Wine's debug lines,
# and no offer to install .NET or a browser engine:
#   wine-run.sh <Wine prefix> <program.exe> [argument...]
# The first run makes the prefix (one at a time: a lock beside it); a Wine
# server started here serves every later run for a while, so each program
# starts in a tenth of a second instead of two.
set -uo pipefail
prefix=${1:?usage: $0 <Wine prefix> <program> [argument...]}
shift
fail() {
    echo "wine-run.sh: $*" >&2
    exit 127
}
# Debian's wine64 keeps its loader and server in /usr/lib/wine (the commands
# on PATH come from its recommended package wine); elsewhere, on PATH.
wine=/usr/lib/wine/wine64 server=/usr/lib/wine/wineserver64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine) ||
    fail "Wine is not installed (Debian package wine64)"
[ -x "$server" ] || server=$(command -v wineserver) ||
    fail "no wineserver beside $wine (Debian package wine64)"
export WINELOADER=$wine WINESERVER=$server WINEPREFIX=$prefix WINEDEBUG=-all
export WINEDLLOVERRIDES='mscoree,mshtml=d'
unset DISPLAY WAYLAND_DISPLAY

# Wine's own processes outlive the program and keep whatever output they were
# given open, and CTest waits for its pipe to close: none of them gets ours.
mkdir -p "$(dirname "$prefix")"
exec 9>"$prefix.lock"
flock 9 || fail "cannot lock $prefix.lock"
"$server" -p30 </dev/null >/dev/null 2>&1 9>&-
ready=$prefix/worm-prefix-made
if [ ! -f "$ready" ]; then
    # A prefix whose making was cut short goes first.
    "$server" -k >/dev/null 2>&1 9>&-
    rm -rf "$prefix"
    mkdir -p "$prefix"
    "$server" -p30 </dev/null >/dev/null 2>&1 9>&-
    "$wine" wineboot --init </dev/null >"$prefix.wineboot.log" 2>&1 9>&- || {
        cat "$prefix.wineboot.log" >&2
        fail "wineboot could not make the Wine prefix $prefix"
    }
    touch "$ready"
fi
exec 9>&-

out=$(mktemp) || fail "no temporary file"
status=0
"$wine" "$@" </dev/null >"$out" 2>&1 || status=$?
cat "$out"
rm -f "$out"
# Wine's own errors are off (WINEDEBUG): at least say that it failed.
[ "$status" -eq 0 ] || echo "wine-run.sh: $* under Wine: exit status $status" >&2
exit "$status"
