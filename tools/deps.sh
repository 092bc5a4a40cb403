#!/usr/bin/env bash
# Installs the Debian packages that one command needs, when any of them is
# missing. Uses sudo when not run as root.
#
#   deps.sh play    building and running the game
#   deps.sh check   that, and running every test
#   deps.sh bench   building the game and the benchmarks, and running them
#   deps.sh hall    building the hall and running it
#
# Every name holds on each release: no package carries a compiler's version.
set -euo pipefail

# Compilers and build tools, the libraries the game links and its font.
play=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-ttf-dev libfontconfig-dev libxcb1-dev libpng-dev zlib1g-dev
  fonts-roboto-unhinted
)
# The X libraries of the test helpers and the benchmarks' programs, which
# builds with tests include; the real window under a virtual display and the
# key presses and clicks sent to it; a window manager that frames it, and
# the tool that tells when that one runs.
x11=(libx11-dev libxdamage-dev xvfb xdotool openbox x11-utils)
# The hall's HTTP server, JSON, its two databases and the digest of a run;
# PostgreSQL's server, which its tests start, the client they send runs with
# and the reader of its answers.
hall=(
  "${play[@]}"
  libcpp-httplib-dev nlohmann-json3-dev libsqlite3-dev libpqxx-dev libssl-dev
  postgresql curl jq
)
# The hall with its tests; the unit tests (and stb_truetype and the font tools, for the test that
# holds the page's text, in the faces it ships, to the desktop's); the fuzzer
# (clang and its runtime); the package's checkers; the shell scripts'
# checker; the system call tracer that makes a read fail and that slows and
# stops saves.
check=(
  "${hall[@]}" "${x11[@]}"
  libgtest-dev libstb-dev fonttools
  clang libclang-rt-dev
  desktop-file-utils man-db lintian appstream
  shellcheck strace
)
# The benchmarks: the X tools above (x11-utils has their display probe) and
# the instruction counter; the system call tracer that tells the face zem
# reads; the hall and the load tool that measures it.
bench=("${hall[@]}" "${x11[@]}" valgrind strace wrk)

case ${1-} in
  play) wanted=("${play[@]}") ;;
  check) wanted=("${check[@]}") ;;
  bench) wanted=("${bench[@]}") ;;
  hall) wanted=("${hall[@]}") ;;
  *) echo "usage: deps.sh play|check|bench|hall" >&2; exit 2 ;;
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
