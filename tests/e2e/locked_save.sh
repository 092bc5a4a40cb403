#!/usr/bin/env bash
# Another program holds the ranking's lock and keeps it: a game that ends in
# the ranking and saves a name waits for it, says so in one line after a
# second, and its window still closes with Ctrl+Q, saying that the entry was
# not saved and leaving the file as it was.
set -uo pipefail
# shellcheck source=tests/e2e/xsession.sh
source "$(dirname "$0")/xsession.sh"
start_display

mkdir -p "$settings_folder/Nolv"
ranking_file=$settings_folder/Nolv/zem.dat
lock_file=$settings_folder/Nolv/.zem.dat.lock
# Low scores, so that the 50 points of a game left to itself make the ranking.
printf '%s\n' '!zem ver.0.02  <Nolv-lodrevi>' "10 a" "9 b" "8 c" "7 d" "6 e" "5 f" "4 g" "3 h" "2 i" "1 j" >"$ranking_file"
cp "$ranking_file" "$work/before"

# A process that takes the lock and keeps it until it is killed.
(
  exec 9>"$lock_file"
  flock 9
  exec sleep 600
) &
holder=$!
trap 'kill "$holder" 2>/dev/null; cleanup' EXIT
poll 5 bash -c "! flock -n '$lock_file' true" || fail "the holder did not take the lock"

entry_asked() {
  panel_shown && seen 52 116 88 418 "$gameover_red" 10
}
waiting_said() {
  grep -q "waiting to save the ranking: another zem holds its lock $lock_file" "$errors"
}

start_with "$ZEM_SCALE"
started=
for _ in 1 2 3; do
  xdotool key space
  poll 2 ready_shown && started=yes && break
done
[[ -n $started ]] || fail "a key on the title did not start the game"
poll 90 entry_asked || fail "the game did not end in the ranking"
xdotool type Ann
xdotool key Return
poll 5 waiting_said || fail "the save did not say that it waits: $(cat "$errors")"
xdotool key ctrl+q
wait_exit
[[ $exit_status -eq 1 ]] || fail "exit status $exit_status, not 1"
grep -q "the ranking was not saved: the game ended while another zem held its lock $lock_file" "$errors" \
  || fail "the quit did not say that the entry was not saved: $(cat "$errors")"
cmp -s "$ranking_file" "$work/before" || fail "the file changed: $(cat "$ranking_file")"
pass
