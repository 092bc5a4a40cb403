#!/usr/bin/env bash
# Builds the page in build-web/page/ with Debian's Emscripten: index.html, its
# script, its wasm, its data (the two faces), the faces' licence, the
# manifest, icons and service worker that install it and keep it offline,
# and the compressed copies of them all. The icons are drawn by the
# desktop's mkicon, made first in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ ! -f build/CMakeCache.txt ]]; then
  cmake -S . -B build >/dev/null
fi
cmake --build build -j "$(nproc)" --target mkicon >/dev/null
# Emscripten's own tools load their JavaScript modules from Debian's folder.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DZEM_MKICON="$PWD/build/tools/mkicon" >/dev/null
cmake --build build-web -j "$(nproc)"
