#!/usr/bin/env bash
# What the hall's tests share, sourced by them with the hall's path, the
# replay tool's and zem's version as their first arguments and the database
# kind, sqlite or postgres, as the fourth: a folder of their own, a database
# of that kind (a PostgreSQL cluster of their own, stopped at the end), runs
# to send, and halls started on a free port of the loopback and stopped at
# the end.
# What it sets is for the scripts that source it.
# shellcheck disable=SC2034
set -uo pipefail
hallprogram=$1
replay=$2
zem_version=$3
kind=$4
work=$(mktemp -d)
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state
hallpids=()

fail() { echo "FAIL: $*" >&2; exit 1; }

cleanup() {
  local pid
  for pid in "${hallpids[@]}"; do
    kill -9 "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  done
  [[ $kind != postgres ]] || stoppostgres
  rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=tests/hall/postgres.sh
source "$(dirname "${BASH_SOURCE[0]}")/postgres.sh"
makedatabase "$kind" "$work"

# header [VERSION]: a recording's header, from a ranking of zeros.
header() {
  echo "recording 1 zem ${1:-$zem_version}"
  echo "scale 2"
  local _
  for _ in $(seq 10); do echo "rank 0 nobody"; done
}

# makerun FILE LINE...: a recording of these event lines.
makerun() {
  local file=$1
  shift
  { header "$zem_version"; printf '%s\n' "$@"; } >"$file"
}

# starthall [OPTION...]: starts a hall on the database; sets hall to its
# address and hallpid to its process.
starthall() {
  local out=$work/hall.$RANDOM.out _
  "$hallprogram" --database "$database" --listen 127.0.0.1:0 "$@" >"$out" 2>&1 &
  hallpid=$!
  hallpids+=("$hallpid")
  for _ in $(seq 100); do
    hall=$(sed -n 's|^zem-hall: listening on \(http://[0-9.:]*\)/$|\1|p' "$out")
    [[ -z $hall ]] || return 0
    kill -0 "$hallpid" 2>/dev/null || fail "the hall did not start: $(cat "$out")"
    sleep 0.1
  done
  fail "the hall did not say where it listens: $(cat "$out")"
}

# post FILE [QUERY]: sends the run, prints the status; the answer is in $work/body.
post() {
  curl -s -o "$work/body" -w '%{http_code}' -X POST --data-binary "@$1" "$hall/api/runs${2-}"
}

# field NAME: a field of the last answer.
field() { jq -r ".$1" "$work/body"; }

# replayscore FILE: the score the replay tool shows when the run's first game says GAME OVER.
replayscore() {
  "$replay" "$1" | grep -m 1 '"nextstate":2' | jq -r .score
}
