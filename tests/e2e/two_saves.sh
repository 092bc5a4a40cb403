#!/usr/bin/env bash
# Two programs open at once on the same settings folder, each in its own
# window: the first ends a game in the ranking and saves a name, then the
# second, which read the ranking before that, ends one too and saves its
# own. The file then holds both names, each once, and ten entries.
set -uo pipefail
# shellcheck source=tests/e2e/xsession.sh
source "$(dirname "$0")/xsession.sh"
start_display

header='!zem ver.0.02  <Nolv-lodrevi>'
mkdir -p "$settings_folder/Nolv"
ranking_file=$settings_folder/Nolv/zem.dat
# Low scores, so that the 50 points of a game left to itself make the ranking.
printf '%s\n' "$header" "100 a" "90 b" "80 c" "70 d" "60 e" "40 f" "30 g" "20 h" "10 i" "5 j" >"$ranking_file"

main_title="$main_title"
second_pid=
trap '[[ -n $second_pid ]] && kill "$second_pid" 2>/dev/null; cleanup' EXIT

two_windows() {
  (($(count_windows "$main_title") == 2))
}
# A red row in the panel's rank column: the new entry waits for its name.
entry_asked() {
  panel_shown && seen 52 116 88 418 $gameover_red 10
}
saved() {
  grep -qx "50 $1 *" "$ranking_file"
}
# Between games the title and the ranking take turns, and a key on the
# ranking only closes it: the next one starts the game.
start_game() {
  for _ in 1 2 3; do
    xdotool key space
    poll 2 ready_shown && return 0
  done
  return 1
}
# Plays a game in the window to its end and types the name.
play_and_name() {
  local name=$1
  xdotool windowfocus --sync "$main"
  start_game || fail "a key on the title did not start the game of $name"
  poll 90 entry_asked || fail "the game of $name did not end in the ranking"
  xdotool type "$name"
  xdotool key Return
  poll 5 saved "$name" || fail "the name $name was not saved: $(cat "$ranking_file")"
}

start_zem
first=$main
first_pid=$zem_pid
"$zem" &
second_pid=$!
poll 10 two_windows || fail "the second program's window did not open"
second=$(xdotool search --onlyvisible --name "^$main_title\$" | grep -vx "$first" | head -n 1)
# The second opens a little below the first; side by side, each shows all its pixels.
xdotool windowmove --sync "$second" 600 25

play_and_name Ann
main=$second
play_and_name Bob

[[ $(grep -c "^50 Ann *$" "$ranking_file") -eq 1 && $(grep -c "^50 Bob *$" "$ranking_file") -eq 1 ]] \
  || fail "the file does not hold each name once: $(cat "$ranking_file")"
[[ $(wc -l <"$ranking_file") -eq 11 && $(head -n 1 "$ranking_file") == "$header" ]] \
  || fail "the file is not a header and ten entries: $(cat "$ranking_file")"

zem_pid=$second_pid
second_pid=
close_zem
main=$first
zem_pid=$first_pid
close_zem
pass
