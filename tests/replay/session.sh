#!/usr/bin/env bash
# What the tests of the replay tool share, sourced by them with the tool's
# path as their first argument: a folder of their own, gone at the end, and
# the check that the tool refuses a file at one of its lines.
# What it sets is for the scripts that source it.
# shellcheck disable=SC2034
set -uo pipefail
replay=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# refused FILE LINE WHAT: the tool ends with status 2 and names the file's
# line; WHAT names the file in a failure.
refused() {
  local file=$1 line=$2 what=$3 status
  "$replay" "$file" >/dev/null 2>"$work/err"
  status=$?
  [[ $status -eq 2 ]] || fail "$what gave status $status, not 2"
  grep -qF "$file:$line: " "$work/err" || fail "$what was refused without line $line: $(cat "$work/err")"
}
