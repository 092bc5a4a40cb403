#!/usr/bin/env bash
# Measures the hall with wrk, on SQLite and on a PostgreSQL cluster of its
# own, with one hall and with four on the same database: verified
# submissions a second of a typical game's run (five minutes of pulses,
# steered every second; each request a run of its own, so each is played),
# and hall reads a second (the best hundred), each beside the baseline of
# the same halls' /healthz measured in the same run. Then what verifying one
# run costs: its time, and its instructions a pulse under callgrind against
# those of one drawn game pulse (bench/pulsecost.sh).
#
#   bash bench/hall.sh        SPAN=5 CONNECTIONS=32 by default
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh bench

span=${SPAN:-5}
connections=${CONNECTIONS:-32}
build="build-bench"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DZEM_BENCH=ON >/dev/null
cmake --build "$build" -j 6 --target zem-hall zem-judge >/dev/null
version=$(sed -n 's/^project(zem VERSION \([^ ]*\) .*/\1/p' CMakeLists.txt)

work=$(mktemp -d)
hallpids=()
fail() { echo "hall bench: $*" >&2; exit 1; }
stophalls() {
  local pid
  for pid in "${hallpids[@]}"; do
    kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  done
  hallpids=()
}
cleanup() {
  stophalls
  stoppostgres
  rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=tests/hall/postgres.sh
source tests/hall/postgres.sh

# The typical run: a game steered a turn a second, played on to five minutes.
pulses=3000
{
  echo "recording 1 zem $version"
  echo "scale 2"
  for _ in $(seq 9); do echo "rank 0 nobody"; done
} >"$work/head"
{
  echo "1 key 32"
  turns=(left up right down)
  for pulse in $(seq 15 10 2990); do echo "$pulse key ${turns[(pulse / 10 + pulse / 70) % 4]}"; done
  echo "$pulses end"
} >"$work/events"
{ cat "$work/head"; echo "rank 0 nobody"; cat "$work/events"; } >"$work/run"

# Each request sends the run with a name of its own in the last line of its
# ranking, which the game does not play otherwise: a run no hall has seen.
cat >"$work/submit.lua" <<LUA
local head = io.open("$work/head"):read("*a")
local events = io.open("$work/events"):read("*a")
local serial = 0
local threads = 0
function setup(thread)
  threads = threads + 1
  thread:set("thread", threads)
end
function init(args)
  tag = args[1]
end
function request()
  serial = serial + 1
  local token = string.format("%st%ds%d", tag, thread, serial)
  return wrk.format("POST", "/api/runs?name=bench", nil, head .. "rank 0 " .. token .. "\n" .. events)
end
LUA

# starthalls DATABASE COUNT: the halls on the database, their addresses in
# halls; all the load comes from one address, which they do not limit.
starthalls() {
  local database=$1 count=$2 i out
  halls=()
  for i in $(seq "$count"); do
    out=$work/hall$i.out
    "$build/hall/zem-hall" --database "$database" --listen 127.0.0.1:0 --rate 0 --connections 0 >"$out" 2>&1 &
    hallpids+=($!)
    for _ in $(seq 100); do
      grep -q 'listening on' "$out" && break
      sleep 0.1
    done
    halls+=("$(sed -n 's|^zem-hall: listening on \(http://[0-9.:]*\)/$|\1|p' "$out")")
    [[ -n ${halls[-1]} ]] || fail "a hall did not start: $(cat "$out")"
  done
}

# load PATH [SCRIPT]: requests a second over all the halls at once, the
# connections shared among them; a request that failed fails the bench.
loaded=0
load() {
  local path=$1 script=${2-} i each=$((connections / ${#halls[@]})) options=() loads=()
  [[ -z $script ]] || options=(-s "$script")
  for i in "${!halls[@]}"; do
    loaded=$((loaded + 1))
    wrk -t 2 -c "$each" -d "${span}s" "${options[@]}" "${halls[i]}$path" -- "l$loaded" >"$work/wrk$i" 2>&1 &
    loads+=($!)
  done
  wait "${loads[@]}"
  ! grep -h 'Non-2xx\|Socket errors' "$work"/wrk[0-9]* >&2 || fail "requests to $path failed"
  awk '/^Requests\/sec:/ { sum += $2 } END { printf "%.0f", sum }' "$work"/wrk[0-9]*
  rm -f "$work"/wrk[0-9]*
}

printf '%-10s %5s %12s %12s %8s %12s %8s\n' database halls healthz/s submits/s ratio reads/s ratio
for kind in sqlite postgres; do
  makedatabase "$kind" "$work"
  for count in 1 4; do
    starthalls "$database" "$count"
    base=$(load /healthz)
    submits=$(load /api/runs "$work/submit.lua")
    reads=$(load "/api/hall?top=100")
    awk -v k="$kind" -v n="$count" -v b="$base" -v s="$submits" -v r="$reads" \
      'BEGIN { printf "%-10s %5d %12d %12d %8.4f %12d %8.4f\n", k, n, b, s, s / b, r, r / b }'
    stophalls
  done
  [[ $kind != postgres ]] || stoppostgres
done
echo "goal: 100 submissions and 5000 reads a second"

# One run's verification, alone: its time, and its instructions a pulse
# against a drawn game pulse's.
start=$(date +%s%N)
"$build/hall/zem-judge" <"$work/run" >/dev/null
took=$(( ($(date +%s%N) - start) / 1000 ))
valgrind --tool=callgrind --callgrind-out-file="$work/judge.callgrind" "$build/hall/zem-judge" <"$work/run" \
  >/dev/null 2>"$work/valgrind" || { cat "$work/valgrind" >&2; exit 1; }
judged=$(awk '/^totals:/ { print $2 }' "$work/judge.callgrind")
drawn=$(bash bench/pulsecost.sh | awk '/one drawn game pulse/ { print $7 }')
awk -v us="$took" -v total="$judged" -v pulses="$pulses" -v drawn="$drawn" 'BEGIN {
  printf "verifying a run of %d pulses: %.1f ms, %.1f us a pulse\n", pulses, us / 1000, us / pulses
  printf "instructions a verified pulse: %d, a drawn game pulse: %d, ratio %.2f\n", total / pulses, drawn, total / pulses / drawn
}'
