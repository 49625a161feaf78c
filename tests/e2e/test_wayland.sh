#!/usr/bin/env bash
# Wayland: under weston (its X11 backend) or GNOME's Mutter (the second argument), nested
# in a private Xvfb so that xdotool can click and ImageMagick can look, the game runs
# natively: it draws its field and worm under a title bar that shows the caption; the
# bar's maximise button leaves it running at its size, and a drag of its corner after
# that too; its minimise button pauses the game, which stays paused once the window
# switcher brings it back, until a key; its close box ends the program with exit code 0,
# and so does a termination request from the session, all without a warning.
# shellcheck source=tests/e2e/wayland.sh
source "$(dirname "$0")/wayland.sh"

# Sets X, Y, W and H to the game window's outer box, title bar included: Qt paints the
# bar in the window's own face colour, which nothing else on weston's desktop has.
# weston's panel, 32 rows at the top, shows the face colour too where the pointer rests
# on its launcher: it is left out (no window goes there).
locate() {
    local box
    box=$(convert "$1" -fill black +opaque '#EFEFEF' -draw 'rectangle 0,0 1023,31' \
        -format '%@' info: 2>/dev/null)
    [[ "$box" =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || return 1
    W=${BASH_REMATCH[1]} H=${BASH_REMATCH[2]} X=${BASH_REMATCH[3]} Y=${BASH_REMATCH[4]}
}


start_game() {
    env -u DISPLAY QT_QPA_PLATFORM=wayland "$GAME" >"$WORK/game.log" 2>&1 &
    GAME_PID=$!
    wait_until 60 "the game to draw its worm" drawn
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended early: $(cat "$WORK/game.log")"
}

# field FILE OUT: the window's client area from the field's frame down into OUT. The
# title bar redraws itself as the window becomes active, and its buttons' hover shading
# reaches a few rows below it: all that stays above the frame.
field() { convert "$1" -crop "${W}x$((H - bar - 12))+$X+$((Y + bar + 12))" +repage "$2"; }

# unpointed FILE: the compositor draws its pointer into the screen, and where it rested,
# on the minimise and then the maximise button, its tail can reach below the title bar
# into the field's top rows: those two spots of a field are blanked for a comparison.
unpointed() {
    local spots=() spot first last
    for spot in "${drawn_buttons[0]}" "${drawn_buttons[1]}"; do
        read -r first last <<<"$spot"
        spots+=(-draw "rectangle $((first - 4)),0 $((last + 28)),40")
    done
    convert "$1" -fill black "${spots[@]}" "$1"
}

# The game painted a new frame since the field in $WORK/seen.png: a worm that runs moves.
new_frame() {
    drawn || return 1
    field "$WORK/screen.png" "$WORK/now.png"
    [ "$(compare -metric AE "$WORK/seen.png" "$WORK/now.png" null: 2>&1)" != 0 ]
}
# frames_drawn N WHAT: the running game painted N new frames, each a worm's move, so it
# has handled whatever the compositor sent it before (a maximise, a resize) and drawn
# at the size it chose since.
frames_drawn() {
    drawn || fail "the game window is not on the screen before $2"
    for _ in $(seq "$1"); do
        field "$WORK/screen.png" "$WORK/seen.png"
        wait_until 15 "the game to draw a new frame after $2" new_frame
    done
}

# bar_changed: the title bar differs from the one in $WORK/bar.png.
bar_changed() {
    drawn || return 1
    convert "$WORK/screen.png" -crop "${W}x$bar+$X+$Y" +repage "$WORK/bar-now.png"
    [ "$(compare -metric AE "$WORK/bar.png" "$WORK/bar-now.png" null: 2>&1)" != 0 ]
}
# answers_after BEATS: the paused game's clock runs on for BEATS beats of 300 ms, and
# then the game answers: the pointer moves onto the maximise button, and Qt, which
# paints the title bar in the game's own thread, shades it. A game that still ticked
# has had its ticks' turn meanwhile. The length is what is tested, how long a running
# game needs to move, not a wait for a state.
answers_after() {
    local first last
    sleep "$(awk -v ms=$(($1 * 300)) 'BEGIN {print ms / 1000}')"
    drawn || fail "the game window left the screen"
    convert "$WORK/screen.png" -crop "${W}x$bar+$X+$Y" +repage "$WORK/bar.png"
    read -r first last <<<"${drawn_buttons[1]}"
    home_pointer
    xdotool mousemove $((X + (first + last) / 2)) "$cy"
    wait_until 15 "the title bar to answer the pointer" bar_changed
}

expect_exit_code_0() { # WHAT
    ended_with "$GAME_PID" 0 || fail "after $1, the game $ENDED"
    GAME_PID=
    [ ! -s "$WORK/game.log" ] || fail "the game printed: $(cat "$WORK/game.log")"
}

start_game
cp "$WORK/screen.png" "$WORK/first.png"
echo "the game window's outer box: ${W}x$H+$X+$Y"
# The title bar: the field's frame, 12 pixels below the client area's top, lies that much
# lower than the window's top, and a line of dark glyphs stands in the middle of the bar:
# the caption, "Worm" until the first food. A column three quarters across meets neither
# the caption nor the buttons before the frame.
frame=$(convert "$WORK/first.png" -crop "2x$H+$((X + W * 3 / 4))+$Y" +repage -colorspace Gray \
    -threshold 50% -negate -format '%@' info:)
[[ "$frame" =~ ^[0-9]+x[0-9]+\+[0-9]+\+([0-9]+)$ ]] || fail "no field frame in the window ($WORK/first.png)"
bar=$((BASH_REMATCH[1] - 12))
[ "$bar" -ge 15 ] || fail "no title bar: the client area starts ${bar} pixels below the window's top"
# The bar shows the caption in grey until the compositor makes the window active, and
# the buttons too: the look waits for the dark caption.
caption() {
    local title
    title=$(convert "$1" -crop "200x$bar+$((X + W / 2 - 100))+$Y" +repage \
        -colorspace Gray -threshold 50% -negate -format '%@ %[fx:int(w*h*mean+0.5)]' info: 2>/dev/null)
    read -r glyphs dark <<<"$title"
    [ "${dark:-0}" -ge 40 ] && [ "${glyphs%%x*}" -ge 25 ]
}
active() { drawn && caption "$WORK/screen.png"; }
if ! wait_for 30 active; then
    caption "$WORK/first.png" || true
    fail "no caption in the title bar: $dark dark pixels in $glyphs ($WORK/first.png)"
fi
cp "$WORK/screen.png" "$WORK/first.png"
# The close box: the dark cross in the bar's right end.
close=$(convert "$WORK/first.png" -crop "30x$bar+$((X + W - 30))+$Y" +repage \
    -colorspace Gray -threshold 50% -negate -format '%@' info:)
[[ "$close" =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] ||
    fail "no close box in the title bar's right end ($WORK/first.png)"
X0=$X Y0=$Y
cx=$((X + W - 30 + BASH_REMATCH[3] + BASH_REMATCH[1] / 2))
cy=$((Y + BASH_REMATCH[4] + BASH_REMATCH[2] / 2))

# The buttons in the bar's right end, as runs of columns with dark glyphs, left first:
# "first last" each, counted from the window's left edge.
buttons() {
    convert "$1" -crop "77x$bar+$((X + W - 80))+$Y" +repage -colorspace Gray -threshold 50% \
        -negate -scale '77x1!' -threshold 1% txt:- |
        awk -F '[,:]' -v at=$((W - 80)) 'NR > 1 { dark = /#FFFFFF/
            if (dark && !run) { start = $1; run = 1 }
            if (!dark && run) { print at + start, at + $1 - 1; run = 0 } }
            END { if (run) print at + start, at + 76 }'
}
mapfile -t drawn_buttons < <(buttons "$WORK/first.png")
echo "$COMPOSITOR: Qt's title bar draws ${#drawn_buttons[@]} buttons at ${drawn_buttons[*]}"
# Qt 6.4 draws minimise, maximise and close whatever the window asks: each is pressed
# below, so a bar with fewer is a fault, not a case to pass over.
[ "${#drawn_buttons[@]}" -eq 3 ] ||
    fail "Qt's title bar draws ${#drawn_buttons[@]} buttons, not minimise, maximise and close ($WORK/first.png)"
# The maximise button: the game runs on at its size.
{
    read -r first last <<<"${drawn_buttons[1]}"
    echo "a click on the maximise button at $((X + (first + last) / 2)),$cy"
    home_pointer
    xdotool mousemove $((X + (first + last) / 2)) "$cy" click 1
    size_back() { drawn && [ "$W" -eq "${size%x*}" ] && [ "$H" -eq "${size#*x}" ]; }
    size=${W}x$H
    frames_drawn 2 "the maximise button"
    kill -0 "$GAME_PID" 2>/dev/null ||
        fail "the maximise button ended the game: $(cat "$WORK/game.log")"
    wait_until 15 "the window to be ${size} again after the maximise button" size_back
    cp "$WORK/screen.png" "$WORK/maximised.png"
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended after the maximise button"
    cx=$((cx + X - X0))
    cy=$((cy + Y - Y0))
    # The limits are back, whatever the compositor made of the request: a drag of the
    # bottom-right corner, where the title bar offers a resize, leaves the size alone.
    echo "a drag of the bottom-right corner after the maximise button"
    home_pointer
    xdotool mousemove $((X + W - 2)) $((Y + H - 2)) mousedown 1
    for _ in $(seq 15); do
        xdotool mousemove_relative -- 5 5
        # A drag at a hand's pace is what is tested.
        sleep 0.03
    done
    xdotool mouseup 1
    frames_drawn 2 "the drag"
    wait_until 15 "the window to be ${size} after a drag of its corner" size_back
    cp "$WORK/screen.png" "$WORK/dragged.png"
    cx=$((cx + X - X0)) cy=$((cy + Y - Y0)) X0=$X Y0=$Y
}

# Minimise: the compositor never reports it, but the request is the game's own, and it
# pauses on it; restored, it stays paused until a key.
{
    read -r first last <<<"${drawn_buttons[0]}"
    echo "a click on the minimise button at $((X + (first + last) / 2)),$cy"
    home_pointer
    xdotool mousemove $((X + (first + last) / 2)) "$cy" click 1
    wait_until 15 "the window to leave the screen" eval '! drawn'
    cp "$WORK/screen.png" "$WORK/minimised.png"
    kill -0 "$GAME_PID" 2>/dev/null || fail "the minimise button ended the game"
    # The compositor's window switcher brings it back.
    case "$COMPOSITOR" in
    mutter) switcher=alt ;;
    *) switcher=super ;;
    esac
    xdotool keydown "$switcher" key Tab keyup "$switcher"
    wait_until 15 "the window to be restored by the window switcher" drawn
    cp "$WORK/screen.png" "$WORK/restored.png"
    # Still: the field the same after four beats and an answer from the game.
    answers_after 4
    drawn || fail "the window left the screen again"
    field "$WORK/restored.png" "$WORK/before.png"
    field "$WORK/screen.png" "$WORK/after.png"
    unpointed "$WORK/before.png"
    unpointed "$WORK/after.png"
    still=$(compare -metric AE "$WORK/before.png" "$WORK/after.png" null: 2>&1) || true
    [ "$still" = 0 ] || fail "the game ran on after a minimise and restore ($still pixels moved)"
    xdotool key Right
    cp "$WORK/before.png" "$WORK/seen.png"
    wait_until 15 "the game to run again after a key" new_frame
    cx=$((cx + X - X0)) cy=$((cy + Y - Y0))
}

echo "a click on the close box at $cx,$cy"
home_pointer
xdotool mousemove "$cx" "$cy" click 1
expect_exit_code_0 "a click on its close box"

echo "a termination request from the session"
start_game
kill -TERM "$GAME_PID"
expect_exit_code_0 "SIGTERM"
echo "drawn natively under $COMPOSITOR with its title bar; the maximise button leaves it at its" \
    "size, the close box and SIGTERM end it with 0"
