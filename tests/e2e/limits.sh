#!/usr/bin/env bash
# A machine that leaves the program little: started with standard input,
# output and error closed, it plays and quits as ever (no connection takes
# their place and gets its lines); under a limit on the size of its files
# its recording ends at its last whole pulse, and the game goes on; with
# too few descriptors or too little memory, zem and zem-replay end with one
# line that says what ran out and status 2, never an abort, a font
# library's complaints or a line that blames the display or the fonts.
set -uo pipefail
# shellcheck source=tests/e2e/xsession.sh
source "$(dirname "$0")/xsession.sh"
start_display

# A damaged settings file makes zem say so on standard error, which is closed.
mkdir -p "$settings_folder/Nolv"
printf 'scale nine\n' >"$settings_folder/Nolv/zem.conf"
"$zem" <&- >&- 2>&- &
zem_pid=$!
wait_window "$main_title" main
xdotool windowfocus --sync "$main" key ctrl+q
poll 10 program_ended || { kill -KILL "$zem_pid"; fail "with its standard files closed, Ctrl+Q did not end the program"; }
wait_exit
[[ $exit_status -eq 1 ]] || fail "with its standard files closed, Ctrl+Q ended it with status $exit_status, not 1"
rm "$settings_folder/Nolv/zem.conf"

printf '3 end\n' >"$work/script"

# Runs a program under a limit (the option of ulimit and its value); said
# and status hold what it said and its status.
limited() {
  local option=$1 value=$2
  shift 2
  said=$( (ulimit "$option" "$value"; "$@" 2>&1 >/dev/null))
  status=$?
}

for program in zem replay; do
  command=("$zem")
  [[ $program == replay ]] && command=("$replay" "$work/script")
  name=$(basename "${command[0]}")
  limited -n 5 "${command[@]}"
  [[ $status -eq 2 && $said == "$name: out of file descriptors: at most 5 may be open, and $name needs 16 (ulimit -n)" ]] \
    || fail "$name under ulimit -n 5 ended with status $status and said: $said"
done

# Under a limit on the size of its files (ulimit -f 1, a kilobyte), the
# recording stops at its last whole pulse, ended there by its end line, and
# one line says so; the game goes on, and the recording plays to there.
limited_run=$work/limited.zemrec
(ulimit -f 1; exec "$zem" --record "$limited_run" 2>"$work/limited.err") &
zem_pid=$!
wait_window "$main_title" main
xdotool windowfocus --sync "$main" key x
poll 5 ready_shown || fail "no \"READY !\" under a limit on the size of files"
arrows=()
for _ in $(seq 40); do arrows+=(Left Up Right Down); done
xdotool key --delay 20 "${arrows[@]}"
sleep 1.5
program_ended && fail "under a limit on the size of files the program ended: $(cat "$work/limited.err")"
close_zem
said=$(cat "$work/limited.err")
[[ $said =~ ^"zem: the run is recorded up to pulse "([0-9]+)": cannot write $limited_run: File too large"$ ]] \
  || fail "under a limit on the size of files it said: $said"
kept=${BASH_REMATCH[1]}
[[ $(tail -n 1 "$limited_run") == "$kept end" ]] || fail "the limited recording ends with '$(tail -n 1 "$limited_run")'"
"$replay" "$limited_run" >"$work/limited.jsonl" 2>"$work/limited.replay" || fail "the limited recording was refused"
[[ ! -s $work/limited.replay && $(wc -l <"$work/limited.jsonl") -eq $kept ]] \
  || fail "the limited recording played $(wc -l <"$work/limited.jsonl") pulses, not $kept: $(cat "$work/limited.replay")"

# A sanitizer's build maps terabytes of shadow memory and runs under no limit on memory.
if [[ $(ldd "$zem") =~ lib[at]san ]]; then
  pass
  exit 0
fi

# Memory that runs out in the middle of a recorded game (here none is left
# for the About window's thread) ends zem with the line that says so and
# status 2, and the recording with its end line.
"$zem" --record "$work/starved.zemrec" 2>"$work/starved.err" &
zem_pid=$!
wait_window "$main_title" main
xdotool windowfocus --sync "$main" key x
poll 5 ready_shown || fail "no \"READY !\" after a key on the title"
prlimit --pid "$zem_pid" --as=$(($(awk '/^VmSize:/ { print $2 }' "/proc/$zem_pid/status") * 1024))
xdotool key F1
wait_exit
said=$(cat "$work/starved.err")
[[ $exit_status -eq 2 && $said == "zem: out of memory" ]] \
  || fail "memory run out in a game ended it with status $exit_status and said: $said"
[[ $(tail -n 1 "$work/starved.zemrec") =~ ^[0-9]+\ end$ ]] \
  || fail "memory run out in a game left the recording ending with '$(tail -n 1 "$work/starved.zemrec")'"

# The least memory, in KiB, with which a program's own code runs: it answers
# with the status given (the version, or the usage), not the loader or a
# library's start.
least_memory() {
  local answer=$1 size
  shift
  for ((size = 8000; size < 400000; size += 1000)); do
    (ulimit -v $size; "$@" >/dev/null 2>&1) 2>/dev/null
    [[ $? -eq $answer ]] && { echo $size; return 0; }
  done
  return 1
}

# From there up to what it plays with, a megabyte at a time: every size
# gives the line of memory run out, or the program runs (here for three
# seconds, or to the end of the script).
memory_sweep() {
  local name=$1 floor=$2 size memory_said=0
  shift 2
  for ((size = floor; size < 400000; size += 1000)); do
    limited -v "$size" timeout 3 "$@"
    if [[ ($status -eq 0 || $status -eq 124) && -z $said ]]; then
      ((memory_said)) || fail "$name ran with the least memory its own code needs: the sweep tests nothing"
      return 0
    fi
    [[ $status -eq 2 && $said == "$name: out of memory" ]] \
      || fail "$name under ulimit -v $size ended with status $status and said: $said"
    memory_said=1
  done
  fail "$name did not run under ulimit -v $size"
}

floor=$(least_memory 0 "$zem" --version) || fail "zem --version does not run under any limit on memory"
memory_sweep zem "$floor" "$zem"
floor=$(least_memory 2 "$replay") || fail "zem-replay does not run under any limit on memory"
memory_sweep zem-replay "$floor" "$replay" "$work/script"
pass
