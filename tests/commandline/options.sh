#!/usr/bin/env bash
# zem --help and --version print and end before any window opens; the usage
# keeps its two columns apart and within 80 characters; a word that is no
# option, or options that do not go together, print the usage on standard
# error and end with 2; the manual page lists every option and variable the
# usage lists.
set -uo pipefail
zem=$1 version=$2 manual=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# No display at all: an answer that needed a window would fail or hang.
run() { env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=none timeout 10 "$zem" "$@" >"$work/out" 2>"$work/err"; }

run --help; status=$?
[[ $status -eq 0 ]] || fail "--help gave status $status: $(cat "$work/err")"
[[ ! -s "$work/err" ]] || fail "--help wrote to standard error: $(cat "$work/err")"
for section in "Usage: zem" "Options:" "Keys:" "Files:" "Environment:"; do
  grep -q "^$section" "$work/out" || fail "the usage has no '$section'"
done
cp "$work/out" "$work/usage"
# Every line within 80 characters; the second column at 34, two blanks or
# more after the first.
awk 'length($0) > 80 { print "longer than 80 characters: " $0 }
  /^  [^ ]/ && length($0) > 33 && (substr($0, 32, 2) != "  " || substr($0, 34, 1) == " ") { print "out of its columns: " $0 }
  /^   / && (substr($0, 1, 33) ~ /[^ ]/ || substr($0, 34, 1) == " ") { print "out of its columns: " $0 }' \
  "$work/usage" >"$work/misaligned"
[[ ! -s "$work/misaligned" ]] || fail "$(head -n 1 "$work/misaligned")"

run --version; status=$?
[[ $status -eq 0 ]] || fail "--version gave status $status"
[[ $(cat "$work/out") == "zem $version" ]] || fail "--version printed '$(cat "$work/out")'"

# Words refused: the first line says why, the usage follows.
refused() {
  local said=$1; shift
  run "$@"; local status=$?
  [[ $status -eq 2 ]] || fail "'$*' gave status $status, not 2"
  [[ ! -s "$work/out" ]] || fail "'$*' wrote to standard output"
  head -n 1 "$work/err" | grep -qF "zem: $said" || fail "'$*' said: $(head -n 1 "$work/err")"
  tail -n +3 "$work/err" | cmp -s - "$work/usage" || fail "'$*' did not print the usage on standard error"
}
refused "unknown option '--bogus'" --bogus
refused "unknown option '-h'" -h
refused "unknown option 'play'" play
refused "unknown option 'extra'" --help extra
refused "unknown option ''" ""
refused "option '--record' needs a FILE" --record
for place in 0 11 x 1x -1 ""; do
  refused "--watch-rank takes a place in the ranking, 1 to 10" --watch-rank "$place"
done
refused "--record and --no-record exclude each other" --record f --no-record
refused "--watch and --watch-rank exclude each other" --watch f --watch-rank 1
refused "a watched run is not recorded" --watch f --record g
refused "a watched run is not recorded" --watch-rank 2 --no-record
refused "--share prints a link and plays nothing" --share f --watch g
refused "--page-address goes with --share" --page-address https://example.org/
for address in ftp://example.org/ "https://example.org/#x" "https://exa mple.org/" https://; do
  refused "--page-address takes the page's address" --share f --page-address "$address"
done

env -u DISPLAY timeout 10 "$zem" --version >/dev/full 2>"$work/err"; status=$?
[[ $status -eq 1 ]] || fail "--version to a full disk gave status $status, not 1"
grep -q "cannot write" "$work/err" || fail "a full disk went unreported"

# The manual writes a hyphen as \-.
names=$(sed -n '/^Options:/,/^$/p; /^Environment:/,/^$/p' "$work/usage" | awk '/^  [^ ]/ { print $1 }')
[[ -n $names ]] || fail "no options or variables found in the usage"
for name in $names; do
  grep -qF -- "${name//-/\\-}" "$manual" || fail "the manual page does not list $name"
done
echo "command line: pass"
