#!/usr/bin/env bash
# zem --help and --version print and end before any window opens; a word
# that is no option prints the usage on standard error and ends with 2; the
# manual page lists every option and variable the usage lists.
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

run --version; status=$?
[[ $status -eq 0 ]] || fail "--version gave status $status"
[[ $(cat "$work/out") == "zem $version" ]] || fail "--version printed '$(cat "$work/out")'"

refused() {
  run "$@"; local status=$?
  [[ $status -eq 2 ]] || fail "'$*' gave status $status, not 2"
  [[ ! -s "$work/out" ]] || fail "'$*' wrote to standard output"
  grep -q "^zem: unknown option '" "$work/err" || fail "'$*' was not named: $(head -n 1 "$work/err")"
  tail -n +3 "$work/err" | cmp -s - "$work/usage" || fail "'$*' did not print the usage on standard error"
}
refused --bogus
refused -h
refused play
refused --help extra
refused ""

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
