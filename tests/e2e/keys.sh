#!/usr/bin/env bash
# The keyboard the way people use it: the cursor keys, and the keypad with
# Num Lock on (it types the digits 8, 2, 4, 6) and off (it sends the cursor
# moves printed under them), steer the disc; an accented letter, which
# arrives as two bytes, starts a game from the title like any key but does
# not steer, nor stop the disc.
set -uo pipefail
# shellcheck source=tests/e2e/xsession.sh
source "$(dirname "$0")/xsession.sh"
start_display

# The disc is the only yellow in the playfield once "READY !" has gone. Its
# place is counted in steps of 8 pixels, the disc's stride, from the middle
# of the box around its pixels; the mouth moves that middle by less than half
# a step. The start place (154, 282) is step (20, 36).
disc_x=0
disc_y=0
locate_disc() {
  local count left top right bottom
  read -r count left top right bottom < <(colour_box "$main" "${playfield[@]}" $ready_yellow)
  ((count > 100)) || return 1
  disc_x=$(((left + right) / 2 / 8 - 3))
  disc_y=$(((top + bottom) / 2 / 8 - 3))
}
locate_disc_or_fail() {
  poll 2 locate_disc || fail "the disc is not on the playfield"
}

# The disc has gone at least two steps from (x, y) in the direction.
moved() {
  local direction=$1 x=$2 y=$3
  locate_disc || return 1
  case $direction in
  up) ((disc_y <= y - 2)) ;;
  down) ((disc_y >= y + 2)) ;;
  left) ((disc_x <= x - 2)) ;;
  right) ((disc_x >= x + 2)) ;;
  esac
}

# Presses the key and waits for the disc to go that way.
steer() {
  local key=$1 direction=$2
  locate_disc_or_fail
  local x=$disc_x y=$disc_y
  press "$key"
  poll 3 moved "$direction" "$x" "$y" || fail "after the key $key the disc did not go $direction"
}

# One game per way of steering: the first steer goes right, which no disc
# does by itself; then left, up (at the first corridor that opens upwards)
# and down. A fresh program each time, so that no monster is out yet.
play() {
  local start=$1 right=$2 left=$3 up=$4 down=$5
  start_zem
  poll 5 title_shown || fail "the title texts are not shown"
  press "$start"
  poll 5 ready_shown || fail "the key $start did not start a game"
  press "$right"
  poll 5 ready_gone || fail "\"READY !\" did not disappear"
  poll 3 moved right 20 36 || fail "after the key $right the disc did not go right"
  if [[ $start == eacute ]]; then
    steer eacute right
  fi
  steer "$left" left
  steer "$up" up
  steer "$down" down
  close_zem
}

play eacute Right Left Up Down
set_numlock on
play space KP_6 KP_4 KP_8 KP_2
set_numlock off
play space KP_6 KP_4 KP_8 KP_2
pass
