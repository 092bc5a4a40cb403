#!/usr/bin/env bash
# Ctrl-C in the terminal and a plain kill end the program as closing its
# window does, with status 1; without a display it says so and ends with 2.
set -uo pipefail
source "$(dirname "$0")/xsession.sh"

output=$(env -u DISPLAY -u WAYLAND_DISPLAY "$zem" 2>&1)
status=$?
[[ $status -eq 2 ]] || fail "without a display the status is $status, not 2"
[[ $output == *"graphical session"* ]] || fail "without a display it said: $output"

start_display
for signal in INT TERM; do
  "$zem" &
  zem_pid=$!
  wait_window "zem ver\\.0\\.021" >/dev/null
  kill -s "$signal" "$zem_pid"
  wait_exit
  [[ $exit_status -eq 1 ]] || fail "after SIG$signal the status is $exit_status, not 1"
done
pass
