#!/usr/bin/env bash
# Measures zem beside the floor, the least a text-showing SDL program must do
# (bench/floor.cpp), side by side under one virtual display, in several runs:
#   - during play, CPU time per second and peak memory (RSS) of each;
#   - from the exec to the first frame on the screen, for each alone;
#   - the pulses a window of the real back end gets in as long, and the
#     99th percentile of how far an interval strays from 100 ms;
# then, headless, the instructions of one drawn game pulse against one copy
# of the frame (bench/pulsecost.sh). Prints the minimum, median and maximum
# over the runs and the ratios to the floor.
#
#   bash bench/run.sh        RUNS=3 SPAN=60 STARTS=5 ZEM_SCALE=1 by default
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh bench

runs=${RUNS:-3}
span=${SPAN:-60}
starts=${STARTS:-5}
# The game's window, and the floor's with it, at 1:1 unless ZEM_SCALE says otherwise.
scale=${ZEM_SCALE:-1}
build="build-bench"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DZEM_BENCH=ON >/dev/null
cmake --build "$build" -j 6 --target zem zem-bench-floor zem-bench-pulses zem-bench-firstframe >/dev/null
zem=$build/zem
floor=$build/bench/zem-bench-floor
firstframe=$build/bench/zem-bench-firstframe

source bench/session.sh

# The family of the face zem reads once its window shows: the floor draws
# its number in it. zem reads its faces into memory and closes them at once,
# so the files it opens are traced, not looked for among those it has open.
gameface() {
  strace -f -qq -e trace=openat -e signal=none -o "$work/opens" "$zem" &
  local tracer=$!
  xdotool search --sync --name 'zem ver' >/dev/null
  kill -TERM "$(pgrep -P $tracer)"
  wait $tracer || true
  local file
  file=$(sed -n 's/.*openat([^"]*"\([^"]*\.[ot]tf\)", O_RDONLY.*) = [0-9][0-9]*$/\1/p' "$work/opens" | tail -1)
  [[ -n $file ]] || { echo "bench: zem opened no font file" >&2; exit 1; }
  fc-scan --format '%{family[0]}' "$file"
}
family=$(gameface)
echo "the floor draws in the game's face: $family" >&2

# One run of play side by side; appends "zemcpu floorcpu zemrss floorrss pulses stray" to results.
play() {
  "$zem" &
  local zempid=$!
  pids+=("$zempid")
  "$floor" "$family" "$scale" &
  local floorpid=$!
  pids+=("$floorpid")
  "$build/bench/zem-bench-pulses" "$span" >"$work/pulses" &
  local pulser=$!
  pids+=("$pulser")
  local window
  window=$(xdotool search --sync --name 'zem ver' | head -1)
  sleep 1
  steer "$window" &
  local steerer=$!
  pids+=("$steerer")
  sleep 1
  local zemstart floorstart
  zemstart=$(cpuns $zempid)
  floorstart=$(cpuns $floorpid)
  sleep "$span"
  local zemcpu=$(($(cpuns $zempid) - zemstart))
  local floorcpu=$(($(cpuns $floorpid) - floorstart))
  local peaks
  peaks="$(peakkb $zempid) $(peakkb $floorpid)"
  kill $steerer 2>/dev/null || true
  wait $steerer 2>/dev/null || true
  wait $pulser
  kill -TERM $zempid $floorpid
  local status=0
  wait $zempid || status=$?
  wait $floorpid || true
  [[ $status -eq 1 ]] || echo "bench: zem ended with status $status after SIGTERM, not 1" >&2
  echo "$zemcpu $floorcpu $peaks $(cat "$work/pulses")" >>"$work/results"
}

# Start-up, each program alone on the display, alternating; appends the
# medians of the run's "zem floor" milliseconds to starts.
startup() {
  : >"$work/zemstarts"
  : >"$work/floorstarts"
  for _ in $(seq "$starts"); do
    "$firstframe" "$zem" >>"$work/zemstarts"
    "$firstframe" "$floor" "$family" "$scale" >>"$work/floorstarts"
  done
  median() { sort -g "$1" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
  echo "$(median "$work/zemstarts") $(median "$work/floorstarts")" >>"$work/starts"
}

: >"$work/results"
: >"$work/starts"
for run in $(seq "$runs"); do
  echo "run $run of $runs: $span s of play side by side, then $starts starts of each" >&2
  play
  startup
done

paste -d ' ' "$work/results" "$work/starts" | awk -v span="$span" "$spread_awk"'
{
  col["zc", NR] = $1 / 1e6 / span; col["fc", NR] = $2 / 1e6 / span; col["rc", NR] = $1 / $2
  col["zr", NR] = $3; col["fr", NR] = $4; col["rr", NR] = $3 / $4
  col["p", NR] = $5; col["j", NR] = $6 / 1000
  col["zs", NR] = $7; col["fs", NR] = $8; col["rs", NR] = $7 / $8
}
END {
  heading("runs")
  spread("zem CPU ms per second", "zc", "%10.2f")
  spread("floor CPU ms per second", "fc", "%10.2f")
  spread("ratio CPU (target <= 1.1)", "rc", "%10.2f")
  spread("zem peak RSS KiB", "zr", "%10d")
  spread("floor peak RSS KiB", "fr", "%10d")
  spread("ratio RSS (target <= 1.1)", "rr", "%10.2f")
  spread("zem exec to first frame ms", "zs", "%10.2f")
  spread("floor exec to first frame ms", "fs", "%10.2f")
  spread("ratio start-up (target <= 1.1)", "rs", "%10.2f")
  spread(sprintf("pulses in %d s (target %d +- 1)", span, span * 10), "p", "%10d")
  spread("p99 |interval - 100 ms| ms (<= 2)", "j", "%10.2f")
}'

bash bench/pulsecost.sh
