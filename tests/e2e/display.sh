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

# The frames can be the first to find the display gone: here a tracer holds
# each thread's next write, which the next frame of the game makes, for half
# a second and then fails it. The frames go out from the window's thread
# through zem's own connection on a 24-bit screen, and from the main thread
# through SDL's on a 16-bit one; either way the program ends at once, not
# after the grace of a quit that a window's drawing holds up.
lost_frame() {
  local depth=$1 began
  screen_depth=$depth start_display
  "$zem" --record "$work/frames$depth.zemrec" 2>"$work/stderr" &
  zem_pid=$!
  wait_window "$main_title" main
  xdotool windowfocus --sync "$main" key x
  sleep 1
  began=${EPOCHREALTIME/./}
  strace -f -o /dev/null -e trace=writev -e inject=writev:error=EPIPE:delay_enter=500000:when=1 -p "$zem_pid" 2>/dev/null &
  tracer=$!
  main=
  wait_exit
  ended_in=$(((${EPOCHREALTIME/./} - began) / 1000))
  kill "$tracer" 2>/dev/null
  wait "$tracer"
  kill "$xvfb_pid"
  wait "$xvfb_pid"
  xvfb_pid=
  said=$(cat "$work/stderr")
  [[ $exit_status -eq 1 && $said == "zem: the connection to the display \"$DISPLAY\" was lost" ]] \
    || fail "$depth bits: after a frame found the connection broken the status is $exit_status and it said: $said"
  [[ $(tail -n 1 "$work/frames$depth.zemrec") =~ ^[0-9]+\ end$ ]] \
    || fail "$depth bits: after a frame found the connection broken the recording ends with '$(tail -n 1 "$work/frames$depth.zemrec")'"
  ((ended_in < 2500)) \
    || fail "$depth bits: after a frame found the connection broken the program took $ended_in ms to end"
}
lost_frame 24
lost_frame 16

# A display of 8-bit colour, whose pixels take their colours from a
# palette, and one of 30-bit colour, which SDL has no pixels for, are
# refused at the start in one line that names the depth and the ones zem
# draws on, with the status of a missing display and no run left behind.
for depth in 8 30; do
  if [[ -n $xvfb_pid ]]; then
    kill "$xvfb_pid"
    wait "$xvfb_pid"
  fi
  screen_depth=$depth start_display
  rm -rf "$XDG_STATE_HOME"
  output=$(timeout 20 "$zem" 2>&1)
  status=$?
  [[ $status -eq 2 && $output == "zem: the display has a colour depth of $depth bits; zem needs a colour depth of 15, 16, 24 or 32 bits" ]] \
    || fail "on a $depth-bit display the status is $status and it said: $output"
  [[ ! -e $XDG_STATE_HOME ]] || fail "on a $depth-bit display a run was left: $(find "$XDG_STATE_HOME")"
done
pass
