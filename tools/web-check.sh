#!/usr/bin/env bash
# The page's tests: installs what is missing, builds the page and runs its
# tests in each browser engine, headless, against the replay tool and the
# hall of the plain build (build/, made first when missing): Chromium,
# Firefox ESR and WebKitGTK, this one through its WebDriver on a virtual
# display of its own. The audit, which times the page, runs alone after the
# others. Each engine's run ends with the count of tests it ran and the tests
# it left out, each with the reason its automation gives. ZEM_ENGINES names
# the engines to run, all of them by default.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/web-deps.sh --tests
bash tools/web-build.sh
if [[ ! -x build/tools/zem-replay || ! -x build/hall/zem-hall ]]; then
  bash tools/deps.sh hall
  cmake -S . -B build >/dev/null
  cmake --build build -j "$(nproc)" --target zem-replay zem-hall
fi
report=$(mktemp)
trap 'rm -f "$report"' EXIT
tests=()
for file in tests/web/*.test.mjs; do
  [[ $file == */audit.test.mjs ]] || tests+=("$file")
done

# The engine's tests, their results shown and kept in its report.
runtests() {
  local engine=$1
  shift
  ZEM_ENGINE=$engine node --test --test-reporter=tap "$@" | tee -a "$report"
  return "${PIPESTATUS[0]}"
}

failed=0
for engine in ${ZEM_ENGINES:-chromium firefox webkit}; do
  echo "== build-web in $engine"
  : >"$report"
  runtests "$engine" "${tests[@]}" || failed=1
  runtests "$engine" tests/web/audit.test.mjs || failed=1
  run=$(grep -cE '^ok [0-9]+ - ' "$report" || true)
  left=$(grep -cE '^ok [0-9]+ - .* # SKIP' "$report" || true)
  echo "== $engine: $((run - left)) passed, $(grep -cE '^not ok [0-9]+ - ' "$report" || true) failed, $left left out"
  grep -E '^ok [0-9]+ - .* # SKIP' "$report" | sed -E 's/^ok [0-9]+ - (.*) # SKIP (.*)$/   left out: \1 (\2)/' || true
done
exit "$failed"
