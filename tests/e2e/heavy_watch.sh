#!/usr/bin/env bash
# A watched run whose every pulse has the window draw itself a thousand
# times, so that its pulses follow one another without a pause, still
# answers at once: Ctrl+Q, the close button and a plain kill in the middle of
# it end the program within a second, here given a few more for a busy
# machine, with status 1 as ever.
set -uo pipefail
# shellcheck source=tests/e2e/xsession.sh
source "$(dirname "$0")/xsession.sh"
start_display

pulses=200
heavy=$work/heavy.zemrec
awk -v version="$version" -v pulses=$pulses 'BEGIN {
  print "recording 1 zem " version
  print "scale 1"
  for (rank = 0; rank < 10; rank++) print "rank 0 nobody"
  for (pulse = 1; pulse <= pulses; pulse++) for (expose = 0; expose < 1000; expose++) print pulse " expose"
  print pulses + 1 " end"
}' >"$heavy"

log=$work/watch.jsonl
logged() {
  (($(wc -l <"$log") >= $1))
}

# Each way to end the program, and what does it.
quit() {
  case $1 in
    ctrl+q) xdotool key ctrl+q ;;
    close) "$wmclose" "$main" ;;
    TERM) kill -s TERM "$zem_pid" ;;
  esac
}

for way in ctrl+q close TERM; do
  : >"$log"
  ZEM_STATE_LOG=$log start_zem --watch "$heavy"
  poll 10 logged 2 || fail "the watched run did not reach its second pulse"
  quit "$way"
  poll 1 program_ended || { kill -KILL "$zem_pid"; fail "$way in a watched run of long pulses did not end it"; }
  wait_exit
  [[ $exit_status -eq 1 ]] || fail "$way in a watched run of long pulses ended it with status $exit_status, not 1"
  logged $pulses && fail "the watched run was over before $way: its pulses are not long enough to test"
done
pass
