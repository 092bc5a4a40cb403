#!/usr/bin/env bash
# The display as a hostile machine has it: a video driver chosen that does
# not start says so in its own words, not that the display cannot be opened;
# a display that goes away in the middle of a game ends the program with one
# line and status 1, every time, with nothing else said (a sanitizer's
# report included), and the run's recording ended by its end line, whichever
# connection to it finds it gone first. A display of too few colours to
# draw on is refused in one line.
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
  wait_window "$main_title" main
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

# The main thread's own connection, over which the frames go to the
# screen, can be the first to find the display gone: here a tracer fails
# the main thread's next write, which the next frame of the game makes.
start_display
"$zem" --record "$work/frames.zemrec" 2>"$work/stderr" &
zem_pid=$!
wait_window "$main_title" main
xdotool windowfocus --sync "$main" key x
poll 5 ready_shown || fail "no \"READY !\" after a key on the title"
strace -o /dev/null -e trace=writev -e inject=writev:error=EPIPE:when=1 -p "$zem_pid" 2>/dev/null &
tracer=$!
poll 5 traced "$zem_pid" || fail "the tracer did not take the main thread"
main=
wait_exit
kill "$tracer" 2>/dev/null
wait "$tracer"
said=$(cat "$work/stderr")
[[ $exit_status -eq 1 && $said == "zem: the connection to the display \"$DISPLAY\" was lost" ]] \
  || fail "after a frame found the connection broken the status is $exit_status and it said: $said"
[[ $(tail -n 1 "$work/frames.zemrec") =~ ^[0-9]+\ end$ ]] \
  || fail "after a frame found the connection broken the recording ends with '$(tail -n 1 "$work/frames.zemrec")'"

# A display of 8-bit colour, whose pixels take their colours from a
# palette, and one of 30-bit colour, which SDL has no pixels for, are
# refused at the start in one line that names the depth and the ones zem
# draws on, with the status of a missing display and no run left behind.
for depth in 8 30; do
  kill "$xvfb_pid"
  wait "$xvfb_pid"
  screen_depth=$depth start_display
  rm -rf "$XDG_STATE_HOME"
  output=$(timeout 20 "$zem" 2>&1)
  status=$?
  [[ $status -eq 2 && $output == "zem: the display has a colour depth of $depth bits; zem needs a colour depth of 15, 16, 24 or 32 bits" ]] \
    || fail "on a $depth-bit display the status is $status and it said: $output"
  [[ ! -e $XDG_STATE_HOME ]] || fail "on a $depth-bit display a run was left: $(find "$XDG_STATE_HOME")"
done
pass
