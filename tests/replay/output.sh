#!/usr/bin/env bash
# The replay tool refuses a script that is not a file and a scale it has
# not, fails with status 1
# when its states cannot be written, and writes names as the text they are.
# shellcheck source=tests/replay/session.sh
source "$(dirname "$0")/session.sh"
export XDG_CONFIG_HOME=$work/config

printf '%s\n' "3 end" >"$work/script"

mkdir "$work/folder"
status=$("$replay" "$work/folder" 2>"$work/err" >"$work/out"; echo $?)
[[ $status -eq 2 ]] || fail "a folder as the script gave status $status, not 2"
[[ ! -s "$work/out" ]] || fail "a folder as the script was played"
grep -q "folder: is a folder" "$work/err" || fail "a folder was refused without saying so: $(cat "$work/err")"

for scale in 0 9 x; do
  status=$("$replay" --scale "$scale" "$work/script" 2>"$work/err" >"$work/out"; echo $?)
  [[ $status -eq 2 && ! -s "$work/out" ]] || fail "--scale $scale gave status $status, not 2"
  grep -q "from 1 to 8" "$work/err" || fail "--scale $scale was refused as: $(cat "$work/err")"
done

status=$("$replay" "$work/script" 2>"$work/err" >&-; echo $?)
[[ $status -eq 1 ]] || fail "a closed standard output gave status $status, not 1"
grep -q "cannot write" "$work/err" || fail "a closed standard output went unreported"

status=$("$replay" "$work/script" 2>"$work/err" >/dev/full; echo $?)
[[ $status -eq 1 ]] || fail "a full disk gave status $status, not 1"
grep -q "No space left" "$work/err" || fail "a full disk was reported as: $(cat "$work/err")"

# Names as the ranking holds them: UTF-8 text as it is, a byte that starts no
# UTF-8 character and a cut-off character as escapes, quotes and backslashes
# escaped.
mkdir -p "$work/config/Nolv"
printf '%s\n' '!zem ver.0.02  <Nolv-lodrevi>' '500 é' $'400 a\xff\xe2\x82' '300 "q\' >"$work/config/Nolv/zem.dat"
"$replay" "$work/script" >"$work/out" 2>"$work/err" || fail "the replay failed: $(cat "$work/err")"
expected='"records":[[500,"é"],[400,"a\u00ff\u00e2\u0082"],[300,"\"q\\"],'
tail -n 1 "$work/out" | grep -qF "$expected" || fail "names written as $(tail -n 1 "$work/out" | grep -o '"records.*')"
# Where the game's random sequence stands, a top-level number: the monsters
# that roam in the first seconds of play have drawn from it.
printf '%s\n' "1 key 32" "80 end" >"$work/play"
"$replay" "$work/play" >"$work/out" 2>"$work/err" || fail "the replay failed: $(cat "$work/err")"
head -n 1 "$work/out" | grep -q '^{[^{]*"randoms":0,' || fail "the first state does not start from 0 numbers drawn"
tail -n 1 "$work/out" | grep -q '^{[^{]*"randoms":[1-9][0-9]*,' || fail "the last state gives no numbers drawn: $(tail -n 1 "$work/out" | cut -c 1-200)"
echo "replay output: pass"
