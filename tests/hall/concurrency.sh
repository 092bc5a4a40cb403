#!/usr/bin/env bash
# Two halls on one database take 200 runs from 20 clients at once: every
# run is listed once, and the places are those of one hall.
# shellcheck source=tests/hall/session.sh
source "$(dirname "$0")/session.sh"

starthall --rate 0
halls=("$hall")
starthall --rate 0
halls+=("$hall")

# Run i ends i pulses after the game it played: 200 different runs of equal scores.
for i in $(seq 200); do
  makerun "$work/run$i" "1 key 32" "$((i + 450)) end"
done
client() {
  local c=$1 i status
  for i in $(seq "$c" 20 200); do
    status=$(curl -s -o /dev/null -w '%{http_code}' -X POST --data-binary "@$work/run$i" \
      "${halls[i % 2]}/api/runs?name=client$c")
    echo "$i $status" >>"$work/client$c"
  done
}
clients=()
for c in $(seq 20); do
  client "$c" &
  clients+=($!)
done
wait "${clients[@]}"
cat "$work"/client* >"$work/answers"
[[ $(wc -l <"$work/answers") == 200 ]] || fail "$(wc -l <"$work/answers") runs were answered, not 200"
grep -v ' 201$' "$work/answers" | head -3 | grep . && fail "not every run was listed"

for h in "${halls[@]}"; do
  for offset in 0 100; do curl -s "$h/api/hall?top=100&offset=$offset"; done | jq -s '[.[].entries[]]' >"$work/listed"
  jq -e 'length == 200 and ([.[].id] | unique | length) == 200 and ([.[].rank] == [range(1; 201)])' \
    "$work/listed" >/dev/null || fail "$h does not list the 200 runs once each: $(jq -c '[.[].id]' "$work/listed")"
done
echo "hall concurrency on $kind: pass"
