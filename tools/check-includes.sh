#!/usr/bin/env bash
# Holds every #include of the sources to the layers the libraries link:
#   app -> runs -> game -> ranking, maze, gfx -> platform
# with the back ends (platform/sdl, platform/headless, platform/web) and the
# desktop's files and pictures (platform/posix) on top of the common
# platform, which includes none of them; the hall and the headless game
# (replay) sit on top. Only the desktop back end knows SDL, beside its own
# tests and the benchmarks' bare SDL floor; only the browser back end knows
# the browser's headers, beside the page's test hook. The game's layers
# (app, runs, game, ranking, maze, gfx) make their system calls on files
# through the platform's storage (platform/storage.h), never through the
# system's own headers for them; the hall, a server of its own that starts
# its judges, may. The programs (tests, tools, bench) may include any layer.
# No file includes itself through others. Every spelling of an include counts: quotes
# or angle brackets, blanks after the '#'. Prints one line a fault and fails
# when there is any.
#
#   bash tools/check-includes.sh [SOURCE_ROOT]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

# What each layer may include, itself first.
declare -A allowed=(
  [app]="app runs game ranking maze gfx platform"
  [runs]="runs game ranking maze gfx platform"
  [game]="game ranking maze gfx platform"
  [ranking]="ranking platform"
  [maze]="maze platform"
  [gfx]="gfx platform"
  [platform]="platform"
  [platform/sdl]="platform/sdl platform"
  [platform/headless]="platform/headless platform"
  [platform/web]="platform/web platform"
  [platform/posix]="platform/posix platform"
  [hall]="hall replay app runs game ranking maze gfx platform"
  [replay]="replay app runs game ranking maze gfx platform/headless platform/sdl platform"
)
sdl_allowed='^(platform/sdl/|tests/sdl/|bench/floor\.cpp$)'
browser_allowed='^(platform/web/|tools/pagehook\.cpp$)'
system_files='^(fcntl|unistd|sys/file|sys/stat)\.h$'
storage_only='^(app|runs|game|ranking|maze|gfx)/'

# Sets layer to that of a path: the deepest folder of the table that holds
# it, or none for the programs'.
layerof() {
  local folder=${1%/*}
  while [[ $folder == */* && -z ${allowed[$folder]:-} ]]; do
    folder=${folder%/*}
  done
  layer=""
  [[ -z ${allowed[$folder]:-} ]] || layer=$folder
}

# Sets target to the file an include names: from the source root, beside
# the includer (quoted names only: a system header in angle brackets may
# share a project file's name), or from the tests' folder; empty for none of
# the project's.
resolve() {
  local includer=$1 name=$2 quoted=$3 candidate candidates=("$2")
  [[ $quoted == '"' ]] && candidates+=("${includer%/*}/$name")
  candidates+=("tests/$name")
  target=""
  for candidate in "${candidates[@]}"; do
    if [[ -f $candidate ]]; then
      target=$candidate
      return
    fi
  done
}

faults=0
fault() {
  echo "$1" >&2
  faults=$((faults + 1))
}

declare -A includes=()
while IFS=: read -r file line text; do
  [[ $text =~ ^[[:space:]]*\#[[:space:]]*include[[:space:]]*([\<\"])([^\>\"]+)[\>\"] ]] || continue
  quote=${BASH_REMATCH[1]}
  name=${BASH_REMATCH[2]}
  if [[ $name =~ ^(SDL2/)?SDL ]]; then
    [[ $file =~ $sdl_allowed ]] ||
      fault "$file:$line: includes $name: only the desktop back end (platform/sdl/) may include SDL"
    continue
  fi
  if [[ $name =~ ^emscripten(/|\.h$) ]]; then
    [[ $file =~ $browser_allowed ]] ||
      fault "$file:$line: includes $name: only the browser back end (platform/web/) may include the browser's headers"
    continue
  fi
  if [[ $name =~ $system_files ]]; then
    [[ ! $file =~ $storage_only ]] ||
      fault "$file:$line: includes $name: the game reaches files through platform/storage.h"
    continue
  fi
  resolve "$file" "$name" "$quote"
  [[ -n $target ]] || continue
  includes[$file]+=" $target"
  layerof "$file"
  from=$layer
  layerof "$target"
  to=$layer
  [[ -n $from && -n $to ]] || continue
  [[ " ${allowed[$from]} " == *" $to "* ]] ||
    fault "$file:$line: includes $name: $from/ may include only ${allowed[$from]// /, }"
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include' --include='*.cpp' --include='*.h' --exclude-dir=node_modules \
  app runs game ranking maze gfx platform hall replay tests tools bench)

# Depth first through the includes: a file met again while its own includes
# are being followed closes a cycle.
declare -A state=()
path=()
visit() {
  local file=$1 next
  state[$file]=open
  path+=("$file")
  for next in ${includes[$file]:-}; do
    if [[ ${state[$next]:-} == open ]]; then
      local cycle="" i
      for ((i = ${#path[@]} - 1; i >= 0; i--)); do
        cycle="${path[i]} -> $cycle"
        [[ ${path[i]} == "$next" ]] && break
      done
      fault "include cycle: $cycle$next"
    elif [[ -z ${state[$next]:-} ]]; then
      visit "$next"
    fi
  done
  unset 'path[${#path[@]}-1]'
  state[$file]="done"
}
for file in "${!includes[@]}"; do
  [[ -n ${state[$file]:-} ]] || visit "$file"
done

if ((faults > 0)); then
  echo "$faults fault(s) in the includes" >&2
  exit 1
fi
