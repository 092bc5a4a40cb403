#!/usr/bin/env bash
# A recording starts from the ranking its header names, held in memory: a
# score that enters it takes a name there and no ranking file is read or
# written. A recording of another version, or with a damaged line, is
# refused with the line's number and status 2; one cut short plays to its
# last whole line.
# shellcheck source=tests/replay/session.sh
source "$(dirname "$0")/session.sh"
zem_version=$2
export XDG_CONFIG_HOME=$work/config

header() {
  echo "recording 1 zem $1"
  echo "scale 2"
  for _ in $(seq 10); do echo "rank 0 nobody"; done
}
# The game of the untouched keyboard ends with 50 points; its ranking shows at 433.
{ header "$zem_version"; printf '%s\n' "1 key 32" "440 key Z" "441 key enter" "450 end"; } >"$work/run"
"$replay" "$work/run" >"$work/states" || fail "the recording was refused"
tail -n 1 "$work/states" | grep -qF '"records":[[50,"Z              "],[0,"nobody"]' \
  || fail "the entry did not go into the recorded ranking: $(tail -n 1 "$work/states")"
[[ ! -e $XDG_CONFIG_HOME ]] || fail "the replay of a recording touched the settings folder"

{ header 0.000; echo "1 end"; } >"$work/old"
{ header "$zem_version"; echo "rank 5 eleventh"; } >"$work/long"
{ header "$zem_version"; echo "5 key left"; echo "4 key up"; } >"$work/back"
for case in "old 1" "long 13" "back 14"; do
  set -- $case
  refused "$work/$1" "$2" "the $1 recording"
done
# A recording cut short as it was written (a full disk, a limit on its
# size) plays to its last whole line, the cut line left out, and says so.
{ header "$zem_version"; printf '%s\n' "1 key 32" "40 key left"; printf '60 key ri'; } >"$work/cut"
"$replay" "$work/cut" >"$work/states" 2>"$work/said" || fail "the cut recording was refused: $(cat "$work/said")"
[[ $(cat "$work/said") == "zem-replay: $work/cut:15: the last line is cut short: the run was cut, and plays to pulse 41" ]] \
  || fail "the cut recording said: $(cat "$work/said")"
(($(wc -l <"$work/states") == 41)) || fail "the cut recording played $(wc -l <"$work/states") pulses, not 41"
echo "replay recordings: pass"
