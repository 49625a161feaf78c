# shellcheck shell=bash disable=SC2034  # colours and sizes are for the tests
# Shared helpers of the end-to-end tests: a private Xvfb, optionally a window manager on
# it (tests/support/xsession.sh), the game, input through xdotool and screenshots read at
# pixel positions. Sourced by each test_*.sh, which gets the game's path as its first
# argument and the window manager to run (openbox or xfwm4) as its second, if any.
#
# The X helper worm_xwin is built beside the game; WORM_XWIN names it when the game is
# elsewhere (an installed one). E2E_KEEP=1 keeps the screenshots of a passing run too.
#
# Every wait is on a condition with a generous limit: the machines running this are
# shared and slow. The only sleep between two looks at a condition is wait_for's own
# (tests/support/check.sh); any other sleep or pause is a duration that is itself what
# the test checks (how long a running game needs to move, a key held, a stall, a drag
# at a hand's pace), and its comment says so. A window that is mapped but not yet
# painted is black all over under Xvfb, so no wait or check takes a screenshot's word
# before it shows the window painted (painted_shot).
set -euo pipefail

GAME=${1:?usage: $0 /path/to/worm [openbox|xfwm4]}
WM=${2:-}
E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tests/support/xsession.sh
source "$E2E_DIR/../support/xsession.sh"
XWIN=${WORM_XWIN:-$(dirname "$GAME")/worm_xwin}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/worm-e2e.XXXXXX")
GAME_PID=
WIN=

# Colours of the game, as ImageMagick writes them.
HEAD='#008080'
BODY='#00C0C0'
WALL='#008000'
BLACK='#000000'
# The window's face, Qt's own, round the field and below it.
FACE='#EFEFEF'

# The field: 30 by 18 cells of 20 pixels; the frame's box starts at y 12, a segment's
# figure 14.5 pixels below its box top.
CELL=20
COLS=30
ROWS=18

log() { echo "--- $*"; }

cleanup() {
    local rc=$?
    if [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null; then
        kill "$GAME_PID" 2>/dev/null || true
        # A game that a signal no longer ends (the fault a test found, say) must
        # not hold the test up until its timeout.
        wait_for 10 process_ended "$GAME_PID" || kill -KILL "$GAME_PID" 2>/dev/null || true
        wait "$GAME_PID" 2>/dev/null || true
    fi
    x_finish "$rc"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

require_tools() {
    local tool
    for tool in Xvfb xdotool xprop xwininfo import convert ${WM:+"$WM" wmctrl}; do
        command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh installs it)"
    done
    [ -x "$GAME" ] || fail "no game at $GAME"
    x_helper "$XWIN" || fail "the tests on an X server wait for windows with worm_xwin"
}

# The helper client: waits for windows and plays the window manager's part.
xwin() { "$XWIN" "$@"; }

# Sets everything up; each test calls this first.
e2e_init() {
    require_tools
    x_start "$WORK" "$WM" || fail "no X server${WM:+ with $WM}"
    export XDG_RUNTIME_DIR="$WORK"
}

# Starts the game with the pointer where its window will open (the middle of the
# screen), so keys reach it, and sets WIN to its window. The game gets the options in
# GAME_ARGS; its standard output goes to the file GAME_OUT names, if set (appended to
# with GAME_APPEND set, as `>>` does), else into the log.
GAME_ARGS=()
GAME_OUT=
GAME_APPEND=
start_game() {
    xdotool mousemove 512 384
    if [ -n "$GAME_OUT" ] && [ -n "$GAME_APPEND" ]; then
        "$GAME" "${GAME_ARGS[@]}" >>"$GAME_OUT" 2>"$WORK/game.log" &
    elif [ -n "$GAME_OUT" ]; then
        "$GAME" "${GAME_ARGS[@]}" >"$GAME_OUT" 2>"$WORK/game.log" &
    else
        "$GAME" "${GAME_ARGS[@]}" >"$WORK/game.log" 2>&1 &
    fi
    GAME_PID=$!
    WIN=$(xwin await Worm) || fail "the game window titled \"Worm\" did not appear"
}

# Running, and not a zombie waiting to be reaped.
game_running() { process_running "$GAME_PID"; }

# Waits for the game to end by itself and checks its exit code.
expect_exit_code() {
    ended_with "$GAME_PID" "$1" || fail "the game $ENDED"
    GAME_PID=
}

# Gives the game window the keyboard, with the pointer resting on it below the field.
focus_game() {
    xdotool mousemove --window "$WIN" 580 400
    if [ -n "$WM" ]; then
        xdotool windowactivate --sync "$WIN"
    else
        xdotool windowfocus "$WIN"
    fi
}

# client_geometry ID: the client area's "x y width height" on the screen.
client_geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
        /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}'
}

# frame_extents ID: the frame the window manager reports round the window, as "left
# right top bottom"; zeros where it reports none (i3, or no manager).
frame_extents() {
    local extents
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -o '[0-9, ]*$' | tr -d ' ')
    [ -n "$extents" ] || extents=0,0,0,0
    tr , ' ' <<<"$extents"
}

# outer_geometry ID: the window's "x y width height" on the screen, frame included.
outer_geometry() {
    local x y w h l r t b
    read -r x y w h < <(client_geometry "$1")
    read -r l r t b < <(frame_extents "$1")
    echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}

# wm_sync: the window manager has handled every request and event that reached it
# before (at once without one). fluxbox lists the frame extents request but does not
# answer it, so it is asked with a window's map instead.
wm_sync() {
    [ -n "$WM" ] || return 0
    local how=()
    [ "$WM" != fluxbox ] || how=(map)
    xwin wmsync "${how[@]}" || fail "$WM did not answer"
}

# managed: the window manager has taken the game window in (ICCCM's WM_STATE, Normal).
managed() { xprop -id "$WIN" WM_STATE 2>/dev/null | grep -q 'window state: Normal'; }

# settle WHAT: the manager and the game are done with each other: the manager has acted
# on everything sent before, the game has handled what the manager sent it, and so on,
# until a whole round of the two leaves the window's place, size, frame and state as
# they were (a maximise and its undoing take a few rounds).
window_facts() {
    echo "$(outer_geometry "$WIN") $(frame_extents "$WIN") $(xprop -id "$WIN" _NET_WM_STATE 2>/dev/null)"
}
settle() {
    local round before after
    after=$(window_facts)
    for round in $(seq 20); do
        before=$after
        wm_sync
        xwin sync "$WIN" || fail "the game stopped answering after $1"
        after=$(window_facts)
        [ "$round" -lt 2 ] || [ "$before" != "$after" ] || return 0
    done
    fail "the window kept changing after $1: $after"
}

# key KEYSYM: one key press and release, then waits until the game has handled it.
key() {
    xdotool key "$1"
    xwin sync "$WIN" || fail "the game stopped answering after the key $1"
}

# shot NAME: screenshot of the game window; prints the file.
shot() {
    local file="$WORK/$1.png"
    import -window "$WIN" "$file" || fail "cannot take a screenshot of window $WIN"
    echo "$file"
}

# pixel FILE X Y: the colour at (X, Y) as #RRGGBB.
pixel() {
    convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -n 1
}

expect_pixel() {
    local file=$1 x=$2 y=$3 want=$4 what=$5 got
    got=$(pixel "$file" "$x" "$y")
    [ "$got" = "$want" ] || fail "$what: pixel ($x,$y) is $got, expected $want ($file)"
}

# painted FILE: the window in FILE is painted: the field frame's four corners are black
# and the face shows above the field and below it. An unpainted window, black all over,
# has no face colour; one painted only in part misses a corner or the face.
painted() {
    # One reading of the seven points: a screenshot is looked at often.
    [ "$(convert "$1" -format '%[hex:p{0,12}] %[hex:p{599,12}] %[hex:p{0,375}] %[hex:p{599,375}]
%[hex:p{5,5}] %[hex:p{300,395}] %[hex:p{599,400}]' info: 2>/dev/null | tr '\n' ' ')" = \
        "${BLACK#\#} ${BLACK#\#} ${BLACK#\#} ${BLACK#\#} ${FACE#\#} ${FACE#\#} ${FACE#\#}" ]
}

# painted_shot NAME: waits for a screenshot of the painted window; prints the file.
PAINTED_FILE=
shot_is_painted() { PAINTED_FILE=$(shot "$1") && painted "$PAINTED_FILE"; }
painted_shot() {
    wait_until 15 "the game window to be painted ($WORK/$1.png)" shot_is_painted "$1"
    echo "$PAINTED_FILE"
}

# head_cell FILE: prints the head's cell as "column row", counted from 0, or nothing when
# no head is drawn. The bounding box of the head colour is the inside of its figure.
head_cell() {
    local box
    box=$(convert "$1" -fill black +opaque "$HEAD" -format '%@' info: 2>/dev/null)
    case "$box" in
    0x0* | "") return 0 ;;
    esac
    local x=${box#*+} y=${box##*+}
    x=${x%%+*}
    echo "$((x / CELL)) $(((y - 14) / CELL))"
}

# The field's pixels, fingerprinted: equal sums mean nothing in the field moved.
field_sum() {
    convert "$1" -crop "$((COLS * CELL))x$((ROWS * CELL + 4))+0+12" +repage -depth 8 rgb:- |
        md5sum | cut -d ' ' -f 1
}

# white_in_field FILE: the number of white pixels in the field. Nothing the game draws
# there is white but the export text box.
white_in_field() {
    convert "$1" -crop "$((COLS * CELL))x$((ROWS * CELL + 4))+0+12" +repage \
        -fill black +opaque white -format '%[fx:int(w*h*mean+0.5)]' info:
}

# Sets HEAD_COL and HEAD_ROW from a fresh screenshot; fails when no head is drawn.
HEAD_COL=
HEAD_ROW=
find_head() {
    local cell file
    file=$(shot head)
    painted "$file" || return 1
    cell=$(head_cell "$file")
    [ -n "$cell" ] || return 1
    HEAD_COL=${cell% *}
    HEAD_ROW=${cell#* }
}

# wait_head_moves DIRECTION [SECONDS]: watches the head until it moves one way
# (right, left, up or down, by any number of cells counting the wrap), and leaves its
# new cell in HEAD_COL and HEAD_ROW. Moves the other way are the game's ticks before
# the request took effect, and are passed over.
SEEN_COL=-1
SEEN_ROW=-1
head_moved() {
    find_head || return 1
    local col=$SEEN_COL row=$SEEN_ROW
    SEEN_COL=$HEAD_COL SEEN_ROW=$HEAD_ROW
    if [ "$col" -lt 0 ] || { [ "$HEAD_COL" = "$col" ] && [ "$HEAD_ROW" = "$row" ]; }; then
        return 1
    fi
    local dc=$(((HEAD_COL - col + COLS) % COLS)) dr=$(((HEAD_ROW - row + ROWS) % ROWS))
    case "$1" in
    right) [ "$dr" -eq 0 ] && [ "$dc" -lt $((COLS / 2)) ] ;;
    left) [ "$dr" -eq 0 ] && [ "$dc" -gt $((COLS / 2)) ] ;;
    down) [ "$dc" -eq 0 ] && [ "$dr" -lt $((ROWS / 2)) ] ;;
    up) [ "$dc" -eq 0 ] && [ "$dr" -gt $((ROWS / 2)) ] ;;
    *) fail "no direction $1" ;;
    esac
}
wait_head_moves() {
    local direction=$1 limit=${2:-15}
    SEEN_COL=-1 SEEN_ROW=-1
    wait_for "$limit" head_moved "$direction" ||
        fail "the head never moved $direction within ${limit}s (last seen at column $SEEN_COL, row $SEEN_ROW)"
}

# The game's beat before its first wrap, in milliseconds.
BEAT_MS=300

# beats_pass N: N of the game's beats pass on the clock, the game answering all along
# and once after: a game that still ticks has had its ticks' turn meanwhile. The length
# is what is tested here, how long a running game needs to move, not a wait for a state.
beats_pass() {
    xwin beats "$WIN" $(($1 * BEAT_MS)) || fail "the game stopped answering while its beats passed"
}

# expect_stopped WHAT: two painted screenshots, four beats apart, show the same field. A
# game that still ticks moves its head by a cell on every beat, so four beats leave no
# doubt, and the pair never depends on how slowly the machine answers. A repaint still
# pending from the last tick can spoil one pair, so a few are tried.
expect_stopped() {
    local attempt before after file
    for attempt in 1 2 3 4; do
        file=$(painted_shot "still-$attempt-a")
        before=$(field_sum "$file")
        beats_pass 4
        file=$(painted_shot "still-$attempt-b")
        after=$(field_sum "$file")
        [ "$before" = "$after" ] && return 0
    done
    fail "$1: the field kept changing"
}

# expect_moving WHAT: the field of the painted window changes again.
MOVING_FROM=
field_changed() { shot_is_painted moving-b && [ "$(field_sum "$PAINTED_FILE")" != "$MOVING_FROM" ]; }
expect_moving() {
    local file
    file=$(painted_shot moving-a)
    MOVING_FROM=$(field_sum "$file")
    wait_until 15 "$1" field_changed
}

# Starts the game and pauses it before its first tick, with the worm drawn at its start:
# head in column 10, row 9 (counted from 0). The Pause key is sent the moment the window
# maps, during the first level load; on a machine so busy that it still comes after the
# first tick, the game is started again.
start_game_paused_at_start() {
    local attempt
    for attempt in 1 2 3; do
        start_game
        xdotool key Pause
        xwin sync "$WIN" || fail "the game stopped answering after start-up"
        focus_game
        wait_until 15 "the worm to be drawn" find_head
        if [ "$HEAD_COL" -eq 10 ] && [ "$HEAD_ROW" -eq 9 ]; then
            expect_stopped "paused at start-up"
            return 0
        fi
        log "the pause came after the first tick (head at $HEAD_COL,$HEAD_ROW): starting again"
        kill "$GAME_PID"
        wait "$GAME_PID" 2>/dev/null || true
        GAME_PID=
    done
    fail "could not pause the game before its first tick in $attempt attempts"
}

# box_painted BOX: the message box BOX is painted, a light face (it maps black), and,
# where a manager runs, framed by it: the box stands where it will stay.
box_painted() {
    import -window "$1" "$WORK/box.png" 2>/dev/null &&
        [ "$(convert "$WORK/box.png" -colorspace Gray -format '%[fx:mean > 0.5]' info:)" = 1 ] &&
        { [ -z "$WM" ] || [ "$WM" = i3 ] || xprop -id "$1" _NET_FRAME_EXTENTS | grep -q '='; }
}

# expect_crash_in_sight BOX: after Left on the first tick, the head stands on the body in
# column 9, row 9, drawn above it. On the screen as a whole, the game-over box BOX
# covers none of its square.
expect_crash_in_sight() {
    local x y point
    xwin sync "$1" || fail "the game-over box does not answer"
    wait_until 15 "the game-over box to be painted and placed" box_painted "$1"
    painted_shot crashed >/dev/null
    read -r x y _ < <(client_geometry "$WIN")
    import -window root "$WORK/screen.png"
    for point in 186,200 194,200 186,208 194,208 190,204; do
        expect_pixel "$WORK/screen.png" $((x + ${point%,*})) $((y + ${point#*,})) "$HEAD" \
            "the crash beside the game-over box, at $point in the window"
    done
}
