#!/usr/bin/env bash
# The scale keys in a real window on a desktop of 1280x1024, where 2 is the
# largest whole scale that fits: Ctrl with plus, = or keypad plus makes the
# window's pixels larger, up to 2; Ctrl with minus or keypad minus smaller,
# down to 1; Ctrl+0 takes the automatic 2 again. None of them reaches the
# game: the title stays. A game paused meanwhile shows the replay's playfield
# at either scale; the About window follows the scale, keeping its place
# relative to the main window. The scale chosen and full screen are kept in a settings
# file for the next start; ZEM_SCALE overrides it, with one line on standard
# error when its value cannot be used, and a damaged file is ignored with one.
# A scale key or full screen writes only its own line over what the file
# says now, so that another program's change meanwhile stays.
set -uo pipefail
# shellcheck source=tests/e2e/xsession.sh
source "$(dirname "$0")/xsession.sh"
start_display

settings_file=$settings_folder/Nolv/zem.conf
reference 3 "1 key 120" "5 end"
ready_picture=$(reference_picture 3)

# Presses the keys and waits for the window to take the size, at the scale.
scale_to() {
  local size=$1 scale=$2; shift 2
  press "$@"
  poll 5 sized "$size" || fail "after $* the window is $(window_size "$main"), not $size"
  ZEM_SCALE=$scale poll 5 "$check" || fail "after $* the window does not show $check at scale $scale"
}
kept() {
  [[ $(cat "$settings_file" 2>/dev/null) == "$1" ]]
}
said() {
  [[ $(wc -l <"$errors") -eq 1 ]] && grep -q "$1" "$errors"
}
# The frame's labels drawn at the scale, and no game started: a scale key
# that reached the game would have started one on the title, or closed the
# ranking and shown the title's texts in its place.
label_cyan=DEFFFF
untouched() {
  seen 5 0 60 22 $label_cyan 20 && unseen "${playfield[@]}" $wall_blue
}
# The title comes first, then the ranking, which a key only closes.
start_game() {
  for _ in 1 2 3; do
    press x
    poll 2 ready_shown && return 0
  done
  return 1
}
playfield_is_the_replays() {
  looks_like "$ready_picture" "${playfield_without_message[@]}"
}

start_zem
sized 376x476 || fail "the window is $(window_size "$main") at ZEM_SCALE=1"
poll 5 title_shown || fail "the title texts are not shown"
check=untouched
scale_to 752x952 2 ctrl+plus
scale_to 752x952 2 ctrl+equal
sleep 0.5
sized 752x952 || fail "Ctrl+= made the window larger than fits"
poll 5 kept $'scale 2\nfullscreen no\nrecord yes' || fail "the settings file does not keep scale 2"
scale_to 376x476 1 ctrl+minus
scale_to 376x476 1 ctrl+KP_Subtract
scale_to 752x952 2 ctrl+0
poll 5 kept $'scale auto\nfullscreen no\nrecord yes' || fail "the settings file does not keep the automatic scale after Ctrl+0"
scale_to 376x476 1 ctrl+minus
scale_to 752x952 2 ctrl+KP_Add

ZEM_SCALE=2 start_game || fail "no \"READY !\" after a key on the title"
press p
ZEM_SCALE=2 poll 5 playfield_is_the_replays || fail "the playfield at scale 2 is not the replay's"
check=playfield_is_the_replays
scale_to 376x476 1 ctrl+minus
scale_to 752x952 2 ctrl+plus
close_zem
kept $'scale 2\nfullscreen no\nrecord yes' || fail "the settings file does not keep scale 2 at the end"

# The next start takes the kept scale; ZEM_SCALE comes before it.
start_with unset
poll 5 sized 752x952 || fail "the kept scale 2 was not taken: the window is $(window_size "$main")"
close_zem
printf 'scale 1\nfullscreen no\n' >"$settings_file"
start_with unset
poll 5 sized 376x476 || fail "the kept scale 1 was not taken: the window is $(window_size "$main")"
[[ ! -s $errors ]] || fail "a sound settings file gave: $(cat "$errors")"
close_zem

for value in 9 2.5; do
  start_with "$value"
  poll 5 sized 376x476 || fail "ZEM_SCALE=$value did not leave the kept scale 1: the window is $(window_size "$main")"
  said "ZEM_SCALE=$value.*using 1" || fail "ZEM_SCALE=$value gave: $(cat "$errors")"
  close_zem
done
rm "$settings_file"
start_with 3
poll 5 sized 752x952 || fail "ZEM_SCALE=3 did not give the largest that fits: the window is $(window_size "$main")"
said "ZEM_SCALE=3.*using 2" || fail "ZEM_SCALE=3 gave: $(cat "$errors")"
close_zem

printf 'scale 1\nfullscreen maybe\n' >"$settings_file"
start_with unset
poll 5 sized 752x952 || fail "a damaged settings file did not give the automatic scale: the window is $(window_size "$main")"
said "damaged" || fail "a damaged settings file gave: $(cat "$errors")"
close_zem

# F11 and Alt+Enter in the About window switch the main one, and full
# screen is kept for the next start. With no window manager to fill the
# screen, the settings file tells what the program did.
start_with unset
ZEM_SCALE=2 on_title 10 about_open xdotool mousemove --window "$main" 640 20 click 1 \
  || fail "no About window after a click in the corner"
about=$(find_window "$about_title")
xdotool windowfocus --sync "$about"
# Its place relative to the main window's, (175, 0) at 1:1, scaled, with
# the scale keys too.
about_at() {
  local size=$1 offset=$2 place main_place
  [[ $(window_size "$about") == "$size" ]] || return 1
  place=$(window_place "$about")
  main_place=$(window_place "$main")
  [[ $((${place%,*} - ${main_place%,*})),$((${place#*,} - ${main_place#*,})) == "$offset,0" ]]
}
poll 5 about_at 402x302 350 || fail "the About window is $(window_size "$about") at $(window_place "$about"), not 402x302 at 350 right of the main window"
check=untouched
scale_to 376x476 1 ctrl+minus
poll 5 about_at 201x151 175 || fail "at scale 1 the About window is $(window_size "$about") at $(window_place "$about")"
scale_to 752x952 2 ctrl+0
poll 5 about_at 402x302 350 || fail "at scale 2 again the About window is $(window_size "$about") at $(window_place "$about")"
press F11
poll 5 kept $'scale auto\nfullscreen yes\nrecord yes' || fail "F11 in the About window did not fill the screen with the main window"
[[ $(window_size "$about") == 402x302 ]] || fail "the About window is $(window_size "$about"), not 402x302"
press alt+Return
poll 5 kept $'scale auto\nfullscreen no\nrecord yes' || fail "Alt+Enter in the About window did not bring the main window back"
press F11
poll 5 kept $'scale auto\nfullscreen yes\nrecord yes' || fail "F11 did not fill the screen again"
close_zem
# Opened full screen, the first F11 brings the window back.
start_with unset
press F11
poll 5 kept $'scale auto\nfullscreen no\nrecord yes' || fail "the main window did not open full screen again"
close_zem

# A line another program changes while zem runs stays as it wrote it: a
# scale key writes only the scale's line over what the file says now.
start_zem --no-record
check=untouched
scale_to 376x476 1 ctrl+minus
poll 5 kept $'scale 1\nfullscreen no\nrecord yes' || fail "the settings file does not keep scale 1"
printf 'scale auto\nfullscreen no\nrecord no\n' >"$settings_file.new"
mv "$settings_file.new" "$settings_file"
scale_to 752x952 2 ctrl+plus
poll 5 kept $'scale 2\nfullscreen no\nrecord no' \
  || fail "after another program wrote \"record no\", Ctrl+plus left the settings file as: $(cat "$settings_file")"
close_zem
pass
