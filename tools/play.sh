#!/usr/bin/env bash
# Installs what building and running the game needs, builds zem in build/ and
# starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh play
# A new build folder is an optimised one without tests, whose tools play.sh
# does not install; a folder that exists keeps its own settings.
settings=()
[[ -f build/CMakeCache.txt ]] || settings=(-DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF)
cmake -S . -B build "${settings[@]}" >/dev/null
cmake --build build --target zem -j "$(nproc)"
echo "Starting the game; next time build/zem starts it straight away."
exec build/zem
