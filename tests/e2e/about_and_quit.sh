#!/usr/bin/env bash
# The real program in a real window: it opens with its title and size, a
# click on the top-right corner opens the About window (and only one), and
# closing the main window while the About window is open ends the program
# with status 1.
set -uo pipefail
zem=$1
wmclose=$2
source "$(dirname "$0")/xsession.sh"
start_display

ZEM_SCALE=1 "$zem" &
zem_pid=$!
main=$(wait_window "zem ver\\.0\\.021")
geometry=$(xdotool getwindowgeometry "$main" | sed -n 's/.*Geometry: //p')
[[ $geometry == 376x476 ]] || fail "main window is $geometry, not 376x476"

xdotool mousemove --window "$main" 320 10 click 1
wait_window "about \\(zem\\)" >/dev/null
xdotool mousemove --window "$main" 320 10 click 1
sleep 0.5
[[ $(count_windows "about \\(zem\\)") -eq 1 ]] || fail "a second About window opened"

about=$(wait_window "about \\(zem\\)")
"$wmclose" "$about"
for _ in $(seq 50); do [[ $(count_windows "about \\(zem\\)") -eq 0 ]] && break; sleep 0.1; done
[[ $(count_windows "about \\(zem\\)") -eq 0 ]] || fail "the About window did not close"
xdotool mousemove --window "$main" 320 10 click 1
wait_window "about \\(zem\\)" >/dev/null

"$wmclose" "$main"
wait_exit
[[ $exit_status -eq 1 ]] || fail "exit status $exit_status, not 1"
echo "PASS"
