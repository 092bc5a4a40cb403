#!/usr/bin/env bash
# Installs what is missing, builds zem and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh play
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build --target zem -j "$(nproc)"
exec build/zem
