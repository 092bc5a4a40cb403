#!/usr/bin/env bash
# An entry the hall acknowledged with 201 is in the database: killed at
# once after the answer and started again, the hall lists it.
# shellcheck source=tests/hall/session.sh
source "$(dirname "$0")/session.sh"

starthall
makerun "$work/run" "1 key 32" "20 key left" "60 key up" "1500 end"
[[ $(post "$work/run" "?name=survivor") == 201 ]] || fail "the run was not listed: $(cat "$work/body")"
kill -9 "$hallpid"
wait "$hallpid" 2>/dev/null

starthall
curl -s "$hall/api/hall" >"$work/body"
jq -e '.total == 1 and .entries[0].name == "survivor"' "$work/body" >/dev/null \
  || fail "the acknowledged entry did not survive kill -9: $(cat "$work/body")"
echo "hall kill on $kind: pass"
