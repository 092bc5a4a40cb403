#!/usr/bin/env bash
# Helpers for the tests that drive the real program in its own X server.
# Source this file; it starts a private Xvfb and stops it, and the program,
# when the test ends. The tests are called with the paths of the program and
# of the helpers, zem wmclose xprobe zem-replay, and the version the build
# gives the program.
# What it sets is for the scripts that source it.
# shellcheck disable=SC2034

# Job control, so that a program started in the background keeps the default
# answer to SIGINT, as it has when started from a terminal.
set -m

zem=${1:-}
wmclose=${2:-}
xprobe=${3:-}
replay=${4:-}
version=${5:-}

work=$(mktemp -d)
settings_folder=$work/settings
mkdir "$settings_folder"
export XDG_CONFIG_HOME=$settings_folder
# Where the program records its last run: the user's stays untouched.
export XDG_STATE_HOME=$work/state
export ZEM_SCALE=1
# No session bus, as on a machine without a desktop: the libraries under the
# program do not try to launch one (whose failed launch, a child of the
# program, a sanitizer build reports on the program's standard error).
export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-session-bus
# A thread-sanitizer build writes its reports here, and the test fails on any.
export TSAN_OPTIONS="halt_on_error=1 exitcode=66 log_path=$work/tsan ${TSAN_OPTIONS:-}"
zem_pid=
# The ids of the main window and, once a test has waited for it, the About window.
main=
about=
# The main window's title, and where start_with puts the standard error.
main_title="zem ver\\.${version//./\\.}"
# The main window's title while it plays or while it watches a run, which
# says where the watch stands after the window's name.
any_main_title="$main_title( - watch(ing|ed) [0-9]+/[0-9]+.*)?"
about_title="about \\(zem\\)"
errors=$work/stderr

# The window the failure message shows, saved next to the test's output.
fail() {
  echo "FAIL: $*" >&2
  if [[ -n $main && -n $xprobe ]]; then
    local picture
    picture="$PWD/$(basename "$0" .sh)-failure.png"
    "$xprobe" save "$main" "$picture" 2>/dev/null && echo "the window at the failure: $picture" >&2
  fi
  exit 1
}

# The virtual screen's size and colour depth; a test may set screen_size or
# screen_depth before it starts.
# The server takes a free display number itself and writes it once it takes
# connections, so that two tests started at once never share a display.
start_display() {
  rm -f "$work/display"
  # -noreset: between two runs of the program, with no client connected,
  # the server keeps its state, Num Lock included.
  Xvfb -displayfd 3 -screen 0 "${screen_size:-1280x1024}x${screen_depth:-24}" -nolisten tcp -noreset \
    3>"$work/display" >/dev/null 2>&1 &
  xvfb_pid=$!
  poll 10 display_open || fail "could not start Xvfb"
  DISPLAY=":$(<"$work/display")"
  export DISPLAY
}
display_open() {
  [[ $(cat "$work/display" 2>/dev/null) =~ ^[0-9]+$ ]]
}

cleanup() {
  [[ -n $zem_pid ]] && kill "$zem_pid" 2>/dev/null
  [[ -n ${xvfb_pid:-} ]] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Runs the command again every tenth of a second until it succeeds; fails
# after four times the given number of seconds. Every wait is for something
# that must come, so the margin costs nothing when it does: it keeps a test
# that runs beside a full build on a busy machine from failing on a late frame.
poll() {
  local seconds=$1; shift
  local deadline=$((SECONDS + 4 * seconds))
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

# Whether each thread of the program named by its id is held by a tracer
# (the main thread's id is the program's).
traced() {
  local task
  for task in "$@"; do
    grep -q '^TracerPid:[[:space:]]*[1-9]' "/proc/$zem_pid/task/$task/status" 2>/dev/null || return 1
  done
}

# Prints the id of the visible window with exactly this title, if one shows.
find_window() {
  xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1
}
has_window() {
  [[ -n $(find_window "$1") ]]
}
# wait_window TITLE VARIABLE waits up to ten seconds for that window and puts
# its id in the variable; the test fails when none comes.
wait_window() {
  poll 10 has_window "$1" || fail "no window titled '$1'"
  printf -v "$2" '%s' "$(find_window "$1")"
}
about_open() {
  has_window "$about_title"
}

count_windows() {
  xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | wc -l
}

# The size and the place of a window, as WIDTHxHEIGHT and X,Y.
window_size() {
  xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: //p'
}
window_place() {
  xdotool getwindowgeometry "$1" | sed -n 's/.*Position: \([0-9]*,[0-9]*\).*/\1/p'
}
sized() {
  [[ $(window_size "$main") == "$1" ]]
}

# Starts the program and waits for its main window, whose id goes to main;
# the keyboard goes to that window, as it does when a player clicks on it.
# Arguments go to the program.
start_zem() {
  "$zem" "$@" &
  zem_pid=$!
  wait_window "$any_main_title" main
  xdotool windowfocus --sync "$main"
}

# Starts the program with ZEM_SCALE set to the value given (unset: none), its
# standard error in errors, and waits for its main window as start_zem does.
start_with() {
  if [[ $1 == unset ]]; then
    env -u ZEM_SCALE "$zem" 2>"$errors" &
  else
    ZEM_SCALE=$1 "$zem" 2>"$errors" &
  fi
  zem_pid=$!
  wait_window "$main_title" main
  xdotool windowfocus --sync "$main"
}

program_ended() {
  ! kill -0 "$zem_pid" 2>/dev/null
}

# Waits up to ten seconds for the program to end and sets exit_status.
wait_exit() {
  poll 10 program_ended || fail "the program did not end"
  exit_status=0
  wait "$zem_pid" || exit_status=$?
  zem_pid=
  main=
}

# Closes the main window as its close button does; the program must end with 1.
close_zem() {
  "$wmclose" "$main"
  wait_exit
  [[ $exit_status -eq 1 ]] || fail "exit status $exit_status, not 1"
}

# The window's pixels looked at in content pixels, at the scale the program
# was started with.
probe() {
  "$xprobe" --factor "$ZEM_SCALE" "$@"
}

# The pixels of a window: count, then the box around them, of one colour in
# a rectangle (right and bottom inclusive). count is 0 when the window is gone.
colour_box() {
  probe find "$@" 2>/dev/null || echo "0 -1 -1 -1 -1"
}
colour_count() {
  local box
  box=$(colour_box "$@")
  echo "${box%% *}"
}
# At least the given number of pixels of the colour in the main window's rectangle.
seen() {
  local left=$1 top=$2 right=$3 bottom=$4 colour=$5 least=${6:-1}
  (($(colour_count "$main" "$left" "$top" "$right" "$bottom" "$colour") >= least))
}
unseen() {
  (($(colour_count "$main" "$@") == 0))
}

# The rectangles of the main window's picture equal those of a reference.
looks_like() {
  local picture=$1; shift
  probe same "$main" "$picture" "$@" >/dev/null 2>&1
}

# The main window's picture at one moment, which in_snapshot COMMAND... then
# gives the command to look at in place of the window: checks that must see
# the same frame look at one snapshot.
snapshot() {
  "$xprobe" save "$main" "$work/snapshot.png" 2>/dev/null
}
in_snapshot() {
  local main=$work/snapshot.png
  "$@"
}

# Pictures of the same game drawn headless from a script of zem-replay,
# in the settings folder as it is now: reference PULSES SCRIPT-LINE...
# leaves work/reference/pulse-NNNNNN.png for each pulse of the list.
reference() {
  local pulses=$1; shift
  rm -rf "$work/reference"
  printf '%s\n' "$@" >"$work/reference.script"
  "$replay" --png "$work/reference" --png-at "$pulses" "$work/reference.script" >/dev/null \
    || fail "zem-replay could not draw the reference pictures"
}
reference_picture() {
  printf '%s/reference/pulse-%06d.png' "$work" "$1"
}

# Ends a test that passed, unless a sanitizer reported something meanwhile.
pass() {
  local report
  for report in "$work"/tsan*; do
    [[ -e $report ]] || continue
    cat "$report" >&2
    main=
    fail "the thread sanitizer reported a race"
  done
  echo "PASS"
}

numlock_is() {
  [[ $("$xprobe" numlock) == "$1" ]]
}
set_numlock() {
  numlock_is "$1" || xdotool key Num_Lock
  poll 2 numlock_is "$1" || fail "Num Lock did not turn $1"
}

# Presses a key by its name, with any modifiers before it (ctrl+plus). A
# symbol that no key types is bound to a key first, for good: xdotool would
# bind it only for the press. The keypad's keys go by their key codes: naming
# KP_8 would make xdotool turn Num Lock on by itself to reach the digit.
press() {
  local code
  code=$("$xprobe" keycode "${1##*+}") || return 1
  if [[ $1 == KP_* ]]; then
    xdotool key "$code"
  else
    xdotool key "$1"
  fi
}

# Places of the window that the game's pictures fix, in window pixels.
playfield=(20 50 372 450)
# The band of the centre message ("READY !", "GAME OVER"), baseline at y 290.
message_band=(100 268 280 296)
# The playfield without that band: above, left, right, below it.
playfield_without_message=(20 50 372 267  20 268 99 296  281 268 372 296  20 297 372 450)
ranking_panel=(50 80 324 418)

title_pen=FFFFDE
panel_green=329664
ready_yellow=FFFF00
gameover_red=FF0000
wall_blue=5555FF

# The title texts are on the screen and the playfield is not.
title_shown() {
  seen 50 130 130 155 $title_pen 50 && seen 30 230 375 255 $title_pen 200 \
    && seen 30 260 375 285 $title_pen 200 && unseen "${playfield[@]}" $wall_blue
}
panel_shown() {
  local box
  box=$(colour_box "$main" 0 0 375 475 $panel_green)
  [[ ${box#* } == "50 80 324 418" ]] && ((${box%% *} > 50000))
}
panel_hidden() {
  unseen 0 0 375 475 $panel_green
}
ready_shown() {
  seen "${message_band[@]}" $ready_yellow 100
}
# "GAME OVER" in red over the last playfield of a game, as the reference has it.
gameover_shown() {
  seen "${message_band[@]}" $gameover_red 300 && looks_like "$1" "${playfield_without_message[@]}"
}
ready_gone() {
  unseen "${message_band[@]}" $ready_yellow
}

# The title cycle turns to its ranking page every few seconds, and while that
# page is up the game takes no key and no click. on_title SECONDS EFFECT
# COMMAND...: waits for the title, gives it the input that COMMAND sends and
# polls up to SECONDS for the command EFFECT to succeed. When the ranking page
# comes up first, the input may have come too late for the title: it is given
# once more when the title is back. An input the title loses fails both times.
on_title() {
  local seconds=$1 effect=$2; shift 2
  local try deadline
  for try in 1 2; do
    poll 15 title_shown || return 1
    "$@"
    deadline=$((SECONDS + 4 * seconds))
    until "$effect"; do
      panel_shown && continue 2
      ((SECONDS < deadline)) || return 1
      sleep 0.1
    done
    return 0
  done
  return 1
}
