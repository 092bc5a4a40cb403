#!/usr/bin/env bash
# The display as a hostile machine has it: a video driver chosen that does
# not start says so in its own words, not that the display cannot be opened;
# a display that goes away in the middle of a game ends the program with one
# line and status 1, every time, with nothing else said (a sanitizer's
# report included), and the run's recording ended by its end line, whichever
# thread finds it gone first.
set -uo pipefail
# shellcheck source=tests/e2e/xsession.sh
source "$(dirname "$0")/xsession.sh"
start_display

for driver in foo wayland; do
  output=$(SDL_VIDEODRIVER=$driver "$zem" 2>&1)
  status=$?
  [[ $status -eq 2 ]] || fail "with the video driver $driver the status is $status, not 2"
  [[ $output == *"\"$driver\" cannot start ($driver not available)"* && $output != *"cannot open display"* ]] \
    || fail "with the video driver $driver it said: $output"
done

for run in $(seq 5); do
  ((run == 1)) || start_display
  "$zem" --record "$work/run$run.zemrec" 2>"$work/stderr" &
  zem_pid=$!
  main=$(wait_window "$main_title")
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
  [[ $(tail -n 1 "$work/run$run.zemrec") =~ ^[0-9]+\ end$ ]] \
    || fail "run $run: after the display went away the recording ends with '$(tail -n 1 "$work/run$run.zemrec")'"
done

# A window's thread can be the first to find the connection broken, when it
# wakes the main thread through it: here a tracer fails the first write of
# each thread but the main one, and the pause key has the game draw, and so
# wake the main thread, until the window's thread has made that write.
start_display
"$zem" --record "$work/window.zemrec" 2>"$work/stderr" &
zem_pid=$!
main=$(wait_window "$main_title")
xdotool windowfocus --sync "$main" key x
poll 5 ready_shown || fail "no \"READY !\" after a key on the title"
threads=()
for task in /proc/"$zem_pid"/task/*; do
  [[ ${task##*/} == "$zem_pid" ]] || threads+=("${task##*/}")
done
strace -o /dev/null -e trace=writev -e inject=writev:error=EPIPE:when=1 "${threads[@]/#/-p}" 2>/dev/null &
tracer=$!
poll 5 traced "${threads[@]}" || fail "the tracer did not take the window's threads"
for _ in $(seq 50); do
  program_ended && break
  xdotool key p
  sleep 0.2
done
main=
wait_exit
kill "$tracer" 2>/dev/null
wait "$tracer"
said=$(cat "$work/stderr")
[[ $exit_status -eq 1 && $said == "zem: the connection to the display \"$DISPLAY\" was lost" ]] \
  || fail "after a window's thread found the connection broken the status is $exit_status and it said: $said"
[[ $(tail -n 1 "$work/window.zemrec") =~ ^[0-9]+\ end$ ]] \
  || fail "after a window's thread found the connection broken the recording ends with '$(tail -n 1 "$work/window.zemrec")'"
pass
