#!/usr/bin/env bash
# Measures zem beside the floor, the least a text-showing SDL program must do
# (bench/floor.cpp), each on a virtual display of its own and both given the
# same key presses, in several interleaved runs at each scale:
#   - during play, CPU time per second of each program and of its display
#     server, and their sum's ratio; context switches and system calls per
#     second of each program; peak memory (RSS) of each;
#   - from the exec to the first frame on the screen, for each alone;
#   - zem alone, idle: CPU time per second of zem and its display server
#     together on the title, and in a game paused with P;
#   - the pulses a window of the real back end gets in as long, on a display
#     of its own, and the 99th percentile of how far an interval strays from
#     100 ms;
# then, headless, the instructions of one drawn game pulse against one copy
# of the frame (bench/pulsecost.sh). Prints the minimum, median and maximum
# over the runs and the ratios to the floor, a table for each scale.
#
#   bash bench/run.sh        RUNS=3 SPAN=20 STARTS=5 IDLE=5 SCALES="1 2" KEYS=0.3 by default
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh bench

runs=${RUNS:-3}
span=${SPAN:-20}
starts=${STARTS:-5}
idlespan=${IDLE:-5}
scales=${SCALES:-1 2}
# The seconds between two key presses of the steering.
keygap=${KEYS:-0.3}
# The system calls are counted, under strace, for these seconds after the span.
callspan=5
# The displays have room for the largest scale.
scale=$(tr ' ' '\n' <<<"$scales" | sort -n | tail -1)
build="build-bench"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DZEM_BENCH=ON >/dev/null
cmake --build "$build" -j 6 --target zem zem-bench-floor zem-bench-pulses zem-bench-firstframe >/dev/null
zem=$build/zem
floor=$build/bench/zem-bench-floor
firstframe=$build/bench/zem-bench-firstframe

source bench/session.sh
zemserver=$serverpid
newserver
floordisplay=$serverdisplay
floorserver=$serverpid
newserver
pulsedisplay=$serverdisplay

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

# One run of play side by side at scale $1; appends "zemcpu floorcpu
# zemservercpu floorservercpu zemswitches floorswitches zemcalls floorcalls
# zemrss floorrss pulses stray" to results$1.
play() {
  export ZEM_SCALE=$1
  "$zem" &
  local zempid=$!
  pids+=("$zempid")
  DISPLAY=$floordisplay "$floor" "$family" "$1" &
  local floorpid=$!
  pids+=("$floorpid")
  DISPLAY=$pulsedisplay "$build/bench/zem-bench-pulses" "$span" >"$work/pulses" &
  local pulser=$!
  pids+=("$pulser")
  local window floorwindow
  window=$(xdotool search --sync --name 'zem ver' | head -1)
  floorwindow=$(DISPLAY=$floordisplay xdotool search --sync --name 'zem-bench-floor' | head -1)
  sleep 1
  steer "$window" "$keygap" &
  local steerer=$!
  pids+=("$steerer")
  DISPLAY=$floordisplay steer "$floorwindow" "$keygap" &
  local floorsteerer=$!
  pids+=("$floorsteerer")
  sleep 1
  local measured=("$zempid" "$floorpid" "$zemserver" "$floorserver") start=() switched=()
  local pid
  for pid in "${measured[@]}"; do start+=("$(cpuns "$pid")"); done
  switched=("$(switches "$zempid")" "$(switches "$floorpid")")
  sleep "$span"
  local line="" i
  for i in 0 1 2 3; do line+="$(($(cpuns "${measured[i]}") - start[i])) "; done
  line+="$(($(switches "$zempid") - switched[0])) $(($(switches "$floorpid") - switched[1])) "
  syscalls "$zempid" "$callspan" >"$work/zemcalls" &
  syscalls "$floorpid" "$callspan" >"$work/floorcalls"
  wait $!
  line+="$(cat "$work/zemcalls") $(cat "$work/floorcalls") $(peakkb "$zempid") $(peakkb "$floorpid")"
  kill $steerer $floorsteerer 2>/dev/null || true
  wait $steerer $floorsteerer 2>/dev/null || true
  wait $pulser
  kill -TERM $zempid $floorpid
  local status=0
  wait $zempid || status=$?
  wait $floorpid || true
  [[ $status -eq 1 ]] || echo "bench: zem ended with status $status after SIGTERM, not 1" >&2
  echo "$line $(cat "$work/pulses")" >>"$work/results$1"
}

# Start-up at scale $1, each program alone on zem's display, alternating;
# appends the medians of the run's "zem floor" milliseconds to starts$1.
startup() {
  export ZEM_SCALE=$1
  : >"$work/zemstarts"
  : >"$work/floorstarts"
  for _ in $(seq "$starts"); do
    "$firstframe" "$zem" >>"$work/zemstarts"
    "$firstframe" "$floor" "$family" "$1" >>"$work/floorstarts"
  done
  median() { sort -g "$1" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
  echo "$(median "$work/zemstarts") $(median "$work/floorstarts")" >>"$work/starts$1"
}

# CPU time in nanoseconds of zem and its server over the idle span.
idlecpu() {
  local zempid=$1 before after
  before=$(($(cpuns "$zempid") + $(cpuns "$zemserver")))
  sleep "$idlespan"
  after=$(($(cpuns "$zempid") + $(cpuns "$zemserver")))
  echo $((after - before))
}

# Starts zem alone, sets idlepid and idlewindow.
startidle() {
  "$zem" &
  idlepid=$!
  pids+=("$idlepid")
  idlewindow=$(xdotool search --sync --name 'zem ver' | head -1)
}

stopidle() {
  kill -TERM "$idlepid"
  wait "$idlepid" || true
}

# zem alone at scale $1, idle on the title, then in a game paused with P;
# appends "titlecpu pausedcpu" to idle$1. The game is started in a zem of
# its own at once: the title gives way to a ranking page after some
# seconds, and that page takes no click.
idle() {
  export ZEM_SCALE=$1
  local title paused
  startidle
  sleep 1
  title=$(idlecpu "$idlepid")
  stopidle
  startidle
  xdotool mousemove --window "$idlewindow" 200 300 click 1
  # The game takes the pause key once its "READY !" has gone.
  sleep 2
  xdotool key p
  sleep 1
  paused=$(idlecpu "$idlepid")
  stopidle
  echo "$title $paused" >>"$work/idle$1"
}

for s in $scales; do : >"$work/results$s"; : >"$work/starts$s"; : >"$work/idle$s"; done
for run in $(seq "$runs"); do
  for s in $scales; do
    echo "run $run of $runs at scale $s: $span s of play side by side, $starts starts of each, zem idle" >&2
    play "$s"
    startup "$s"
    idle "$s"
  done
done

for s in $scales; do
  echo
  echo "scale $s"
  paste -d ' ' "$work/results$s" "$work/starts$s" "$work/idle$s" \
    | awk -v span="$span" -v callspan="$callspan" -v idlespan="$idlespan" "$spread_awk"'
{
  col["zc", NR] = $1 / 1e6 / span; col["fc", NR] = $2 / 1e6 / span
  col["zx", NR] = $3 / 1e6 / span; col["fx", NR] = $4 / 1e6 / span
  col["rc", NR] = ($1 + $3) / ($2 + $4)
  col["zw", NR] = $5 / span; col["fw", NR] = $6 / span
  col["zk", NR] = $7 / callspan; col["fk", NR] = $8 / callspan
  col["zr", NR] = $9; col["fr", NR] = $10; col["rr", NR] = $9 / $10
  col["p", NR] = $11; col["j", NR] = $12 / 1000
  col["zs", NR] = $13; col["fs", NR] = $14; col["rs", NR] = $13 / $14
  col["it", NR] = $15 / 1e6 / idlespan; col["ip", NR] = $16 / 1e6 / idlespan
}
END {
  heading("runs")
  spread("zem CPU ms per second", "zc", "%10.2f")
  spread("zem server CPU ms per second", "zx", "%10.2f")
  spread("floor CPU ms per second", "fc", "%10.2f")
  spread("floor server CPU ms per second", "fx", "%10.2f")
  spread("ratio CPU with servers (<= 0.7)", "rc", "%10.2f")
  spread("zem context switches per second", "zw", "%10.1f")
  spread("floor context switches per second", "fw", "%10.1f")
  spread("zem system calls per second", "zk", "%10.1f")
  spread("floor system calls per second", "fk", "%10.1f")
  spread("zem peak RSS KiB", "zr", "%10d")
  spread("floor peak RSS KiB", "fr", "%10d")
  spread("ratio RSS (target <= 1.0)", "rr", "%10.2f")
  spread("zem exec to first frame ms", "zs", "%10.2f")
  spread("floor exec to first frame ms", "fs", "%10.2f")
  spread("ratio start-up (target <= 1.1)", "rs", "%10.2f")
  spread(sprintf("pulses in %d s (target %d +- 1)", span, span * 10), "p", "%10d")
  spread("p99 |interval - 100 ms| ms (<= 2)", "j", "%10.2f")
  spread("zem + server CPU ms/s on the title", "it", "%10.2f")
  spread("zem + server CPU ms/s paused", "ip", "%10.2f")
}'
done

echo
bash bench/pulsecost.sh
