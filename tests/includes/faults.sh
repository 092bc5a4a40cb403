#!/usr/bin/env bash
# The include check on small trees of its own: each include against the
# layers, in every spelling, each header of SDL or of the browser outside its
# back end, and a cycle is a fault named with its file and line; a tree
# without one passes, a system header named like a file of the project
# included.
set -uo pipefail
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# A tree with a header in every layer, and the files given as PATH=TEXT.
tree() {
  rm -rf "$work/tree"
  local folder
  for folder in app runs game ranking maze gfx platform platform/sdl platform/web platform/posix hall replay tests \
    tools bench; do
    mkdir -p "$work/tree/$folder"
    echo '#pragma once' >"$work/tree/$folder/x.h"
  done
  local file
  for file in "$@"; do
    printf '%s\n' "${file#*=}" >"$work/tree/${file%%=*}"
  done
}

# file=text ... expected: the check fails and says what was expected.
faults=(
  'ranking/a.cpp=#include "game/x.h"|ranking/a.cpp:1: includes game/x.h'
  'ranking/a.cpp=#include <game/x.h>|ranking/a.cpp:1: includes game/x.h'
  'ranking/a.cpp=#  include "game/x.h"|ranking/a.cpp:1: includes game/x.h'
  'platform/a.cpp= # include <platform/sdl/x.h>|platform/a.cpp:1: includes platform/sdl/x.h'
  'game/a.cpp=#include <SDL2/SDL.h>|only the desktop back end'
  'platform/a.cpp=#include "SDL_ttf.h"|only the desktop back end'
  'game/a.cpp=#include <emscripten/html5.h>|only the browser back end'
  'platform/sdl/a.cpp=#include <emscripten.h>|only the browser back end'
  'maze/a.h=#include "maze/b.h"|include cycle: maze/'
  'replay/a.cpp=#include "hall/x.h"|replay/a.cpp:1: includes hall/x.h'
  'hall/a.cpp=#include <SDL2/SDL.h>|only the desktop back end'
  'runs/a.cpp=#include <fcntl.h>|runs/a.cpp:1: includes fcntl.h: the game reaches files through platform/storage.h'
  'app/a.cpp=# include "sys/stat.h"|app/a.cpp:1: includes sys/stat.h'
  'ranking/a.cpp=#include <unistd.h>|ranking/a.cpp:1: includes unistd.h'
)
for case in "${faults[@]}"; do
  file=${case%%|*}
  said=${case#*|}
  tree "$file" 'maze/b.h=#include "a.h"'
  bash "$check" "$work/tree" 2>"$work/err" && fail "'${file#*=}' in ${file%%=*} passed"
  grep -qF "$said" "$work/err" || fail "'${file#*=}' in ${file%%=*} gave: $(cat "$work/err")"
done

# Includes down the layers, in the back ends and of system headers pass:
# <png.h> is the library's, not platform/png.h beside the includer.
tree 'game/a.cpp=#include <vector>' 'app/a.cpp=#include <game/x.h>' \
  'platform/png.h=#pragma once' $'platform/png.cpp=#include "platform/png.h"\n#include <png.h>' \
  'platform/sdl/a.cpp=#include <SDL2/SDL.h>' 'platform/web/a.cpp=#include <emscripten/html5.h>' \
  'platform/posix/a.cpp=#include <sys/file.h>' 'hall/a.cpp=#include <unistd.h>' 'app/b.cpp=#include <cstdio>'
bash "$check" "$work/tree" 2>"$work/err" || fail "a sound tree gave: $(cat "$work/err")"
echo "include check: pass"
