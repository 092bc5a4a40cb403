#!/usr/bin/env bash
# Builds the Debian package, unpacks it into a scratch root and checks that
# everything is where the desktop looks for it: the game in the games folder,
# the menu entry and the software centre's description under one id, every
# icon size and the manual page, and the package's own fields. Then the
# distribution's checkers judge it: any error or warning of lintian or
# appstreamcli fails the test.
#
#   package.sh BUILD_DIR CPACK APP_ID ICON_SIZE...
set -uo pipefail

build=$1
cpack=$2
id=$3
sizes=("${@:4}")

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log"
  echo "FAIL: cpack could not build the package"
  exit 1
fi
debs=("$scratch"/out/*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || { echo "FAIL: expected one package, found: ${debs[*]}"; exit 1; }
deb=${debs[0]}
root=$scratch/root
dpkg-deb -x "$deb" "$root" || { echo "FAIL: dpkg-deb cannot unpack $deb"; exit 1; }

# The game and nothing else among the programs: the replay tool is for developers.
[[ -x $root/usr/games/zem ]] || fail "usr/games/zem is missing or not executable"
others=$(find "$root/usr" -maxdepth 1 -mindepth 1 ! -name games ! -name share)
[[ -z $others ]] || fail "more than the games folder and share/ in usr/: $others"
others=$(find "$root/usr/games" -mindepth 1 ! -name zem)
[[ -z $others ]] || fail "more than the game in usr/games: $others"

# The menu entry.
entry=$root/usr/share/applications/$id.desktop
if [[ -f $entry ]]; then
  report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate rejects the menu entry"
  [[ -z $report ]] || fail "desktop-file-validate: $report"
  for line in 'Name=zem' 'Icon=zem' 'Exec=zem' 'StartupWMClass=zem' 'Categories=Game;ArcadeGame;'; do
    grep -qxF "$line" "$entry" || fail "the menu entry lacks $line"
  done
  grep -qx 'Comment=..*' "$entry" || fail "the menu entry lacks a Comment"
else
  fail "usr/share/applications/$id.desktop is missing"
fi

# The icons: an N by N PNG of 8-bit red, green, blue and alpha at each size.
for size in "${sizes[@]}"; do
  icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/zem.png
  if [[ ! -f $icon ]]; then
    fail "no ${size}x${size} icon"
    continue
  fi
  signature=$(od -An -tx1 -N16 "$icon" | tr -d ' \n')
  [[ $signature == 89504e470d0a1a0a0000000d49484452 ]] || fail "the ${size}x${size} icon is not a PNG"
  read -r width height < <(od -An -tu4 --endian=big -j16 -N8 "$icon")
  read -r depth colortype < <(od -An -tu1 -j24 -N2 "$icon")
  [[ $width == "$size" && $height == "$size" ]] || fail "the ${size}x${size} icon is ${width}x${height}"
  [[ $depth == 8 && $colortype == 6 ]] || fail "the ${size}x${size} icon is not 8-bit RGBA (depth $depth, colour type $colortype)"
done
found=$(find "$root/usr/share/icons" -name '*.png' | wc -l)
[[ $found == "${#sizes[@]}" ]] || fail "$found icons where ${#sizes[@]} sizes are made"

# The manual page, in section 6, renders without a warning.
page=$root/usr/share/man/man6/zem.6.gz
if [[ -f $page ]]; then
  warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >"$scratch/page.txt")
  [[ -z $warnings ]] || fail "man warns about the manual page: $warnings"
  for section in NAME SYNOPSIS DESCRIPTION CONTROLS FILES ENVIRONMENT 'EXIT STATUS'; do
    grep -qx "$section" "$scratch/page.txt" || fail "the manual page has no $section section"
  done
  for word in zem.dat XDG_CONFIG_HOME ZEM_SCALE; do
    grep -q "$word" "$scratch/page.txt" || fail "the manual page does not mention $word"
  done
else
  fail "usr/share/man/man6/zem.6.gz is missing"
fi

# The package's own fields.
[[ $(dpkg-deb -f "$deb" Package) == zem ]] || fail "the package is not named zem"
[[ $(dpkg-deb -f "$deb" Section) == games ]] || fail "the package is not in section games"
[[ -n $(dpkg-deb -f "$deb" Description | sed -n 2p) ]] || fail "the package has no long description"
# Each dependency once, the libraries with the versions the game was built against.
depends=$(dpkg-deb -f "$deb" Depends)
for package in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libfontconfig1; do
  [[ ", $depends," == *", $package ("[^,]*")"* ]] || fail "the package does not depend on a version of $package: $depends"
done
[[ ", $depends," == *", fonts-roboto-unhinted | fonts-liberation2,"* ]] || fail "the package does not depend on a font: $depends"
names=$(sed 's/([^)]*)//g; s/|/,/g; s/ //g' <<<"$depends" | tr , '\n')
repeated=$(sort <<<"$names" | uniq -d)
[[ -z $repeated ]] || fail "the package depends more than once on: $repeated"

# The software centre's description, of the package's own version.
metainfo=$root/usr/share/metainfo/$id.metainfo.xml
if [[ -f $metainfo ]]; then
  version=$(dpkg-deb -f "$deb" Version)
  grep -qF "<release version=\"$version\" " "$metainfo" || fail "the metainfo has no release $version"
else
  fail "usr/share/metainfo/$id.metainfo.xml is missing"
fi

# The distribution's checkers, the tree one also matching the metainfo to its menu entry.
judge() {
  local report
  report=$("$@" 2>&1) || fail "$1 finds errors or warnings:"$'\n'"$report"
}
judge lintian --fail-on error,warning "$deb"
judge appstreamcli validate --no-net "$metainfo"
judge appstreamcli validate-tree --no-net "$root"

if [[ $failures -gt 0 ]]; then
  echo "$failures checks failed"
  exit 1
fi
echo "the package installs the game, its menu entry, ${#sizes[@]} icons and its manual page"
