#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing zem need,
# when any of them is missing. Uses sudo when not run as root.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-ttf-dev libfontconfig-dev fonts-roboto-unhinted fonts-liberation2 fonts-dejavu-core
  libpng-dev zlib1g-dev
  googletest libgtest-dev libbenchmark-dev
  xvfb xdotool x11-utils libx11-dev libxdamage-dev valgrind
  clang libclang-rt-14-dev
  dpkg-dev desktop-file-utils man-db
)

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ $status == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
