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
    if [ "$rc" -eq 0 ]; then
        rm -rf "$WORK"
    else
        echo "screenshots and logs kept in $WORK" >&2
        [ -s "$WORK/game.log" ] && sed 's/^/game: /' "$WORK/game.log" >&2
    fi
    exit "$rc"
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
