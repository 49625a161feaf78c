#!/usr/bin/env bash
# Start-up: the window opens titled "Worm" with the field frame and the worm at its start,
# offers no maximise, takes its own size back from a size forced on it, and Esc closes it, ending the program cleanly.
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
e2e_init
start_game_paused_at_start

title=$(xdotool getwindowname "$WIN")
[ "$title" = Worm ] || fail "the window is titled \"$title\", expected \"Worm\""

# No window manager runs, so the window is all client area: 9114 by 6750 twips.
read -r width height < <(xwininfo -id "$WIN" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}')
[ "$height" -eq 450 ] && [ "$width" -ge 607 ] && [ "$width" -le 608 ] ||
    fail "the window is ${width}x$height, expected 608x450"

file=$(shot startup)
# Corners and edges of the frame's 1-pixel outline, which spans x 0 to 599 and y 12 to 375.
for point in 0,12 599,12 0,375 599,375 300,12 300,375; do
    expect_pixel "$file" "${point%,*}" "${point#*,}" "$BLACK" "field frame"
done
# The worm at its start: head in the cell at x 200, body back to the tail at x 20.
expect_pixel "$file" 210 204 "$HEAD" "head"
for x in 190 110 30; do
    expect_pixel "$file" "$x" 204 "$BODY" "body"
done
for x in 10 230; do
    colour=$(pixel "$file" "$x" 204)
    [ "$colour" != "$HEAD" ] && [ "$colour" != "$BODY" ] ||
        fail "a segment at ($x,204) beyond the start worm's ends ($file)"
done
# The export button is hidden once start-up ends: its place shows the background.
[ "$(pixel "$file" 48 396)" = "$(pixel "$file" 300 430)" ] ||
    fail "the export button still shows after start-up ($file)"

# Sizing border, minimise and close, but no maximise. The Motif hints name the allowed
# functions and decorations, or with their ALL bit set the ones taken away.
read -r flags functions decorations < <(xprop -id "$WIN" -notype _MOTIF_WM_HINTS |
    sed -n 's/^_MOTIF_WM_HINTS = //p' | tr -d ',' | awk '{print $1, $2, $3}')
[ -n "${decorations:-}" ] || fail "the window has no _MOTIF_WM_HINTS"
offers() { # offers MASK BIT: whether a Motif mask allows BIT
    if (($1 & 1)); then ((!($1 & $2))); else (($1 & $2)); fi
}
((flags & 1)) && ((flags & 2)) || fail "_MOTIF_WM_HINTS flags $flags set no functions or decorations"
for bit in 0x02:resize 0x08:minimise 0x20:close; do
    offers "$functions" "${bit%%:*}" || fail "the window offers no ${bit#*:} (functions $functions)"
done
offers "$functions" 0x10 && fail "the window offers maximise (functions $functions)"
offers "$decorations" 0x40 && fail "the window shows a maximise button (decorations $decorations)"
offers "$decorations" 0x20 || fail "the window shows no minimise button (decorations $decorations)"

log "a size forced by another client goes back to the window's own"
read -r _ _ width height < <(client_geometry "$WIN")
xdotool windowsize "$WIN" 500 380
own_size() { [ "$(client_geometry "$WIN" | cut -d ' ' -f 3-)" = "$width $height" ]; }
wait_until 15 "the window to return to ${width}x$height" own_size
focus_game

log "Esc closes the window"
xdotool key Escape
expect_exit_code 0
