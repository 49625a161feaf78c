#!/usr/bin/env bash
# Wayland: under a headless weston compositor the game runs natively, starts without a
# warning, draws its field and worm, and a termination request from the session closes
# it with exit code 0.
set -euo pipefail
GAME=${1:?usage: $0 /path/to/worm}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/worm-wayland.XXXXXX")
WESTON_PID=
GAME_PID=
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
cleanup() {
    local rc=$?
    [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null
    [ -n "$WESTON_PID" ] && kill "$WESTON_PID" 2>/dev/null
    wait 2>/dev/null
    if [ "$rc" -eq 0 ]; then
        rm -rf "$WORK"
    else
        echo "screenshots and logs kept in $WORK" >&2
    fi
    exit "$rc"
}
trap cleanup EXIT
wait_until() { # wait_until SECONDS WHAT COMMAND...
    local end=$((SECONDS + $1)) what=$2
    shift 2
    until "$@"; do
        [ "$SECONDS" -lt "$end" ] || fail "timed out waiting for $what"
        sleep 0.2
    done
}
for tool in weston weston-screenshooter convert; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh installs it)"
done

export XDG_RUNTIME_DIR=$WORK
chmod 700 "$WORK"
unset DISPLAY QT_QPA_PLATFORM
# --debug lets weston-screenshooter take pictures; pixman needs no GPU.
weston --backend=headless-backend.so --use-pixman --debug --socket=worm --width=1024 \
    --height=768 --idle-time=0 >"$WORK/weston.log" 2>&1 &
WESTON_PID=$!
wait_until 30 "weston to start" test -S "$WORK/worm"
export WAYLAND_DISPLAY=worm

QT_QPA_PLATFORM=wayland "$GAME" >"$WORK/game.log" 2>&1 &
GAME_PID=$!

# The head's and the body's colours on the screen: the game drew its worm.
drawn() {
    rm -f "$WORK"/wayland-screenshot*.png
    (cd "$WORK" && weston-screenshooter >/dev/null 2>&1) || return 1
    local shots shot
    shots=("$WORK"/wayland-screenshot*.png)
    shot=${shots[0]}
    [ -f "$shot" ] || return 1
    cp "$shot" "$WORK/screen.png"
    local head body
    head=$(convert "$shot" -fill black +opaque '#008080' -fill white -opaque '#008080' \
        -format '%[fx:int(w*h*mean+0.5)]' info:)
    body=$(convert "$shot" -fill black +opaque '#00C0C0' -fill white -opaque '#00C0C0' \
        -format '%[fx:int(w*h*mean+0.5)]' info:)
    # One head square and nine body squares, each about 18 by 18 inside its outline.
    [ "$head" -ge 250 ] && [ "$body" -ge 9 ] && [ "$body" -ge $((head * 8)) ]
}
wait_until 30 "the game to draw its worm" drawn
kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended early: $(cat "$WORK/game.log")"

kill -TERM "$GAME_PID"
code=0
wait "$GAME_PID" || code=$?
GAME_PID=
[ "$code" -eq 0 ] || fail "the game ended with exit code $code on SIGTERM, expected 0"
[ ! -s "$WORK/game.log" ] || fail "the game printed: $(cat "$WORK/game.log")"
echo "drawn natively under weston and closed with 0, without a word"
