#!/usr/bin/env bash
# What recording every run costs, in a real window under a virtual display:
#   - the size of the recording of one whole game, from the start to GAME
#     OVER, steered as bench/run.sh steers play; zem-replay must play the
#     recording to the same end;
#   - zem's CPU time per second of that play recording its run, as it does
#     by default, against the same play unrecorded: with neither
#     XDG_STATE_HOME nor HOME naming a folder, zem has nowhere to keep the
#     last run and records nothing. The two take turns, several runs each;
#     the minimum, median and maximum over the runs and their ratio;
#   - under callgrind, span seconds of the same play recorded: the
#     instructions of the run writer (its functions with what they call: the
#     lines' text, the writes to the file) a pulse, against those of the
#     window's whole pulse, which includes them.
#
#   bash bench/runwriting.sh      RUNS=3 SPAN=60 by default
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh bench

runs=${RUNS:-3}
span=${SPAN:-60}
scale=1
build="build-bench"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DZEM_BENCH=ON >/dev/null
cmake --build "$build" -j 6 --target zem zem-replay >/dev/null
zem=$build/zem

source bench/session.sh
# No folder of the user's: where the last run goes is XDG_STATE_HOME's alone.
export HOME=

# Starts zem in the environment given, its run recorded nowhere unless that
# names XDG_STATE_HOME, and steers it; sets zempid and steerer. What follows
# the environment, if anything, is the command zem runs under.
startsteered() {
  env -u XDG_STATE_HOME "$@" "$zem" &
  zempid=$!
  pids+=("$zempid")
  local window
  window=$(xdotool search --sync --name 'zem ver' | head -1)
  xdotool windowfocus --sync "$window"
  steer "$window" &
  steerer=$!
  pids+=("$steerer")
}

# Ends the steering and zem, as the player quits with Ctrl+Q.
quit() {
  kill $steerer 2>/dev/null || true
  wait $steerer 2>/dev/null || true
  xdotool key ctrl+q
  local status=0
  wait $zempid || status=$?
  # A run that was played ends with status 1, however it ends.
  [[ $status -eq 1 ]] || { echo "recording: zem ended with status $status after Ctrl+Q, not 1" >&2; exit 1; }
}

# The state of the last pulse logged: 2 once the game is over.
laststate() { tail -n 1 "$work/states" 2>/dev/null | sed -n 's/^{"pulse":[0-9]*,"state":\(-*[0-9]*\),.*/\1/p'; }

# One whole game, recorded; prints "bytes lines keys clicks pulses".
wholegame() {
  local states=$work/game
  startsteered XDG_STATE_HOME="$states" ZEM_STATE_LOG="$work/states"
  for _ in $(seq 6000); do
    [[ $(laststate) == 2 ]] && break
    sleep 0.1
  done
  [[ $(laststate) == 2 ]] || { echo "recording: the game did not end in ten minutes" >&2; exit 1; }
  quit
  local recording=$states/zem/last.zemrec
  "$build/tools/zem-replay" "$recording" | tail -n 1 | grep -q '"state":2,' \
    || { echo "recording: zem-replay does not play the recording to GAME OVER" >&2; exit 1; }
  # The size of the run last.zemrec names, not of the link itself.
  echo "$(stat -L -c %s "$recording") $(wc -l <"$recording") $(grep -c ' key ' "$recording") \
$(grep -c ' click ' "$recording") $(sed -n 's/^\([0-9]*\) end$/\1/p' "$recording")"
}

# CPU nanoseconds of span seconds of steered play in the environment given.
playcpu() {
  startsteered "$@"
  sleep 1
  local start
  start=$(cpuns $zempid)
  sleep "$span"
  echo $(($(cpuns $zempid) - start))
  quit
}

# The run writer's instructions a pulse, and the whole pulse's, from span seconds of play under callgrind.
grindwriter() {
  local profile=$work/recorded.callgrind
  startsteered XDG_STATE_HOME="$work/grind" valgrind -q --tool=callgrind --callgrind-out-file="$profile"
  sleep "$span"
  quit
  local pulses
  pulses=$(sed -n 's/^\([0-9]*\) end$/\1/p' "$work/grind/zem/last.zemrec")
  callgrind_annotate --inclusive=yes --threshold=100 "$profile" | awk -v pulses="$pulses" '
    function count() { n = $1; gsub(",", "", n); return n }
    /[?][?][?]:runwriter::(~?runwriter|note|pulsed)[(]/ { writer += count() }
    /[?][?][?]:zemwindow::DispatchPulse[(][)]/ { pulse += count() }
    END {
      printf "under callgrind, %d pulses of play recorded:\n", pulses
      printf "instructions of the run writer a pulse:     %10.0f\n", writer / pulses
      printf "instructions of the window'"'"'s pulse a pulse: %10.0f\n", pulse / pulses
      printf "the run writer'"'"'s share of the pulse: %.2f %%\n", 100 * writer / pulse
    }'
}

wholegame >"$work/game.figures"
read -r bytes lines keys clicks pulses <"$work/game.figures"
echo "one whole game: $pulses pulses ($((pulses / 10)) s), $keys keys and $clicks clicks"
echo "its recording: $bytes bytes in $lines lines"

: >"$work/recorded"
: >"$work/unrecorded"
for run in $(seq "$runs"); do
  echo "run $run of $runs: $span s recorded, then $span s unrecorded" >&2
  playcpu XDG_STATE_HOME="$work/state$run" >>"$work/recorded"
  playcpu >>"$work/unrecorded"
  [[ -s $work/state$run/zem/last.zemrec ]] || { echo "recording: the recorded play left no recording" >&2; exit 1; }
done
paste -d ' ' "$work/recorded" "$work/unrecorded" | awk -v span="$span" "$spread_awk"'
{ col["r", NR] = $1 / 1e6 / span; col["u", NR] = $2 / 1e6 / span; col["q", NR] = $1 / $2 }
END {
  heading("runs each")
  spread("recorded CPU ms per second", "r", "%10.2f")
  spread("unrecorded CPU ms per second", "u", "%10.2f")
  spread("ratio recorded / unrecorded", "q", "%10.2f")
}'

grindwriter
