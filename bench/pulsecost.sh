#!/usr/bin/env bash
# Counts, headless and under callgrind, the instructions of one drawn game
# pulse against those of one copy of the 353 x 401 frame (bench/framecopy.cpp).
# zem-replay plays the same game twice, to pulse first and to pulse last of a
# stretch of plain play (the player running and eating, no countdown, no
# death); only the window's pulse is counted, so the tool's own JSON and
# checksums stay out, and the difference over the stretch is what a pulse of
# play costs. Leaves the long run's profile in build-bench/pulsecost.callgrind
# (callgrind_annotate --inclusive=yes shows where a pulse goes).
#
#   bash bench/pulsecost.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh bench

build="build-bench"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DZEM_BENCH=ON >/dev/null
cmake --build "$build" -j 6 --target zem-replay zem-bench-framecopy >/dev/null

# The stretch: the game starts at pulse 1, "READY !" stands until pulse 11,
# the player is caught at pulse 63.
first=12
last=62
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

script() { printf '1 key left\n%d end\n' "$1" >"$work/script$1"; echo "$work/script$1"; }

# Every pulse of the stretch plays: state and next state 1, no countdown, the player alive.
"$build/tools/zem-replay" "$(script "$last")" | sed -n "$((first + 1)),${last}p" >"$work/stretch"
plain=$(grep -c '"state":1,"nextstate":1,"timer":0,.*"die":0}' "$work/stretch" || true)
[[ $plain -eq $((last - first)) ]] || { echo "pulsecost: only $plain of the stretch's pulses are plain play" >&2; exit 1; }

callgrind() {
  local out=$1 toggle=$2
  shift 2
  valgrind --tool=callgrind --callgrind-out-file="$out" --collect-atstart=no --toggle-collect="$toggle" "$@" \
    >/dev/null 2>"$work/valgrind" || { cat "$work/valgrind" >&2; exit 1; }
  awk '/^totals:/ { print $2 }' "$out"
}

copies=10
copy=$(( $(callgrind "$work/copy.callgrind" '*copyframe*' "$build/bench/zem-bench-framecopy") / copies ))
before=$(callgrind "$work/first.callgrind" 'headless::pulse*' "$build/tools/zem-replay" "$(script "$first")")
after=$(callgrind "$build/pulsecost.callgrind" 'headless::pulse*' "$build/tools/zem-replay" "$(script "$last")")

awk -v copy="$copy" -v before="$before" -v after="$after" -v pulses=$((last - first)) 'BEGIN {
  pulse = (after - before) / pulses
  printf "instructions of one frame copy:        %10d\n", copy
  printf "instructions of one drawn game pulse:  %10d   (mean of %d pulses of play)\n", pulse, pulses
  printf "ratio pulse / copy: %.2f   (target 1.25 or less)\n", pulse / copy
}'
