#!/usr/bin/env bash
# Ctrl-C in the terminal and a plain kill end the program as closing its
# window does, with status 1, and within a second at every stage: in the
# game, while the fonts are still being looked up (here in a configuration
# that waits on a pipe nobody writes), and while a flood of keys comes in.
# Without a display it says so and ends with 2.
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

# Ends within a second, here given a few more for a busy machine, with status 1.
ends_at_once() {
  poll 5 program_ended || { kill -KILL "$zem_pid"; fail "the program did not end within a second of SIG$1 $2"; }
  wait_exit
  [[ $exit_status -eq 1 ]] || fail "after SIG$1 $2 the status is $exit_status, not 1"
}

mkfifo "$work/nobody-writes"
printf '<?xml version="1.0"?>\n<fontconfig><include>%s</include></fontconfig>\n' "$work/nobody-writes" >"$work/pipe.conf"
for signal in INT TERM; do
  FONTCONFIG_FILE=$work/pipe.conf "$zem" &
  zem_pid=$!
  sleep 1
  kill -s "$signal" "$zem_pid"
  ends_at_once "$signal" "during the font lookup"
done

# A kill while a flood of full-screen switches among the arrow keys, as a
# stuck key sends, still comes in.
flood=()
for _ in $(seq 3000); do flood+=(F11 Left Up Right Down); done
start_zem
xdotool key --delay 0 "${flood[@]}" &
flooder=$!
sleep 1
kill -s TERM "$zem_pid"
ends_at_once TERM "during a flood of full-screen switches"
kill "$flooder" 2>/dev/null
wait "$flooder"
pass
