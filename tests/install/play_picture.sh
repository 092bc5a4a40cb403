#!/usr/bin/env bash
# The README's play picture shows what its caption says: on the script's
# last pulse the game is being played, the disc is alive and all four
# monsters are frightened.
#
#   play_picture.sh ZEM_REPLAY SCRIPT
set -euo pipefail

replay=$1
script=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

last=$(XDG_CONFIG_HOME=$scratch "$replay" "$script" | tail -n 1)
state=$(grep -o '^{"pulse":[0-9]*,"state":[0-9-]*' <<<"$last" | sed 's/.*://')
die=$(grep -o '"die":[0-9]*' <<<"$last" | sed 's/.*://')
frightened=$({ grep -o '"blue":[1-9][0-9]*' <<<"$last" || true; } | wc -l)

[[ $state == 1 ]] || { echo "FAIL: the game is not being played (state $state)"; exit 1; }
[[ $die == 0 ]] || { echo "FAIL: the disc has been caught (die $die)"; exit 1; }
[[ $frightened == 4 ]] || { echo "FAIL: $frightened monsters are frightened, not 4"; exit 1; }
echo "four frightened monsters and the disc alive on the last pulse"
