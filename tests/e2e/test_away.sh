#!/usr/bin/env bash
# Under a window manager (the second argument: openbox) whose rule opens the game on
# another workspace than the one shown: the window is managed there but never seen, and
# the game does not play unseen. When the player goes there, the worm is still
# at its start and no game-over box waits; the game stays paused until a key.
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
[ -n "$WM" ] || fail "usage: $0 /path/to/worm openbox"

# The rule for the game's window (title "Worm"): the second workspace.
case "$WM" in
openbox) rule='<application title="Worm*"><desktop>2</desktop></application>' ;;
*) fail "no rule for opening a window elsewhere under $WM" ;;
esac
x_wm_rules "$WORK" "$WM" "$rule" || fail "cannot give $WM its rule for the game's window"
e2e_init

shown_desktop() { xprop -root _NET_CURRENT_DESKTOP | grep -o '[0-9]*$'; }
viewable() { xwininfo -id "$WIN" | grep -q IsViewable; }
# The game's top-level windows that the manager lists, the game-over box among them.
game_windows() { wmctrl -lp 2>/dev/null | awk -v pid="$GAME_PID" '$3 == pid' | wc -l; }

# The game's window, once the manager has taken it in on a workspace that is not shown:
# sets WIN and AWAY_DESKTOP.
AWAY_DESKTOP=
managed_away() {
    local line
    line=$(wmctrl -lp 2>/dev/null | awk -v pid="$GAME_PID" '$3 == pid && $NF == "Worm" {print $1, $2; exit}')
    [ -n "$line" ] || return 1
    read -r WIN AWAY_DESKTOP <<<"$line"
    [ "$AWAY_DESKTOP" != "$(shown_desktop)" ]
}

log "$WM opens the game on another workspace: it does not play there unseen"
xdotool mousemove 512 384
"$GAME" >"$WORK/game.log" 2>&1 &
GAME_PID=$!
wait_until 15 "$WM to open the game's window on a workspace not shown" managed_away
log "the window is on workspace $AWAY_DESKTOP, workspace $(shown_desktop) is shown"
# Long enough for the first level to fly in (four seconds at most) and the worm to take
# a few steps after it: a game that ticks unseen has moved or crashed by then.
beats_pass 24
viewable && fail "the window showed on a workspace the player does not see"
[ "$(game_windows)" -eq 1 ] || fail "the game opened another window while out of sight (its game-over box?)"

wmctrl -s "$AWAY_DESKTOP"
wait_until 15 "the window to show on its workspace" viewable
xwin sync "$WIN" || fail "the game stopped answering once its workspace showed"
focus_game
wait_until 15 "the worm to be drawn" find_head
[ "$HEAD_COL" -eq 10 ] && [ "$HEAD_ROW" -eq 9 ] ||
    fail "the worm moved while its window was out of sight: head at column $HEAD_COL, row $HEAD_ROW"
[ "$(game_windows)" -eq 1 ] || fail "a game-over box waited for the player"
expect_stopped "first seen, the game waits for the player"
key Right
expect_moving "the game after a key"
xdotool key Escape
expect_exit_code 0
