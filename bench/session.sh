#!/usr/bin/env bash
# What the benchmarks that play in a real window share, sourced by them once
# $scale is set: a virtual display of their own, a folder for zem's files, both
# gone at the end with every program listed in pids, and the measures and the
# steering of a game. What it sets is for the scripts that source it.
# shellcheck disable=SC2034
: "${scale:?the script that sources bench/session.sh sets scale}"

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Starts a virtual display of its own and waits until it answers; sets
# serverdisplay and serverpid. The server takes a free display number itself
# and writes it once it takes connections, so that benchmarks and tests
# started at once never share a display. The server stays up between
# programs (-noreset): one that resets once its last client has left refuses
# the next program while it resets. The screen has room for two windows of
# the scale side by side.
newserver() {
  local number
  number=$(mktemp "$work/display.XXXXXX")
  Xvfb -displayfd 3 -screen 0 "$((1280 * scale))x$((1024 * scale))x24" -nolisten tcp -noreset \
    3>"$number" >/dev/null 2>&1 &
  serverpid=$!
  pids+=("$serverpid")
  for _ in $(seq 100); do [[ -s $number ]] && break; sleep 0.1; done
  [[ -s $number ]] || { echo "bench: the virtual display did not start" >&2; exit 1; }
  serverdisplay=:$(<"$number")
}
newserver
display=$serverdisplay
export DISPLAY=$display

# zem keeps its ranking and its last run in folders of its own here, so the
# user's stay untouched.
export XDG_CONFIG_HOME=$work
export XDG_STATE_HOME=$work
export ZEM_SCALE=$scale

# CPU time in nanoseconds, summed over the process's threads: the scheduler's
# own count, where the user and system times of /proc/PID/stat come in 10 ms ticks.
cpuns() { cat /proc/"$1"/task/*/schedstat | awk '{ ns += $1 } END { printf "%.0f\n", ns }'; }
peakkb() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status"; }
# Context switches so far, voluntary and not, summed over the process's threads.
switches() { cat /proc/"$1"/task/*/status | awk '/ctxt_switches:/ { n += $2 } END { print n }'; }
# The system calls of the process's threads in the seconds given, as strace counts them.
syscalls() {
  timeout -s INT "$2" strace -c -f -q -p "$1" -o "$work/calls$1" >/dev/null 2>&1 || true
  awk '$NF == "total" { print $4 }' "$work/calls$1"
}

# Keeps a game going: a cursor key every second (or every second argument's
# seconds), and every fifth key a click in the playfield, which starts the
# next game once one has ended. The keys come in the same order every time,
# for longer than any benchmark plays, from one client of the display that
# stays connected: what is measured is the program's answer to them, not
# the server's cost of a new client for every key.
steer() {
  local keys=(Left Up Right Down) i every=${2:-1} script=$work/steer.$BASHPID
  RANDOM=20
  {
    echo "mousemove --window $1 200 300"
    for ((i = 0; i < 20000; i++)); do
      ((i % 5 == 0)) && echo "click 1"
      echo "key ${keys[RANDOM % 4]}"
      echo "sleep $every"
    done
  } >"$script"
  exec xdotool "$script"
}

# The summary table's awk functions: a heading, then for a column of the
# runs' figures (col[c, 1] to col[c, NR]) its minimum, median and maximum.
spread_awk='
function heading(runs) {
  printf "%d %s; figures as minimum, median, maximum over the runs\n", NR, runs
  printf "%-34s %10s %10s %10s\n", "", "min", "median", "max"
}
function spread(label, c, fmt,   i, j, t, s) {
  for (i = 1; i <= NR; i++) s[i] = col[c, i]
  for (i = 2; i <= NR; i++) for (j = i; j > 1 && s[j - 1] > s[j]; j--) { t = s[j]; s[j] = s[j - 1]; s[j - 1] = t }
  printf "%-34s " fmt " " fmt " " fmt "\n", label, s[1], s[int((NR + 1) / 2)], s[NR]
}
'
