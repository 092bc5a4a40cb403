#!/usr/bin/env bash
# Installs what is missing, then builds zem twice (plain, and with the address
# and undefined-behaviour sanitizers) and runs every test of both builds; then
# runs the real-window tests once more under the thread sanitizer, and
# fuzzes the ranking reader for a minute; last, the page's tests in a
# headless browser.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh check
jobs=$(nproc)

build_and_test() {
  local dir=$1; shift
  echo "== $dir"
  # Tests on even where play.sh configured the folder without them.
  cmake -S . -B "$dir" -DBUILD_TESTING=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

# The ranking reader under libFuzzer, from the real files in tests/fuzz/corpus;
# what it finds new goes to the build folder, not into the tree.
fuzz_ranking() {
  local dir=build-fuzz
  echo "== $dir"
  cmake -S tests/fuzz -B "$dir" -DCMAKE_CXX_COMPILER=clang++ >/dev/null
  cmake --build "$dir" -j "$jobs"
  rm -rf "$dir/corpus" && mkdir "$dir/corpus"
  if ! "$dir/ranking_fuzz" -max_total_time=60 -print_final_stats=1 "$dir/corpus" tests/fuzz/corpus \
      >"$dir/fuzz.log" 2>&1; then
    tail -n 40 "$dir/fuzz.log"
    echo "ranking_fuzz failed; the whole log is $dir/fuzz.log" >&2
    return 1
  fi
  grep -E '^(Done|stat::(number_of_executed_units|new_units_added))' "$dir/fuzz.log"
}

# The program's threads under the thread sanitizer, seen through the tests
# that run it in a real window; they fail on any report.
thread_check() {
  local dir=build-sanitize-thread
  echo "== $dir"
  cmake -S . -B "$dir" -DZEM_SANITIZE_THREAD=ON >/dev/null
  cmake --build "$dir" -j "$jobs" --target zem wmclose xprobe zem-replay
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" -L e2e
}

build_and_test build
build_and_test build-sanitize -DZEM_SANITIZE=ON
thread_check
fuzz_ranking
bash tools/web-check.sh
