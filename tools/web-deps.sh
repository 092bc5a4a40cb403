#!/usr/bin/env bash
# Installs what building and serving the page needs, when any of it is
# missing: what the desktop build needs (its mkicon draws the page's icons),
# Debian's Emscripten (with its own prebuilt libraries, so nothing is
# downloaded at build time), node and npm, stb_truetype, the game's faces and
# the font tools that cut them to the page's glyphs, and the npm packages of
# tools/webpage (the script's minifier). With --tests, also what the page's
# tests need: the three engines they run in (Debian's Chromium, Firefox ESR
# and WebKitGTK's WebDriver), the virtual display WebKit draws on, and the
# npm packages of tests/web (puppeteer-core, which never downloads a browser,
# and the audit). Uses sudo when not run as root.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/deps.sh play
packages=(cmake make emscripten libstb-dev fonts-roboto-unhinted fonttools)
[[ ${1:-} == --tests ]] && packages+=(chromium firefox-esr webkit2gtk-driver xvfb)
# node and npm may come from elsewhere than Debian; only what is missing is installed.
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)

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

# The npm packages of a folder, installed when its lock file says otherwise.
npmpackages() {
  if ! cmp -s "$1/package-lock.json" "$1/node_modules/.package-lock.json"; then
    PUPPETEER_SKIP_DOWNLOAD=1 npm ci --prefix "$1" --no-audit --no-fund --loglevel=error
  fi
}
npmpackages tools/webpage
[[ ${1:-} == --tests ]] && npmpackages tests/web
exit 0
