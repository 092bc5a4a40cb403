#!/usr/bin/env bash
# Measures zem under its own virtual display beside a minimal SDL program that
# only presents a 353 x 401 frame ten times a second in a 376 x 476 window:
# the pulse count over 60 seconds, and each process's CPU time per second and
# peak memory (RSS) while its window is open. Prints the figures and the ratios.
set -euo pipefail
cd "$(dirname "$0")/.."

span=60
build=build-bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j 8 --target zem zem-bench-minimal zem-bench-pulses >/dev/null

display=""
for n in $(seq 90 140); do
  if [[ ! -e /tmp/.X11-unix/X$n && ! -e /tmp/.X$n-lock ]]; then display=:$n; break; fi
done
[[ -n $display ]] || { echo "bench: no free display number" >&2; exit 1; }

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# zem keeps its ranking in a folder of its own here, so the user's stays untouched.
XDG_CONFIG_HOME=$work "$build/zem" &
zem=$!
pids+=($zem)
"$build/bench/zem-bench-minimal" &
minimal=$!
pids+=($minimal)
"$build/bench/zem-bench-pulses" >"$work/pulses" &
pulser=$!
pids+=($pulser)

# Start a game, so the measured stretch includes play and not only the title.
window=$(xdotool search --sync --name 'zem ver' | head -1)
sleep 1
xdotool mousemove --window "$window" 200 300 click 1

# CPU time in nanoseconds, summed over the process's threads: the scheduler's
# own count, where the user and system times of /proc/PID/stat come in 10 ms ticks.
cpuns() { cat /proc/"$1"/task/*/schedstat | awk '{ ns += $1 } END { printf "%.0f\n", ns }'; }
peakkb() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status"; }

zemstart=$(cpuns $zem)
minstart=$(cpuns $minimal)
sleep "$span"
zemcpu=$(( $(cpuns $zem) - zemstart ))
mincpu=$(( $(cpuns $minimal) - minstart ))
zemrss=$(peakkb $zem)
minrss=$(peakkb $minimal)

wait $pulser
pulses=$(cat "$work/pulses")
kill -TERM $zem $minimal
zemstatus=0
wait $zem || zemstatus=$?

awk -v span="$span" -v pulses="$pulses" -v zc="$zemcpu" -v mc="$mincpu" \
    -v zr="$zemrss" -v mr="$minrss" -v status="$zemstatus" 'BEGIN {
  zcpu = zc / 1e6 / span; mcpu = mc / 1e6 / span
  printf "pulses in %d s: %d (target 600 +- 1)\n", span, pulses
  printf "%-22s %12s %12s\n", "", "zem", "minimal"
  printf "%-22s %12.2f %12.2f\n", "CPU ms per second", zcpu, mcpu
  printf "%-22s %12d %12d\n", "peak RSS KiB", zr, mr
  printf "ratio CPU: %s   ratio RSS: %.2f   (target 1.2 or less)\n", (mcpu > 0 ? sprintf("%.2f", zcpu / mcpu) : "n/a"), zr / mr
  printf "zem exit status after SIGTERM: %d (expected 1)\n", status
}'
