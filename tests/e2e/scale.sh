#!/usr/bin/env bash
# The program at scale 2: a window twice the size, with every content pixel
# shown as two by two of the screen's. The playfield is the replay's picture
# with each pixel doubled; the text is drawn at the screen's resolution, so
# its edges cut through the two by two blocks where enlarged text would fill
# them whole; the About window keeps its place relative to the main window,
# scaled; a window made smaller shows its content at 1:1 and, made large
# again, sharp at 2 again; a click lands on the content pixel under it.
set -uo pipefail
# shellcheck source=tests/e2e/xsession.sh
source "$(dirname "$0")/xsession.sh"
export ZEM_SCALE=2
start_display

# The same start drawn headless: a key before pulse 1 starts the game.
reference 3 "1 key 120" "5 end"
ready_picture=$(reference_picture 3)

resize() {
  xdotool windowsize "$main" "$1" "$2"
  poll 5 sized "$1x$2" || fail "the window did not take the size $1x$2"
}

start_zem
sized 752x952 || fail "the window is $(window_size "$main"), not 752x952"
poll 5 title_shown || fail "the title texts are not shown"
# "ZEM" of the title and "1UP" of the frame.
text_sharp() {
  local band cut
  for band in "50 130 130 155" "5 0 60 22"; do
    cut=$(probe cut "$main" $band)
    ((cut >= 20)) || { echo "the text in ($band) is enlarged: $cut of its pixels have edges inside them" >&2; return 1; }
  done
}
text_sharp || fail "the text is not drawn at the screen's resolution"

resize 376 476
ZEM_SCALE=1 poll 5 title_shown || fail "the title is not shown at 1:1 in a window of 376x476"
resize 752 952
poll 5 text_sharp 2>/dev/null || fail "the text is not sharp again at 752x952"
poll 5 title_shown || fail "the title is not shown at 2 again"

# The top-right corner at (320, 10) of the content.
on_title 10 about_open xdotool mousemove --window "$main" 640 20 click 1 \
  || fail "no About window after a click at (640, 20)"
about=$(find_window "$about_title")
[[ $(window_size "$about") == 402x302 ]] || fail "the About window is $(window_size "$about"), not 402x302"
# Its place relative to the main window's, (175, 0) at 1:1, scaled.
main_place=$(window_place "$main")
about_place=$(window_place "$about")
[[ $((${about_place%,*} - ${main_place%,*})),$((${about_place#*,} - ${main_place#*,})) == 350,0 ]] \
  || fail "the About window is at $about_place, the main window at $main_place: not 350 to the right"
"$wmclose" "$about"
about_closed() {
  (($(count_windows "$about_title") == 0))
}
poll 5 about_closed || fail "the About window did not close"
xdotool windowfocus --sync "$main"

# The disc leaves its start cell when "READY !" goes, so the playfield is
# compared in the same picture that shows READY. The first stage reaches the
# screen in several parts, and a picture taken between two of them is
# taken again while READY shows.
ready_snapshot() {
  snapshot && in_snapshot ready_shown
}
ready_stage() {
  in_snapshot looks_like "$ready_picture" "${playfield_without_message[@]}"
}
ready_again() {
  ready_snapshot && ready_stage
}
on_title 5 ready_snapshot xdotool key x || fail "no yellow \"READY !\" after a key on the title"
ready_stage || poll 1 ready_again \
  || in_snapshot fail "the first stage is not the replay's doubled"

close_zem
pass
