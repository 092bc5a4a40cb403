#!/usr/bin/env bash
# Replay scripts name keys as well as give their bytes: a script with names
# and characters plays the same game as the one with decimal bytes, and a
# word that is no key stops the tool with the line it stands on.
# shellcheck source=tests/replay/session.sh
source "$(dirname "$0")/session.sh"

printf '%s\n' "12 key left" "20 key up" "25 key A" "28 key escape enter" "40 end" >"$work/names"
printf '%s\n' "12 key 28" "20 key 30" "25 key 65" "28 key 27 10" "40 end" >"$work/bytes"
"$replay" "$work/names" >"$work/names.out" || fail "the script with key names was refused"
"$replay" "$work/bytes" >"$work/bytes.out" || fail "the script with decimal bytes was refused"
cmp -s "$work/names.out" "$work/bytes.out" || fail "key names play another game than their bytes"
printf '%s\n' "12 key left " "20 key 30 " "25 key A  " "28 key escape enter " "40 end " >"$work/spaced"
"$replay" "$work/spaced" >"$work/spaced.out" || fail "a script with spaces at its lines' ends was refused"
cmp -s "$work/spaced.out" "$work/bytes.out" || fail "spaces at the lines' ends play another game"

# Also with a space after the word, which must not hide it.
for line in "1 key 65 256" "1 key 65 abc" "1 key -1" "1 key" "1 key 256 " "1 key 12ab " "x key 65"; do
  printf '%s\n' "# a comment" "$line" >"$work/bad"
  refused "$work/bad" 2 "'$line'"
done
echo "replay key names: pass"
