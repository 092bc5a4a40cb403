#!/usr/bin/env bash
# The real program in a real window: it opens with its title and size; a
# click in the top-right corner (x above 300, y below 50) opens the About
# window, pale green with its black lines, and only one, in any state, and
# never starts a game; F1 asks for it as the corner does, and Escape, Enter
# and Space close it; a click just outside the corner starts one; closing
# the main window while the About window is open ends the program with
# status 1.
set -uo pipefail
# shellcheck source=tests/e2e/xsession.sh
source "$(dirname "$0")/xsession.sh"
start_display

about_closed() {
  (($(count_windows "$about_title") == 0))
}
# Pale green to its edges, and black in the band of each of its five lines:
# the name and version, the date, the three credit lines.
about_drawn() {
  local window=$1 band
  [[ $(colour_box "$window" 0 0 200 150 DEFFDE) == *" 0 0 200 150" ]] || return 1
  for band in "12 34" "46 64" "86 104" "106 124" "126 145"; do
    set -- $band
    (($(colour_count "$window" 0 "$1" 200 "$2" 000000) > 0)) || return 1
  done
  [[ $(colour_box "$window" 0 12 200 34 000000) =~ ^[0-9]+\ 3[0-9]\  ]] || return 1
  [[ $(colour_box "$window" 0 46 200 64 000000) =~ ^[0-9]+\ 1[0-9][0-9]\  ]]
}

start_zem
geometry=$(xdotool getwindowgeometry "$main" | sed -n 's/.*Geometry: //p')
[[ $geometry == 376x476 ]] || fail "main window is $geometry, not 376x476"
poll 5 title_shown || fail "the title texts are not shown"

on_title 10 about_open xdotool mousemove --window "$main" 301 49 click 1 \
  || fail "no About window after a click at (301, 49)"
about=$(find_window "$about_title")
geometry=$(xdotool getwindowgeometry "$about" | sed -n 's/.*Geometry: //p')
[[ $geometry == 201x151 ]] || fail "the About window is $geometry, not 201x151"
poll 5 about_drawn "$about" || fail "the About window is not drawn as it should be"
sleep 1
unseen "${playfield[@]}" $wall_blue || fail "the click that opened the About window started a game"

# The About window opens over the main window's corner: moved aside, the
# next click reaches the corner, and still no second window opens.
xdotool windowmove --sync "$about" 600 25
xdotool mousemove --window "$main" 320 10 click 1
sleep 0.5
[[ $(count_windows "$about_title") -eq 1 ]] || fail "a second About window opened"

"$wmclose" "$about"
poll 5 about_closed || fail "the About window did not close"
on_title 5 ready_shown xdotool mousemove --window "$main" 300 20 click 1 \
  || fail "a click at (300, 20) did not start a game"
about_closed || fail "a click at (300, 20) opened the About window"

# During play the corner opens a new About window, and the game goes on.
xdotool mousemove --window "$main" 301 49 click 1
wait_window "$about_title" about
poll 5 ready_gone || fail "the game stopped while the About window is open"

# Escape, Enter and Space close it as its close box does; F1 in the main
# window opens it again, and a second F1 no second one. The key goes to the
# focus, as a keyboard's does: named for the About window, its release would
# be sent to a window that its press has closed.
for key in Escape Return space; do
  xdotool windowfocus --sync "$about"
  xdotool key "$key"
  poll 5 about_closed || fail "$key did not close the About window"
  xdotool windowfocus --sync "$main" key F1
  wait_window "$about_title" about
  xdotool windowfocus --sync "$main" key F1
  sleep 0.5
  (($(count_windows "$about_title") == 1)) || fail "F1 gave $(count_windows "$about_title") About windows, not 1"
done

close_zem
pass
