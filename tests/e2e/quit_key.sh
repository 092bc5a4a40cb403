#!/usr/bin/env bash
# Ctrl+Q ends the program as the main window's close button does, with
# status 1: on the title, during a game, and with the keyboard in the About
# window.
set -uo pipefail
# shellcheck source=tests/e2e/xsession.sh
source "$(dirname "$0")/xsession.sh"
start_display

quit_with_ctrl_q() {
  xdotool key ctrl+q
  wait_exit
  [[ $exit_status -eq 1 ]] || fail "exit status $exit_status after Ctrl+Q $1, not 1"
}

start_zem
poll 5 title_shown || fail "the title texts are not shown"
quit_with_ctrl_q "on the title"

start_zem
xdotool key x
poll 5 ready_shown || fail "no \"READY !\" after a key on the title"
quit_with_ctrl_q "during a game"

start_zem
on_title 10 about_open xdotool mousemove --window "$main" 301 49 click 1 \
  || fail "no About window after a click in the corner"
about=$(find_window "$about_title")
xdotool windowfocus --sync "$about"
quit_with_ctrl_q "in the About window"

pass
