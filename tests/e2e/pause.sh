#!/usr/bin/env bash
# Pausing a game in a real window: P, Escape and the Pause key pause it and
# resume it; while paused "PAUSED" stands in the message's place, drawn
# again at another scale or exposed too, the playfield stands still, and
# neither a cursor key nor a click resumes it.
# The window losing the keyboard focus, or being minimised, pauses it too;
# getting the focus back does not resume it.
set -uo pipefail
# shellcheck source=tests/e2e/xsession.sh
source "$(dirname "$0")/xsession.sh"
start_display

pause_cyan=DEFFFF
paused_shown() {
  seen "${message_band[@]}" $pause_cyan 50
}
paused_gone() {
  unseen "${message_band[@]}" $pause_cyan
}
still=$work/still.png
# The playfield does not change for a second and a half.
stands_still() {
  "$xprobe" save "$main" "$still" || return 1
  sleep 1.5
  looks_like "$still" "${playfield[@]}"
}
moves() {
  "$xprobe" save "$main" "$still" || return 1
  sleep 0.5
  ! looks_like "$still" "${playfield[@]}"
}

# Pauses with the key, checks the pause, and resumes with it.
pause_with() {
  local key=$1
  press "$key"
  poll 3 paused_shown || fail "the key $key did not pause the game"
  stands_still || fail "the game went on while paused by $key"
  press Left
  xdotool mousemove --window "$main" 200 300 click 1
  sleep 0.3
  paused_shown && stands_still || fail "a cursor key or a click resumed the game paused by $key"
  press "$key"
  poll 3 paused_gone || fail "the key $key did not resume the game"
  poll 3 moves || fail "the game did not go on after the key $key"
}

# Something else takes the pause away: the window is then given the focus back.
paused_by() {
  local what=$1
  poll 3 paused_shown || fail "$what did not pause the game"
  xdotool windowfocus --sync "$main"
  sleep 0.3
  stands_still || fail "the game went on after $what"
  press p
  poll 3 paused_gone || fail "P did not resume the game paused by $what"
}

start_zem
poll 5 title_shown || fail "the title texts are not shown"
press space
poll 5 ready_shown || fail "a key on the title did not start a game"
poll 5 ready_gone || fail "\"READY !\" did not disappear"
for key in p P Escape Pause; do
  pause_with "$key"
done

# Drawn again at another scale, or exposed, a paused game still says so.
press p
poll 3 paused_shown || fail "P did not pause the game"
press ctrl+plus
poll 5 sized 752x952 || fail "Ctrl+plus left the window $(window_size "$main")"
ZEM_SCALE=2 poll 5 paused_shown || fail "the paused game drawn again at scale 2 does not show \"PAUSED\""
press ctrl+minus
poll 5 sized 376x476 || fail "Ctrl+minus left the window $(window_size "$main")"
poll 5 paused_shown || fail "the paused game drawn again at scale 1 does not show \"PAUSED\""
# Hidden and shown again, the window is exposed.
xdotool windowunmap --sync "$main" windowmap --sync "$main"
xdotool windowfocus --sync "$main"
poll 5 paused_shown || fail "the paused game exposed again does not show \"PAUSED\""
stands_still || fail "the game went on while paused across the scale keys"
press p
poll 3 paused_gone || fail "P did not resume the game paused across the scale keys"

# The About window takes the keyboard focus from the main window.
xdotool mousemove --window "$main" 320 10 click 1
wait_window "$about_title" about
xdotool windowfocus --sync "$about"
paused_by "the focus going to the About window"
"$wmclose" "$about"

# A window manager minimising the window marks it hidden.
xprop -id "$main" -f _NET_WM_STATE 32a -set _NET_WM_STATE _NET_WM_STATE_HIDDEN
paused_by "minimising the window"
close_zem
pass
