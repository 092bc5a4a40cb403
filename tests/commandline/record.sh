#!/usr/bin/env bash
# zem --record takes a new file or an older recording of zem; anything else
# in its place (the ranking, another file, a folder, a FIFO without a reader,
# a device, a link to the ranking) ends zem at once, before any window, with
# status 2 and one line that names the file, and is left as it was.
# --watch-rank of an entry that has no kept run ends the same way, its name
# shown escaped: no byte of the ranking reaches the terminal raw. A cut
# recording is watched, saying that it was cut.
set -uo pipefail
zem=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/settings XDG_STATE_HOME=$work/state

fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$XDG_CONFIG_HOME/Nolv" "$work/folder"
ranking=$XDG_CONFIG_HOME/Nolv/zem.dat
{ echo '!zem ver.0.02  <Nolv-lodrevi>'; for _ in $(seq 10); do echo "10 kept"; done; } >"$ranking"
echo "a letter" >"$work/letter.txt"
mkfifo "$work/fifo"
ln -s "$ranking" "$work/link.zemrec"
: >"$work/empty"

# No display at all: a refusal that waited for a window would fail or hang.
for file in "$ranking" "$work/letter.txt" "$work/folder" "$work/fifo" /dev/null "$work/link.zemrec" "$work/empty"; do
  before=$(ls -l "$file"; [[ -f $file ]] && md5sum <"$file")
  env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=none timeout 1 "$zem" --record "$file" >"$work/out" 2>"$work/err"
  status=$?
  [[ $status -eq 2 ]] || fail "--record $file gave status $status, not 2"
  [[ $(wc -l <"$work/err") -eq 1 ]] || fail "--record $file said: $(cat "$work/err")"
  grep -qF "zem: cannot record in $file: " "$work/err" || fail "--record $file said: $(cat "$work/err")"
  [[ $before == "$(ls -l "$file"; [[ -f $file ]] && md5sum <"$file")" ]] || fail "--record changed $file"
done
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=none timeout 1 "$zem" --watch-rank 3 >"$work/out" 2>"$work/err"
status=$?
[[ $status -eq 2 ]] || fail "--watch-rank of an entry without a run gave status $status, not 2"
[[ $(cat "$work/err") == "zem: entry 3 of the ranking (10 by 'kept') has no recorded run" ]] \
  || fail "--watch-rank of an entry without a run said: $(cat "$work/err")"
{ echo '!zem ver.0.02  <Nolv-lodrevi>'; printf '50 \e[2Jevil \e]0;x\a\n'; } >"$ranking"
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=none timeout 1 "$zem" --watch-rank 1 >"$work/out" 2>"$work/err"
[[ $(cat "$work/err") == "zem: entry 1 of the ranking (50 by '%1B[2Jevil%20%1B]0;x%07') has no recorded run" ]] \
  || fail "--watch-rank of a name with escapes said: $(cat -v "$work/err")"
# A recording whose last line was cut short as it was written is no
# refusal: zem --watch says that the run was cut and goes on to its window.
{ echo "recording 1 zem $("$zem" --version | cut -d ' ' -f 2)"; echo "scale 1"
  for _ in $(seq 10); do echo "rank 0 nobody"; done; printf '1 key 32\n40 key le'; } >"$work/cut.zemrec"
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=none timeout 1 "$zem" --watch "$work/cut.zemrec" >"$work/out" 2>"$work/err"
[[ $(head -n 1 "$work/err") == "zem: $work/cut.zemrec:14: the last line is cut short: the run was cut, and plays to pulse 2" ]] \
  || fail "--watch of a cut recording said: $(cat "$work/err")"
echo "record: pass"
