#!/usr/bin/env bash
# Ctrl-C in the terminal, a plain kill, a hang-up of the terminal, Ctrl-\ and
# every other signal that would end it end the program as closing its window
# does, with status 1 and the run's recording ended by its end line as the
# last run, and within a second at every stage: in the
# game, while the fonts are still being looked up (here in a configuration
# that waits on a pipe nobody writes). Without a display it says so and ends
# with 2, also when what it says, a damaged settings file first, goes to a
# pipe whose reader is gone, as zem-replay's usage does then. A flood of
# full-screen switches among the arrow keys (a stuck key) leaves the program
# answering at once.
set -uo pipefail
# shellcheck source=tests/e2e/xsession.sh
source "$(dirname "$0")/xsession.sh"

output=$(env -u DISPLAY -u WAYLAND_DISPLAY "$zem" 2>&1)
status=$?
[[ $status -eq 2 ]] || fail "without a display the status is $status, not 2"
[[ $output == *"graphical session"* ]] || fail "without a display it said: $output"

mkdir -p "$settings_folder/Nolv"
printf 'garbage\001 = ==\n' >"$settings_folder/Nolv/zem.conf"
# A pipe whose reader has ended.
exec {closed}> >(exec 0<&-; true)
wait $!
env -u DISPLAY -u WAYLAND_DISPLAY "$zem" 2>&"$closed"
status=$?
[[ $status -eq 2 ]] || fail "without a display, saying so to a closed pipe, the status is $status, not 2"
"$replay" --no-such-option 2>&"$closed"
status=$?
[[ $status -eq 2 ]] || fail "zem-replay's usage to a closed pipe gave the status $status, not 2"
exec {closed}>&-
rm "$settings_folder/Nolv/zem.conf"

start_display
# Every signal whose default ends a program and that a program may catch,
# but those of a fault of its own: the user's, the timers', the limit on
# CPU time (ulimit -t), input ready, a power failure, the real-time ones.
quit_signals=(INT TERM HUP QUIT USR1 USR2 ALRM XCPU VTALRM PROF IO PWR STKFLT RTMIN RTMAX)
last_run=$XDG_STATE_HOME/zem/last.zemrec
for signal in "${quit_signals[@]}"; do
  rm -f "$last_run"
  "$zem" &
  zem_pid=$!
  wait_window "$main_title" main
  xdotool windowfocus --sync "$main" key x
  poll 5 ready_shown || fail "no \"READY !\" after a key on the title"
  kill -s "$signal" "$zem_pid"
  wait_exit
  [[ $exit_status -eq 1 ]] || fail "after SIG$signal the status is $exit_status, not 1"
  [[ $(tail -n 1 "$last_run" 2>/dev/null) =~ ^[0-9]+\ end$ ]] \
    || fail "after SIG$signal the last run ends with '$(tail -n 1 "$last_run" 2>&1)', not its end line"
done

# A quit the main thread cannot answer in time, held as it is here by a
# tracer before each of its waits, ends the program all the same once its
# grace is over, and the recording with its end line.
"$zem" --record "$work/held.zemrec" &
zem_pid=$!
wait_window "$main_title" main
xdotool windowfocus --sync "$main" key x
poll 5 ready_shown || fail "no \"READY !\" after a key on the title"
strace -o /dev/null -p "$zem_pid" -e trace=poll -e inject=poll:delay_enter=10000000 2>/dev/null &
tracer=$!
poll 5 traced "$zem_pid" || fail "the tracer did not take the main thread"
kill -s TERM "$zem_pid"
wait_exit
kill "$tracer" 2>/dev/null
wait "$tracer"
[[ $exit_status -eq 1 ]] || fail "after SIGTERM to a held main thread the status is $exit_status, not 1"
[[ $(tail -n 1 "$work/held.zemrec") =~ ^[0-9]+\ end$ ]] \
  || fail "after SIGTERM to a held main thread the recording ends with '$(tail -n 1 "$work/held.zemrec")'"

# Ends within a second, here given a few more for a busy machine, with status 1.
ends_at_once() {
  poll 5 program_ended || { kill -KILL "$zem_pid"; fail "the program did not end within a second of SIG$1 $2"; }
  wait_exit
  [[ $exit_status -eq 1 ]] || fail "after SIG$1 $2 the status is $exit_status, not 1"
}

mkfifo "$work/nobody-writes"
printf '<?xml version="1.0"?>\n<fontconfig><include>%s</include></fontconfig>\n' "$work/nobody-writes" >"$work/pipe.conf"
for signal in "${quit_signals[@]}"; do
  FONTCONFIG_FILE=$work/pipe.conf "$zem" &
  zem_pid=$!
  sleep 1
  kill -s "$signal" "$zem_pid"
  ends_at_once "$signal" "during the font lookup"
done

# A flood of full-screen switches among the arrow keys, as a stuck key
# sends: the program keeps up, and the close after it ends it at once, with
# nothing said.
flood=()
for _ in $(seq 3000); do flood+=(F11 Left Up Right Down); done
start_zem 2>"$work/stderr"
xdotool key --delay 0 "${flood[@]}"
program_ended && fail "the program ended during the flood: $(cat "$work/stderr")"
"$wmclose" "$main"
poll 10 program_ended || { kill -KILL "$zem_pid"; fail "the program did not answer the close after a flood of full-screen switches"; }
wait_exit
[[ $exit_status -eq 1 && ! -s $work/stderr ]] \
  || fail "after the flood the status is $exit_status and it said: $(cat "$work/stderr")"

# A kill while the flood still comes in.
start_zem
xdotool key --delay 0 "${flood[@]}" &
flooder=$!
sleep 1
kill -s TERM "$zem_pid"
ends_at_once TERM "during a flood of full-screen switches"
kill "$flooder" 2>/dev/null
wait "$flooder"
pass
