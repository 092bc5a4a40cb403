#!/usr/bin/env bash
# Builds the page in build-web/page/ with Debian's Emscripten: index.html, its
# script, its wasm, its data (the two faces) and the faces' licence.
set -euo pipefail
cd "$(dirname "$0")/.."
# Emscripten's own tools load their JavaScript modules from Debian's folder.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-web -j "$(nproc)"
