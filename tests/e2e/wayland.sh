# shellcheck shell=bash disable=SC2034  # GAME and count are for the tests
# The session of the Wayland tests, sourced by test_wayland.sh and test_compositor.sh,
# which get the game's path as their first argument and the compositor (weston, mutter
# or kwin) as their second: a private Xvfb with the compositor nested in it, so that
# xdotool can click and ImageMagick can look. A failed test keeps its screenshots and
# logs and shows what the game printed.
set -euo pipefail
GAME=${1:?usage: $0 /path/to/worm-arcade [weston|mutter|kwin]}
COMPOSITOR=${2:-weston}
E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tests/support/xsession.sh
source "$E2E_DIR/../support/xsession.sh"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/worm-wayland.XXXXXX")
GAME_PID=
cleanup() {
    local rc=$?
    [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null
    x_stop
    wait 2>/dev/null
    x_finish "$rc"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
for tool in "${COMPOSITOR/kwin/kwin_wayland}" Xvfb xdotool import convert compare; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh installs it)"
done

x_start "$WORK" || fail "no X server for $COMPOSITOR"
case "$COMPOSITOR" in
weston) x_weston "$WORK" || fail "no weston" ;;
mutter) x_mutter "$WORK" || fail "no mutter" ;;
kwin) x_kwin "$WORK" || fail "no kwin_wayland" ;;
*) fail "unknown compositor $COMPOSITOR" ;;
esac

# The count of pixels of one colour in a screenshot.
count() { convert "$1" -fill black +opaque "$2" -fill white -opaque "$2" \
    -format '%[fx:int(w*h*mean+0.5)]' info:; }

# weston's X11 backend moves its pointer by the X pointer's steps only, from wherever it
# believes it is (0,0 at first): a sweep to the far corner and back to the origin puts
# the two together, so the next move lands where X says.
home_pointer() { xdotool mousemove 1023 767 mousemove 0 0; }

# The game drew its worm (one head square and nine body squares, each about 18 by 18
# inside its outline) in a window of at least its size, found by the test's locate.
drawn() {
    import -window root "$WORK/screen.png" 2>/dev/null || return 1
    local head body
    head=$(count "$WORK/screen.png" '#008080')
    body=$(count "$WORK/screen.png" '#00C0C0')
    [ "$head" -ge 250 ] && [ "$body" -ge $((head * 8)) ] && locate "$WORK/screen.png" &&
        [ "$W" -ge 600 ] && [ "$H" -ge 430 ]
}
