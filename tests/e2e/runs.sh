#!/usr/bin/env bash
# Every start keeps its own run. Two programs started at once, the second's
# window below and to the right of the first's, play different games; each
# leaves a complete run of its own in the runs folder, which zem-replay plays
# to the states that program logged, and last.zemrec names the one that
# ended last. --no-record, and "record no" in the settings file, leave no run.
set -uo pipefail
# shellcheck source=tests/e2e/xsession.sh
source "$(dirname "$0")/xsession.sh"
start_display

runs=$XDG_STATE_HOME/zem/runs
second_pid=
trap '[[ -n $second_pid ]] && kill "$second_pid" 2>/dev/null; cleanup' EXIT

two_windows() {
  (($(count_windows "$main_title") == 2))
}
pulses() {
  wc -l <"$1" 2>/dev/null || echo 0
}
reached() {
  (($(pulses "$1") >= $2))
}
run_count() {
  find "$runs" -maxdepth 1 -name '*.zemrec' 2>/dev/null | wc -l
}

ZEM_STATE_LOG=$work/first.jsonl start_zem
first=$main first_pid=$zem_pid
ZEM_STATE_LOG=$work/second.jsonl "$zem" &
second_pid=$!
poll 10 two_windows || fail "the second window did not open"
second=$(xdotool search --onlyvisible --name "^$main_title\$" | grep -vx "$first" | head -n 1)
IFS=, read -r first_x first_y <<<"$(window_place "$first")"
IFS=, read -r second_x second_y <<<"$(window_place "$second")"
((second_x > first_x && second_y > first_y)) \
  || fail "the second window opened at $second_x,$second_y, not below and right of $first_x,$first_y"

# A game in each window in turn, while the other runs on; a window that loses
# the keyboard pauses its game, so each one's game ends with its program.
play() {
  local window=$1 log=$2 key=$3 at
  xdotool windowfocus --sync "$window" key space
  at=$(($(pulses "$log") + 15))
  poll 20 reached "$log" "$at" || fail "the $log game did not run"
  xdotool key "$key"
  poll 20 reached "$log" $((at + 20)) || fail "the $log game stopped"
  xdotool key ctrl+q
}
play "$first" "$work/first.jsonl" Left
main=$first zem_pid=$first_pid
wait_exit
play "$second" "$work/second.jsonl" Right
main=$second zem_pid=$second_pid
second_pid=
wait_exit

(($(run_count) == 2)) || fail "the runs folder holds $(run_count) runs, not 2: $(ls "$runs")"
for log in first second; do
  matched=
  for run in "$runs"/*.zemrec; do
    [[ $(tail -n 1 "$run") == "$(pulses "$work/$log.jsonl") end" ]] || continue
    "$replay" "$run" | cmp -s - "$work/$log.jsonl" && matched=$run
  done
  [[ -n $matched ]] || fail "no run replays the $log program's game"
done
[[ $(readlink -f "$XDG_STATE_HOME/zem/last.zemrec") == "$(readlink -f "$matched")" ]] \
  || fail "last.zemrec names $(readlink "$XDG_STATE_HOME/zem/last.zemrec"), not the run that ended last"

# No run at all without recording.
start_zem --no-record
close_zem
mkdir -p "$settings_folder/Nolv"
printf 'scale auto\nfullscreen no\nrecord no\n' >"$settings_folder/Nolv/zem.conf"
start_zem
close_zem
(($(run_count) == 2)) || fail "a start without recording left a run: $(ls "$runs")"
pass
