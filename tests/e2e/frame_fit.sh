#!/usr/bin/env bash
# Under a window manager the automatic scale counts the window's frame: on a
# screen 970 pixels high, twice the window's 476 with a title bar does not
# fit, though twice it alone (952) would, so the window opens at 1:1; a
# ZEM_SCALE of 2 is refused there with one line on standard error.
set -uo pipefail
screen_size=1280x970
# shellcheck source=tests/e2e/xsession.sh
source "$(dirname "$0")/xsession.sh"
start_display

openbox >/dev/null 2>&1 &
wm_pid=$!
trap 'kill "$wm_pid" 2>/dev/null; cleanup' EXIT
wm_running() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"
}
poll 5 wm_running || fail "the window manager did not start"

framed() {
  [[ $(xprop -id "$main" _NET_FRAME_EXTENTS 2>/dev/null) == *=* ]]
}

start_with unset
poll 5 framed || fail "the window manager gave the window no frame"
poll 5 sized 376x476 || fail "the window is $(window_size "$main"), not 376x476 with its frame on 1280x970"
sleep 0.5
sized 376x476 || fail "the window grew to $(window_size "$main")"
[[ ! -s $errors ]] || fail "the automatic scale gave: $(cat "$errors")"
close_zem

start_with 2
poll 5 sized 376x476 || fail "ZEM_SCALE=2 gave a window of $(window_size "$main") on 1280x970"
[[ $(wc -l <"$errors") -eq 1 ]] && grep -q "ZEM_SCALE=2 does not fit the desktop; using 1" "$errors" \
  || fail "ZEM_SCALE=2 gave: $(cat "$errors")"
close_zem
pass
