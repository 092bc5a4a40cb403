#!/usr/bin/env bash
# What a player sees on starting the program: the title screen in a window of
# 376 by 476 pixels, after five seconds the green ranking panel with the
# default ranking, which a key closes; then any key starts a game, and
# "READY !" shows in yellow for one second over the first stage.
set -uo pipefail
# shellcheck source=tests/e2e/xsession.sh
source "$(dirname "$0")/xsession.sh"
start_display

# The same start drawn headless: the ranking shown at pulse 51 (a key before
# pulse 60 closes it, a key before pulse 70 starts the game).
reference 55,72 "60 key 32" "70 key 120" "75 end"
ranking_picture=$(reference_picture 55)
ready_picture=$(reference_picture 72)

start_zem
geometry=$(xdotool getwindowgeometry "$main" | sed -n 's/.*Geometry: //p')
[[ $geometry == 376x476 ]] || fail "the window's content is $geometry, not 376x476"
poll 5 title_shown || fail "the title texts are not shown"
title_at=$SECONDS

poll 15 panel_shown || fail "the ranking panel did not come"
waited=$((SECONDS - title_at))
((waited >= 4)) || fail "the ranking came after $waited seconds, not 5"
poll 5 looks_like "$ranking_picture" "${ranking_panel[@]}" || fail "the panel does not show the default ranking"
for row in $(seq 0 9); do
  top=$((80 + 30 * row + 36))
  bottom=$((top + 26))
  seen 52 "$top" 88 "$bottom" FFFFFF 10 && seen 100 "$top" 170 "$bottom" FFFFFF 30 \
    && seen 190 "$top" 320 "$bottom" FFFFFF 30 || fail "row $((row + 1)) of the ranking is not drawn in white"
done

# A key while the ranking is shown only closes it.
xdotool key space
poll 5 panel_hidden || fail "a key did not close the ranking"
poll 5 title_shown || fail "the title did not come back after the ranking"
sleep 0.5
unseen "${playfield[@]}" $wall_blue || fail "the key that closed the ranking started a game"

# Any other key starts a game.
xdotool key x
poll 5 ready_shown || fail "no yellow \"READY !\" after a key on the title"
ready_at=${EPOCHREALTIME/./}
looks_like "$ready_picture" "${playfield_without_message[@]}" || fail "the first stage is not drawn as it should be"
poll 5 ready_gone || fail "\"READY !\" did not disappear"
shown=$(((${EPOCHREALTIME/./} - ready_at) / 1000))
((shown >= 700)) || fail "\"READY !\" showed for $shown ms, not one second"

close_zem
pass
