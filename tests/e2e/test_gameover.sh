#!/usr/bin/env bash
# Game over: Left before the first tick turns the head back onto the body. The message
# box opens beside the game window, the crash in sight, and closing it ends the program
# cleanly.
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
e2e_init
[ -n "$(fc-list ':lang=ru')" ] || fail "no font with Cyrillic letters (fonts-dejavu-core)"
start_game_paused_at_start

log "Left on the first tick runs into the body"
xdotool key Left
box=$(XWIN_TIMEOUT=30 xwin await Worm "$WIN") ||
    fail "no message box titled \"Worm\" and transient for the game window appeared"
owner=$(xprop -id "$box" WM_TRANSIENT_FOR | grep -o '0x[0-9a-f]*')
[ $((owner)) -eq "$WIN" ] || fail "the message box is transient for $owner, not the game window $WIN"

expect_crash_in_sight "$box"

# The fatal tick moved the worm once: the tail's cell at x 20 is empty now.
game=$(painted_shot game-over)
colour=$(pixel "$game" 30 204)
[ "$colour" != "$BODY" ] || fail "the worm did not move on the fatal tick ($game)"

# The box shows its text: once painted (it maps black), a light face with a line of dark
# glyphs above the OK button, on a box wide enough for the message.
wait_until 15 "the message box to be painted" box_painted "$box"
width=$(convert "$WORK/box.png" -format '%w' info:)
[ "$width" -gt 100 ] || fail "the message box is only $width pixels wide ($WORK/box.png)"
read -r text dark < <(convert "$WORK/box.png" -gravity northwest -crop 100%x40%+0+0 +repage \
    -colorspace Gray -threshold 40% -format '%@ %[fx:int(w*h*(1-mean)+0.5)]\n' info: 2>/dev/null)
text_width=${text%%x*}
[ "$dark" -gt 50 ] && [ "$text_width" -gt 60 ] ||
    fail "no line of text in the message box: $dark dark pixels in $text ($WORK/box.png)"

log "Return closes the box and ends the program"
xdotool mousemove --window "$box" 10 10
xdotool windowfocus "$box"
xdotool key Return
expect_exit_code 0
