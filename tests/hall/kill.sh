#!/usr/bin/env bash
# An entry the hall acknowledged with 201 is in the database: killed at
# once after the answer and started again, the hall lists it. A kill loses
# only what the hall had not yet handed to the system, so that holds with
# any synchronous setting; what the setting adds, surviving a power cut, no
# test here can cause. The test checks the setting where the database shows
# it: on SQLite, the write-ahead log beside the file (synchronous=FULL is
# set on each of the hall's connections, where no other connection reads
# it); on PostgreSQL, synchronous_commit.
# shellcheck source=tests/hall/session.sh
source "$(dirname "$0")/session.sh"

starthall
makerun "$work/run" "1 key 32" "20 key left" "60 key up" "1500 end"
[[ $(post "$work/run" "?name=survivor") == 201 ]] || fail "the run was not listed: $(cat "$work/body")"
kill -9 "$hallpid"
wait "$hallpid" 2>/dev/null
if [[ $kind == sqlite ]]; then
  [[ -s $database-wal ]] || fail "the hall's SQLite file has no write-ahead log"
else
  setting=$(psql -At "$database" -c 'SHOW synchronous_commit')
  [[ $setting == on ]] || fail "PostgreSQL's synchronous_commit is $setting, not on"
fi

starthall
curl -s "$hall/api/hall" >"$work/body"
jq -e '.total == 1 and .entries[0].name == "survivor"' "$work/body" >/dev/null \
  || fail "the acknowledged entry did not survive kill -9: $(cat "$work/body")"
echo "hall kill on $kind: pass"
