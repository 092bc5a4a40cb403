# Helpers for the tests that drive the real program in its own X server.
# Source this file; it starts a private Xvfb and stops it, and the program,
# when the test ends.

# Job control, so that a program started in the background keeps the default
# answer to SIGINT, as it has when started from a terminal.
set -m

fail() { echo "FAIL: $*" >&2; exit 1; }

start_display() {
  local number
  for number in $(shuf -i 200-2000 -n 20); do
    [[ -e /tmp/.X11-unix/X$number || -e /tmp/.X$number-lock ]] && continue
    Xvfb ":$number" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do
      [[ -e /tmp/.X11-unix/X$number ]] && { export DISPLAY=":$number"; return 0; }
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
  done
  fail "could not start Xvfb"
}

settings_folder=$(mktemp -d)
export XDG_CONFIG_HOME=$settings_folder
zem_pid=
cleanup() {
  [[ -n $zem_pid ]] && kill "$zem_pid" 2>/dev/null
  [[ -n ${xvfb_pid:-} ]] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$settings_folder"
}
trap cleanup EXIT

# Prints the id of the visible window with exactly this title, waiting up to
# ten seconds for it.
wait_window() {
  local title=$1 ids
  for _ in $(seq 100); do
    ids=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null || true)
    [[ -n $ids ]] && { echo "$ids" | head -n 1; return 0; }
    sleep 0.1
  done
  fail "no window titled '$title'"
}

count_windows() {
  xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | wc -l
}

# Waits up to ten seconds for the program to end and sets exit_status.
wait_exit() {
  for _ in $(seq 100); do
    kill -0 "$zem_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$zem_pid" 2>/dev/null && fail "the program did not end"
  exit_status=0
  wait "$zem_pid" || exit_status=$?
  zem_pid=
}
