#!/usr/bin/env bash
# The fonts as a hostile machine has them: a font configuration that is an
# endless device, or that includes a pipe nobody writes, gives the line that
# names the font package, not a start that never ends; a face file removed
# while the game runs changes nothing, text in new sizes included.
set -uo pipefail
# shellcheck source=tests/e2e/xsession.sh
source "$(dirname "$0")/xsession.sh"
start_display

missing_font="zem: no sans-serif font found; install the package fonts-roboto-unhinted (or fonts-liberation2)"

# Runs the program with this font configuration; it must end with the
# missing-font line and status 2 by itself.
expect_missing_font() {
  local output status
  output=$(FONTCONFIG_FILE=$1 timeout -k 2 20 "$zem" 2>&1)
  status=$?
  [[ $status -eq 2 ]] || fail "with the font configuration $1 the status is $status, not 2"
  [[ $output == "$missing_font" ]] || fail "with the font configuration $1 it said: $output"
}

expect_missing_font /dev/zero
mkfifo "$work/nobody-writes"
printf '<?xml version="1.0"?>\n<fontconfig><include>%s</include></fontconfig>\n' "$work/nobody-writes" >"$work/pipe.conf"
expect_missing_font "$work/pipe.conf"

# A folder with copies of the game's two faces, which go while it runs.
mkdir "$work/fonts"
for style in Regular Bold; do
  cp "$(fc-match --format='%{file}' "Roboto:style=$style")" "$work/fonts/"
done
printf '<?xml version="1.0"?>\n<fontconfig><dir>%s</dir><cachedir>%s</cachedir></fontconfig>\n' \
  "$work/fonts" "$work/fontcache" >"$work/fonts.conf"
export FONTCONFIG_FILE=$work/fonts.conf
start_zem
poll 10 title_shown || fail "the title texts are not shown"
rm -r "$work/fonts"
# The About window's text comes in sizes the main window has not used.
on_title 10 about_open xdotool mousemove --window "$main" 301 49 click 1 \
  || fail "no About window after a click in the corner"
sleep 1
program_ended && fail "the program ended when its font files were removed"
close_zem
pass
