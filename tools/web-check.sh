#!/usr/bin/env bash
# The page's tests: installs what is missing, builds the page and runs its
# tests in Debian's Chromium, headless, against the replay tool and the hall
# of the plain build (build/, made first when missing).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/web-deps.sh --tests
bash tools/web-build.sh
if [[ ! -x build/tools/zem-replay || ! -x build/hall/zem-hall ]]; then
  bash tools/deps.sh hall
  cmake -S . -B build >/dev/null
  cmake --build build -j "$(nproc)" --target zem-replay zem-hall
fi
echo "== build-web"
node --test tests/web/
