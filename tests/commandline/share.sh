#!/usr/bin/env bash
# zem --share prints the link that carries a run, from the page's address
# that --page-address or the settings' page line gives, and sends nothing;
# a damaged run, no address and a run too long for a link each end it with
# status 2 and one line. zem --watch of a link cut short says the one line a
# file cut there says, named "the link", before any window.
set -uo pipefail
zem=$1 version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/settings XDG_STATE_HOME=$work/state
mkdir -p "$XDG_CONFIG_HOME/Nolv"

fail() { echo "FAIL: $*" >&2; exit 1; }
run() { env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=none timeout 10 "$zem" "$@" >"$work/out" 2>"$work/err"; }

header() {
  echo "recording 1 zem $version"
  echo "scale 1"
  for _ in $(seq 10); do echo "rank 0 nobody"; done
}
{ header; printf '%s\n' "2 key 32" "40 key up" "90 key left" "420 end"; } >"$work/game.zemrec"
sed 's/^40 key up$/40 kye up/' "$work/game.zemrec" >"$work/damaged.zemrec"
{ header; for pulse in $(seq 4000); do echo "$pulse key $((RANDOM % 256))"; done; echo "4001 end"; } >"$work/long.zemrec"

run --share "$work/game.zemrec" --page-address https://example.org/zem/; status=$?
[[ $status -eq 0 ]] || fail "--share gave status $status: $(cat "$work/err")"
grep -Eqx 'https://example\.org/zem/#run=[A-Za-z0-9_-]+' "$work/out" || fail "--share printed: $(cat "$work/out")"
link=$(cat "$work/out")

echo "page http://localhost:8080/" >"$XDG_CONFIG_HOME/Nolv/zem.conf"
run --share "$work/game.zemrec"
grep -Eqx 'http://localhost:8080/#run=[A-Za-z0-9_-]+' "$work/out" || fail "the settings' page line gave: $(cat "$work/out")"
[[ ${link#*#} == "$(cut -d '#' -f 2 "$work/out")" ]] || fail "the same run gave another link from another address"
rm "$XDG_CONFIG_HOME/Nolv/zem.conf"

# Each refusal and its line.
refused() {
  local said=$1; shift
  run "$@"; local status=$?
  [[ $status -eq 2 ]] || fail "'$*' gave status $status, not 2"
  [[ ! -s $work/out ]] || fail "'$*' printed: $(cat "$work/out")"
  [[ $(wc -l <"$work/err") -eq 1 && $(cat "$work/err") == "zem: $said"* ]] || fail "'$*' said: $(cat "$work/err")"
}
refused "--share needs the page's address" --share "$work/game.zemrec"
refused "$work/damaged.zemrec:14: unknown event 'kye'" --share "$work/damaged.zemrec" --page-address https://x.org/
refused "$work/long.zemrec: the run is too long for a link (" --share "$work/long.zemrec" --page-address https://x.org/
refused "$work/none.zemrec: " --share "$work/none.zemrec" --page-address https://x.org/

# A link cut short within its run, as --watch takes it: the line a file cut
# there gives, and the damaged run's own line is the unit test's.
refused "the link:" --watch "${link:0:$((${#link} * 2 / 3))}"
echo "share: pass"
