#!/usr/bin/env bash
# A face file removed while the game runs changes nothing, text in new sizes
# included.
set -uo pipefail
source "$(dirname "$0")/xsession.sh"
start_display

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
xdotool mousemove --window "$main" 301 49 click 1
wait_window "about \\(zem\\)" >/dev/null
sleep 1
program_ended && fail "the program ended when its font files were removed"
close_zem
pass
