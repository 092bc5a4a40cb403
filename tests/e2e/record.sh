#!/usr/bin/env bash
# Every run can be played again. A game played in a real window, with keys
# at irregular pulses, a pause, another window moved over the ranking panel
# while a name is typed and the scale changed twice there, and a second game
# whose monsters roam by the same random numbers, is recorded as the last
# run. zem-replay of the recording prints, for every pulse, the state the
# real run logged; zem --watch of it logs the same states while the player's
# keys do nothing to it, shows the replay's playfield where it is paused and
# the replay's last picture where it ends, its title saying so, and leaves the ranking file and
# the last run's recording alone. The first game's run, kept with its entry,
# is that game's own: zem-replay plays it to the real run's states from the
# game's start, and watched with --watch-rank 1 it ends, no later than its
# game did, with the score the ranking shows.
set -uo pipefail
# shellcheck source=tests/e2e/xsession.sh
source "$(dirname "$0")/xsession.sh"
start_display

recording=$XDG_STATE_HOME/zem/last.zemrec
real_log=$work/real.jsonl
watch_log=$work/watch.jsonl
# A ranking every score enters, so the game ends in the name entry.
mkdir -p "$settings_folder/Nolv"
{ echo '!zem ver.0.02  <Nolv-lodrevi>'; for _ in $(seq 10); do echo "0 nobody"; done; } >"$settings_folder/Nolv/zem.dat"

pause_cyan=DEFFFF
paused_shown() {
  seen "${message_band[@]}" $pause_cyan 50
}
paused_gone() {
  unseen "${message_band[@]}" $pause_cyan
}

# The pulses a log has so far, and its last state.
pulses() {
  local count
  count=$(wc -l <"$1" 2>/dev/null) || count=0
  echo "$count"
}
last_state() {
  tail -n 1 "$1" 2>/dev/null
}
reached() {
  (($(pulses "$1") >= $2))
}
wait_pulse() {
  poll 120 reached "$1" "$2" || fail "the run did not reach pulse $2 (at $(pulses "$1"))"
}
in_state() {
  last_state "$1" | grep -q "$2"
}
wait_state() {
  poll "$3" in_state "$1" "$2" || fail "the run never came to $2: $(last_state "$1" | cut -c 1-200)"
}
# Ctrl+plus and Ctrl+minus: the window's content drawn again at 2 and at 1.
rescale() {
  xdotool key ctrl+plus
  poll 10 sized 752x952 || fail "Ctrl+plus did not make the window 752x952"
  xdotool key ctrl+minus
  poll 10 sized 376x476 || fail "Ctrl+minus did not make the window 376x476"
}

# Starts the program with its states logged, waiting for its window.
start_logged() {
  local log=$1; shift
  ZEM_STATE_LOG=$log "$zem" "$@" &
  zem_pid=$!
  wait_window "$any_main_title" main
  xdotool windowfocus --sync "$main"
}

# Another program's window over the ranking panel, and away again.
cover_panel() {
  XDG_STATE_HOME=$work/other "$zem" &
  local other_pid=$! other=
  local origin
  other_window() {
    xdotool search --onlyvisible --name "^$main_title\$" 2>/dev/null | grep -vx "$main" | head -n 1
  }
  other_open() {
    [[ -n $(other_window) ]]
  }
  poll 40 other_open || fail "the other window did not open"
  other=$(other_window)
  origin=$(xdotool getwindowgeometry "$main" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')
  set -- $origin
  xdotool windowmove --sync "$other" $(($1 + 60)) $(($2 + 90))
  xdotool windowmove --sync "$other" 800 500
  kill "$other_pid"
  wait "$other_pid" 2>/dev/null
  xdotool windowfocus --sync "$main"
}

# The real run: the last run's recording.
start_logged "$real_log"
poll 20 title_shown || fail "the title texts are not shown"
wait_pulse "$real_log" 7
xdotool key space
wait_state "$real_log" '"state":1' 20
at=$(pulses "$real_log")
for step in "13 Left" "29 Up" "7 x" "18 Right" "33 Down" "11 Left" "23 Up"; do
  set -- $step
  at=$((at + $1))
  wait_pulse "$real_log" "$at"
  xdotool key "$2"
done
xdotool key p
poll 20 paused_shown || fail "P did not pause the game"
paused_at=$(pulses "$real_log")
sleep 1
(($(pulses "$real_log") == paused_at)) || fail "pulses ran while the game was paused"
xdotool key p
poll 20 paused_gone || fail "P did not resume the game"
wait_state "$real_log" '"typing":1' 300
cover_panel
rescale
xdotool type Rec
xdotool key Return
wait_state "$real_log" '"state":0,"nextstate":-1' 60
xdotool key space
wait_state "$real_log" '"state":1' 20
wait_pulse "$real_log" $(($(pulses "$real_log") + 150))
xdotool key ctrl+q
wait_exit
[[ $exit_status -eq 1 ]] || fail "Ctrl+Q ended the run with status $exit_status, not 1"

# What the recording holds.
[[ -s $recording ]] || fail "the run was not recorded in $recording"
last_pulse=$(pulses "$real_log")
[[ $(tail -n 1 "$recording") == "$last_pulse end" ]] || fail "the recording ends with '$(tail -n 1 "$recording")', not '$last_pulse end'"
(($(grep -c ' expose$' "$recording") >= 2)) || fail "the redraws at the other scales were not recorded"
! grep -Eq ' key (p|P|escape|pause)$' "$recording" || fail "a pause key was recorded"
grep -q '^rank 0 nobody$' "$recording" || fail "the ranking read at start is not in the header"
cp "$recording" "$work/recorded"
cp "$settings_folder/Nolv/zem.dat" "$work/ranking"

# zem-replay: the real run's state at every pulse.
"$replay" "$recording" >"$work/replay.jsonl" || fail "zem-replay refused the recording"
if ! cmp -s "$work/replay.jsonl" "$real_log"; then
  diff "$work/replay.jsonl" "$real_log" | head -n 4 | cut -c 1-300 >&2
  fail "zem-replay of the recording is not the real run"
fi

# zem --watch: the same run, whatever the player presses.
# A pulse of the first game well before its end.
gameover_at=$(grep -n -m 1 '"state":2' "$real_log" | cut -d : -f 1)
sample=$((paused_at + (gameover_at - paused_at) / 3))
start_logged "$watch_log" --watch "$recording"
wait_pulse "$watch_log" "$sample"
in_state "$watch_log" '"state":1' || fail "the watched run is not playing at pulse $sample"
xdotool key Left x
xdotool mousemove --window "$main" 200 200 click 1
xdotool key p
poll 20 paused_shown || fail "P did not pause the watched run"
sample=$(pulses "$watch_log")
poll 10 has_window "$main_title - watching $sample/$last_pulse at 1x, paused" \
  || fail "the paused watch's title is '$(xdotool getwindowname "$main")'"
reference "$sample" "$(cat "$recording")"
poll 20 looks_like "$(reference_picture "$sample")" "${playfield_without_message[@]}" \
  || fail "the watched run paused at pulse $sample does not show the replay's playfield"
xdotool key p
poll 20 paused_gone || fail "P did not resume the watched run"
wait_state "$watch_log" '"typing":1' 300
rescale
wait_pulse "$watch_log" "$last_pulse"
reference "$last_pulse" "$(cat "$recording")"
poll 20 looks_like "$(reference_picture "$last_pulse")" 0 0 375 475 \
  || fail "the watched run does not end on the replay's last picture"
poll 10 has_window "$main_title - watched $last_pulse/$last_pulse, the run is over" \
  || fail "the ended watch's title is '$(xdotool getwindowname "$main")'"
if ! cmp -s "$watch_log" "$real_log"; then
  diff "$watch_log" "$real_log" | head -n 4 | cut -c 1-300 >&2
  fail "the watched run is not the real run"
fi
xdotool key ctrl+q
wait_exit
cmp -s "$recording" "$work/recorded" || fail "watching a run replaced the last run's recording"
cmp -s "$settings_folder/Nolv/zem.dat" "$work/ranking" || fail "watching a run wrote the ranking file"

ranked=("$settings_folder"/Nolv/runs/*.zemrec)
((${#ranked[@]} == 1)) && [[ -f ${ranked[0]} ]] || fail "the ranking's runs are not one: ${ranked[*]}"
ranked_score=$(sed -n 2p "$settings_folder/Nolv/zem.dat" | cut -d ' ' -f 1)
ranked_end=$(tail -n 1 "${ranked[0]}" | cut -d ' ' -f 1)
# The kept run is the game's own: zem-replay plays it to the real run's
# states from the pulse the game started, counted from 1 again.
game_start=$(grep -n -m 1 '"state":1' "$real_log" | cut -d : -f 1)
((ranked_end <= last_pulse - game_start + 1)) \
  || fail "the kept run lasts $ranked_end pulses, more than its game's $((last_pulse - game_start + 1))"
"$replay" "${ranked[0]}" >"$work/kept.jsonl" || fail "zem-replay refused the kept run"
sed -n "$game_start,$((game_start + ranked_end - 1))p" "$real_log" \
  | awk '{ sub(/^\{"pulse":[0-9]+/, "{\"pulse\":" (NR)); print }' >"$work/game.jsonl"
if ! cmp -s "$work/kept.jsonl" "$work/game.jsonl"; then
  diff "$work/kept.jsonl" "$work/game.jsonl" | head -n 4 | cut -c 1-300 >&2
  fail "zem-replay of the kept run is not the real run's game"
fi
rank_log=$work/rank.jsonl
start_logged "$rank_log" --watch-rank 1
wait_pulse "$rank_log" "$ranked_end"
last_state "$rank_log" | grep -q "\"score\":$ranked_score," \
  || fail "the run of the first entry ends with $(last_state "$rank_log" | grep -o '"score":[0-9]*'), not $ranked_score"
xdotool key ctrl+q
wait_exit
pass
