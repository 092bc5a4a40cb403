#!/usr/bin/env bash
# Saves of the ranking by several programs at once, each a whole game of the
# replay tool that ends in the ranking and saves a name, with the disk made
# slow or the holder of the lock stopped by the system call tracer: no save
# goes without the lock, so every entry stays.
#
#   locked_saves.sh ZEM-REPLAY
set -uo pipefail
replay=$1
work=$(mktemp -d)
pids=()
# Whatever is still running at the end goes.
finish() {
  local pid
  for pid in "${pids[@]}"; do
    kill -9 "$pid" 2>/dev/null
  done
  rm -rf "$work"
}
trap finish EXIT
export XDG_CONFIG_HOME=$work/config
# A sanitizer build's leak checker cannot run under the tracer.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
ranking_file=$XDG_CONFIG_HOME/Nolv/zem.dat

fail() { echo "FAIL: $*" >&2; exit 1; }
command -v strace >/dev/null || fail "strace is missing; install the package strace"

# Ten low scores, so that the 50 points of a game left to itself make the
# ranking, and ten such games keep all their places.
seed() {
  mkdir -p "${ranking_file%/*}"
  printf '%s\n' '!zem ver.0.02  <Nolv-lodrevi>' "10 j" "9 i" "8 h" "7 g" "6 f" "5 e" "4 d" "3 c" "2 b" "1 a" >"$ranking_file"
}
# Waits up to $1 tenths of a second for the command after it to succeed.
poll() {
  local tenths=$1
  shift
  for ((; tenths > 0; tenths--)); do
    "$@" && return 0
    sleep 0.1
  done
  "$@"
}
saved() {
  grep -qx "50 $1 *" "$ranking_file"
}

# The pulse after which the game left to itself asks for a name: its states
# are one line a pulse.
seed
printf '%s\n' "1 key 32" "1000 end" >"$work/probe"
asked=$("$replay" "$work/probe" | grep -n -m 1 '"typing":1' | cut -d: -f1)
[[ -n $asked ]] || fail "a game left to itself never asked for a name"
# A game that types its name, one letter, and Enter, which saves it.
script() {
  printf '%s\n' "1 key 32" "$((asked + 1)) key $1" "$((asked + 2)) key enter" "$((asked + 3)) end" >"$work/save_$1"
  echo "$work/save_$1"
}

# The game that the tracer stops at its first flush, in the middle of its
# save, holds the lock while it is stopped: the lock stays taken for a second,
# which no save that runs takes; the tracer's own pid comes first.
lock_file=$XDG_CONFIG_HOME/Nolv/.zem.dat.lock
lock_taken() {
  ! flock -n "$lock_file" true
}
tracee_stopped() {
  local child
  child=$(cat /proc/"$1"/task/"$1"/children 2>/dev/null)
  child=${child%% *}
  [[ -n $child ]] && lock_taken && sleep 1 && lock_taken \
    && grep -q '^State:[[:space:]]*[tT]' /proc/"$child"/status 2>/dev/null && echo "$child" >"$work/stopped"
}
strace -o /dev/null -e trace=fsync -e inject=fsync:signal=SIGSTOP:when=1 "$replay" "$(script A)" >/dev/null 2>"$work/A.err" &
tracer=$!
pids+=("$tracer")
poll 300 tracee_stopped "$tracer" || fail "the first game did not stop in its save"
stopped=$(cat "$work/stopped")
pids+=("$stopped")
"$replay" "$(script B)" >/dev/null 2>"$work/B.err" &
second=$!
pids+=("$second")
poll 300 grep -qs "waiting to save the ranking: another zem holds its lock $lock_file" \
  "$work/B.err" || fail "the second game did not say that it waits: $(cat "$work/B.err")"
kill -0 "$second" 2>/dev/null || fail "the second game saved while the first held the lock: $(cat "$work/B.err")"
kill -CONT "$stopped"
wait "$tracer" || fail "the first game ended with status $?: $(cat "$work/A.err")"
wait "$second" || fail "the second game ended with status $?: $(cat "$work/B.err")"
{ saved A && saved B; } || fail "the stopped game and the one that waited did not both keep their entries: $(cat "$ranking_file")"
grep -q "saving the ranking without its lock" "$work/A.err" "$work/B.err" && fail "a game saved without the lock"

# Ten games on a disk whose every flush takes 150 ms, all at once.
seed
names=(C D E F G H I J K L)
pids=()
for name in "${names[@]}"; do
  strace -o /dev/null -e trace=fsync -e inject=fsync:delay_enter=150000 "$replay" "$(script "$name")" \
    >/dev/null 2>"$work/$name.err" &
  pids+=($!)
done
for i in "${!names[@]}"; do
  wait "${pids[i]}" || fail "the game of ${names[i]} ended with status $?: $(cat "$work/${names[i]}.err")"
done
for name in "${names[@]}"; do
  saved "$name" || fail "ten slowed saves at once lost the entry of $name: $(cat "$ranking_file")"
done
echo "locked saves: pass"
