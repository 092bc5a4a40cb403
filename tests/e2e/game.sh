#!/usr/bin/env bash
# A whole game played without touching a key: the disc runs left and is
# caught three times, "GAME OVER" shows in red over the last playfield, the
# ranking panel follows (50 points do not make the default ranking) and then
# the title returns.
set -uo pipefail
# shellcheck source=tests/e2e/xsession.sh
source "$(dirname "$0")/xsession.sh"
start_display

# The same game drawn headless: a key before pulse 1, game over at pulse 403,
# the ranking shown from 433 to 483, the title from 504.
reference 420,440 "1 key 32" "445 end"
gameover_picture=$(reference_picture 420)
ranking_picture=$(reference_picture 440)

start_zem
poll 5 title_shown || fail "the title texts are not shown"
xdotool key space
poll 5 ready_shown || fail "a key on the title did not start a game"

poll 90 gameover_shown "$gameover_picture" || fail "no red \"GAME OVER\" over the last playfield"
poll 10 panel_shown || fail "the ranking panel did not follow the game"
poll 5 looks_like "$ranking_picture" "${ranking_panel[@]}" || fail "the panel does not show the unchanged ranking"
unseen "${ranking_panel[@]}" $gameover_red || fail "a score that did not make the ranking has a red row"
poll 15 title_shown || fail "the title did not return after the ranking"

close_zem
pass
