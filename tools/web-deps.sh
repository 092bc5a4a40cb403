#!/usr/bin/env bash
# Installs what building and serving the page needs, when any of it is
# missing: Debian's Emscripten (with its own prebuilt libraries, so nothing
# is downloaded at build time), node, stb_truetype and the game's faces.
# With --tests, also what the page's tests need: Debian's Chromium and the
# npm packages of tests/web (puppeteer-core, which never downloads a browser).
# Uses sudo when not run as root.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake make emscripten libstb-dev fonts-roboto-unhinted)
[[ ${1:-} == --tests ]] && packages+=(chromium)
# node and npm may come from elsewhere than Debian; only what is missing is installed.
command -v node >/dev/null || packages+=(nodejs)
[[ ${1:-} == --tests ]] && ! command -v npm >/dev/null && packages+=(npm)

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ $status == "install ok installed" ]] || missing+=("$package")
done
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "Installing: ${missing[*]}"
  sudo=()
  [[ $(id -u) -eq 0 ]] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [[ ${1:-} == --tests ]] && ! cmp -s tests/web/package-lock.json tests/web/node_modules/.package-lock.json; then
  PUPPETEER_SKIP_DOWNLOAD=1 npm ci --prefix tests/web --no-audit --no-fund --loglevel=error
fi
exit 0
