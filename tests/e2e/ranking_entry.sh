#!/usr/bin/env bash
# A game whose 50 points beat half of a ranking of low scores: its row shows
# in red in the panel, the player types a name (a typo taken back with
# backspace, an accented letter that the name cannot hold, the keypad's 8
# with Num Lock on, which types the digit, and off, which does not) and Enter, and the
# ranking file then holds the header and the ten entries with the new one in
# sixth place. Started again, the program shows the name in that row.
set -uo pipefail
# shellcheck source=tests/e2e/xsession.sh
source "$(dirname "$0")/xsession.sh"
start_display

header='!zem ver.0.02  <Nolv-lodrevi>'
mkdir -p "$settings_folder/Nolv"
ranking_file=$settings_folder/Nolv/zem.dat
# Entries without names, so that the one name typed is the only text in the
# name column.
printf '%s\n' "$header" "100 " "90 " "80 " "70 " "60 " "40 " "30 " "20 " "10 " "5 " >"$ranking_file"
expected=$work/expected.dat
printf '%s\n' "$header" "100 " "90 " "80 " "70 " "60 " "50 Abc8           " "40 " "30 " "20 " "10 " >"$expected"
placed=$work/placed.dat
cp "$ranking_file" "$placed"

# The window pixels of one row of the panel (index 0 to 9) in one column.
row_top() { echo $((80 + 30 * $1 + 36)); }
row_bottom() { echo $((80 + 30 * $1 + 62)); }
rank_column=(52 88)
score_column=(100 170)
name_column=(188 323)
in_row() {
  local row=$1 left=$2 right=$3; shift 3
  seen "$left" "$(row_top "$row")" "$right" "$(row_bottom "$row")" "$@"
}
nothing_in_row() {
  local row=$1 left=$2 right=$3 colour=$4
  unseen "$left" "$(row_top "$row")" "$right" "$(row_bottom "$row")" "$colour"
}
new_row_red() {
  in_row 5 "${rank_column[@]}" $gameover_red 10 && in_row 5 "${score_column[@]}" $gameover_red 30
}
file_written() {
  cmp -s "$ranking_file" "$expected"
}

# The same game drawn headless, over at pulse 403.
reference 420 "1 key 32" "421 end"
gameover_picture=$(reference_picture 420)

start_zem
poll 5 title_shown || fail "the title texts are not shown"
xdotool key space
poll 5 ready_shown || fail "a key on the title did not start a game"
poll 90 gameover_shown "$gameover_picture" || fail "the game did not end"
poll 10 panel_shown || fail "the ranking panel did not follow the game"
poll 5 new_row_red || fail "the new entry's row is not red in sixth place"
for row in 0 1 2 3 4 6 7 8 9; do
  nothing_in_row "$row" 52 323 $gameover_red || fail "row $((row + 1)) is red, not only the new entry's"
done

for key in A b x eacute BackSpace c; do
  xdotool key "$key"
done
set_numlock on
press KP_8
set_numlock off
press KP_8
poll 5 in_row 5 "${name_column[@]}" $gameover_red 100 || fail "the typed name does not show in the new row"
cmp -s "$ranking_file" "$placed" || fail "the ranking file changed before the name was complete"
xdotool key Return
poll 5 file_written || fail "the ranking file holds: $(cat -A "$ranking_file")"
poll 15 title_shown || fail "the title did not return after the name entry"
close_zem

# Started again: the ranking read back shows the name in the sixth row only.
reference 55 "60 end"
start_zem
poll 15 panel_shown || fail "the ranking panel did not come after the restart"
poll 5 looks_like "$(reference_picture 55)" "${ranking_panel[@]}" || fail "the panel does not show the saved ranking"
in_row 5 "${name_column[@]}" FFFFFF 100 || fail "the saved name is not in the sixth row"
for row in 0 1 2 3 4 6 7 8 9; do
  nothing_in_row "$row" "${name_column[@]}" FFFFFF || fail "row $((row + 1)) has a name"
done
close_zem
pass
