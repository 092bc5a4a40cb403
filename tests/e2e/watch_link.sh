#!/usr/bin/env bash
# A run in a link, watched and steered in a real window: zem --watch takes
# the link zem --share made, its title says a run is watched; End shows the
# state zem-replay gives at the run's last pulse and says the run is over,
# Home goes back to its start, N on to where its game starts, each the
# state watching from the start gives there; Up and Down change the speed
# the title says.
set -uo pipefail
# shellcheck source=tests/e2e/xsession.sh
source "$(dirname "$0")/xsession.sh"
start_display

run=$work/game.zemrec
{
  echo "recording 1 zem $version"
  echo "scale 1"
  for _ in $(seq 10); do echo "rank 0 nobody"; done
  printf '%s\n' "3 key 32" "5 key left" "20 key up" "420 end"
} >"$run"
"$replay" "$run" >"$work/replay.jsonl" || fail "zem-replay refused the run"
link=$("$zem" --share "$run" --page-address http://127.0.0.1:8000/) || fail "zem --share refused the run"
log=$work/watch.jsonl

last_logged() {
  tail -n 1 "$log" 2>/dev/null
}
replayed() {
  sed -n "$1p" "$work/replay.jsonl"
}
at_pulse() {
  [[ $(last_logged) == "$(replayed "$1")" ]]
}
titled() {
  has_window "$main_title - $1"
}
# Whether the state log has the run's start after its last pulse: where a
# jump back to the start landed.
started_again() {
  sed -n '/^{"pulse":420,/,$p' "$log" | grep -q '^{"pulse":0,'
}

ZEM_STATE_LOG=$log start_zem --watch "$link"
poll 10 titled "watching [0-9]+/420 at 1x" || fail "the watch's title is '$(xdotool getwindowname "$main")'"
press Up
press Up
poll 10 titled "watching [0-9]+/420 at 4x" || fail "Up twice gave the title '$(xdotool getwindowname "$main")'"
press Down
poll 10 titled "watching [0-9]+/420 at 2x" || fail "Down gave the title '$(xdotool getwindowname "$main")'"
press End
poll 10 at_pulse 420 || fail "End shows $(last_logged | cut -c 1-120), not the replay's last state"
poll 10 titled "watched 420/420, the run is over" || fail "the ended watch's title is '$(xdotool getwindowname "$main")'"
# Home takes the ended watch back to its start, where it goes on at the
# speed it had: the state log has the start's pulse, and the title moves on
# from it at once, too soon to be seen there. Paused, Home stays at the start.
press Home
poll 10 started_again || fail "Home did not take the watch back to its start: $(last_logged | cut -c 1-120)"
poll 10 titled "watching [0-9]+/420 at 2x" || fail "Home gave the title '$(xdotool getwindowname "$main")'"
press p
poll 10 titled "watching [0-9]+/420 at 2x, paused" || fail "P gave the title '$(xdotool getwindowname "$main")'"
press Home
poll 10 titled "watching 0/420 at 2x, paused" || fail "Home in the paused watch gave the title '$(xdotool getwindowname "$main")'"
game_start=$(grep -n -m 1 '"state":1' "$work/replay.jsonl" | cut -d : -f 1)
press n
poll 10 at_pulse "$game_start" || fail "N shows $(last_logged | cut -c 1-120), not the replay's state at $game_start"
press Right
poll 10 at_pulse $((game_start + 1)) || fail "Right did not step the paused watch to pulse $((game_start + 1))"
press ctrl+q
wait_exit
pass
