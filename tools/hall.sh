#!/usr/bin/env bash
# Installs what is missing, builds the hall and the page, and starts a hall
# on an SQLite file in the user's state folder that serves the page: open
# the address it prints in a browser to play and send runs to it.
#
#   bash tools/hall.sh [zem-hall's options: --listen HOST:PORT, --rate N, ...]
#
# On PostgreSQL: bash tools/hall.sh --database postgresql://USER@HOST/DB
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh hall
bash tools/web-deps.sh
bash tools/web-build.sh
# A build folder configured before the hall's libraries were installed left
# the hall out: configuring again finds them.
cmake -S . -B build >/dev/null
cmake --build build -j "$(nproc)" --target zem-hall
state=${XDG_STATE_HOME:-$HOME/.local/state}/zem
mkdir -p "$state"
database=(--database "$state/hall.db")
[[ " $* " != *" --database "* ]] || database=()
exec build/hall/zem-hall "${database[@]}" --page build-web/page "$@"
