#!/usr/bin/env bash
# Installs the Debian packages that one command needs, when any of them is
# missing. Uses sudo when not run as root.
#
#   deps.sh play    building and running the game
#   deps.sh check   that, and running every test
#
# Every name holds on each release: no package carries a compiler's version.
set -euo pipefail

# Compilers and build tools, the libraries the game links and its font.
play=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-ttf-dev libfontconfig-dev libpng-dev zlib1g-dev
  fonts-roboto-unhinted
)
# The unit tests; the real window under a virtual display and the key presses
# sent to it; the fuzzer (clang and its runtime); the package's checkers; the
# benchmarks' display probe, their X damage events and the instruction counter.
check=(
  "${play[@]}"
  libgtest-dev
  xvfb xdotool libx11-dev x11-utils libxdamage-dev valgrind
  clang libclang-rt-dev
  desktop-file-utils man-db lintian appstream
)

case ${1-} in
  play) wanted=("${play[@]}") ;;
  check) wanted=("${check[@]}") ;;
  *) echo "usage: deps.sh play|check" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ $status == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
