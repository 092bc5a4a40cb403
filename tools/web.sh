#!/usr/bin/env bash
# Installs what is missing, builds the page in build-web/ and serves it on
# 127.0.0.1: open the address it prints in a browser to play.
#
#   bash tools/web.sh [PORT]      (8000 by default)
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/web-deps.sh
bash tools/web-build.sh
exec node tools/webserve.mjs build-web "${1:-8000}"
