#!/usr/bin/env bash
# A display that goes away in the middle of a game ends the program with one
# line and status 1, every time, with nothing else said (a sanitizer's report
# included).
set -uo pipefail
source "$(dirname "$0")/xsession.sh"
start_display

for run in $(seq 5); do
  ((run == 1)) || start_display
  "$zem" 2>"$work/stderr" &
  zem_pid=$!
  main=$(wait_window "zem ver\\.0\\.021")
  xdotool windowfocus --sync "$main" key x
  sleep 1
  kill "$xvfb_pid"
  wait "$xvfb_pid"
  xvfb_pid=
  main=
  wait_exit
  said=$(cat "$work/stderr")
  [[ $exit_status -eq 1 ]] || fail "run $run: after the display went away the status is $exit_status, not 1; it said: $said"
  [[ $said == "zem: the connection to the display \"$DISPLAY\" was lost" ]] \
    || fail "run $run: after the display went away it said: $said"
done
pass
