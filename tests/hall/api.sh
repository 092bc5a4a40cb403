#!/usr/bin/env bash
# The hall's interface on one database: a run is listed with the score its
# keys really reach, the same as the replay tool's, and the name typed in its
# game or sent with it; the same run again gives the entry it made; bad
# bodies, names, sizes and rates each get their status; the list is best
# first, equal scores in the order they came; a stalled or malformed
# request, or more stalled connections than the hall has threads, holds no
# one up; a judge starts with no signal blocked or ignored; TERM and INT
# end the hall with status 0. On PostgreSQL, a database gone answers 503 until it is back.
# shellcheck source=tests/hall/session.sh
source "$(dirname "$0")/session.sh"

starthall --rate 0

# A game steered by hand, and the same run edited to press other keys.
makerun "$work/steered" "1 key 32" "20 key left" "60 key up" "1500 end"
makerun "$work/edited" "1 key 32" "20 key right" "50 key down" "90 key left" "1500 end"
for run in steered edited; do
  [[ $(post "$work/$run" "?name=tester") == 201 ]] || fail "the $run run was not listed: $(cat "$work/body")"
  expected=$(replayscore "$work/$run")
  [[ $(field score) == "$expected" ]] || fail "the $run run was listed with $(field score), not $expected"
done
[[ $(field name) == tester && $(field stage) == 1 && $(field pulses) -gt 0 ]] \
  || fail "the entry is not the run's game: $(cat "$work/body")"
edited_id=$(field id)

# The same run again, its comments changed, is the entry it made.
{ cat "$work/edited"; echo "# sent again"; } >"$work/again"
[[ $(post "$work/again" "?name=other") == 200 && $(field id) == "$edited_id" && $(field name) == tester ]] \
  || fail "the run sent again made another entry: $(cat "$work/body")"

# The name typed in the game's ranking entry, when none is sent.
makerun "$work/typed" "1 key 32" "440 key Z" "441 key e" "442 key m" "443 key enter" "450 end"
[[ $(post "$work/typed") == 201 && $(field name) == Zem && $(field score) == 50 ]] \
  || fail "the typed name was not taken: $(cat "$work/body")"

# Bad bodies, names and sizes, each with its status.
makerun "$work/untyped" "2 key 32" "451 end"
makerun "$work/unfinished" "1 key 32" "100 end"
makerun "$work/damaged" "1 key 32" "5 key nosuchkey" "450 end"
makerun "$work/long" "1 key 32" "36001 end"
{ header 0.000; echo "1 key 32"; echo "450 end"; } >"$work/old"
{ echo "# made by hand"; echo; cat "$work/old"; } >"$work/oldcommented"
printf '%s\n' "1 key 32" "450 end" >"$work/script"
: >"$work/empty"
head -c $((1024 * 1024 + 1)) /dev/zero | tr '\0' '#' >"$work/large"
sixteen=abcdefghijklmnop
while read -r file query status why; do
  [[ $query != - ]] || query=""
  got=$(post "$work/$file" "$query")
  [[ $got == "$status" ]] || fail "$file$query gave $got, not $status: $(cat "$work/body")"
  error=$(field error)
  [[ $error == *"$why"* && $error != *$'\n'* ]] || fail "$file$query said \"$error\", not \"$why\""
done <<CASES
damaged ?name=x 400 line 14:
old ?name=x 422 zem 0.000
oldcommented ?name=x 422 zem 0.000
script ?name=x 422 recording line
empty ?name=x 422 recording line
large ?name=x 413 1 MB
long ?name=x 422 more than an hour
unfinished ?name=x 422 no finished game
untyped - 422 ?name=
untyped ?name= 422 1 to 15
untyped ?name=$sixteen 422 1 to 15
untyped ?name=a%0Ab 422 space to
untyped ?name=caf%C3%A9 422 space to
untyped ?name=%20%20 422 more than spaces
CASES

# Markup in a name is kept as the text it is.
for name in '<img src=x>' '<b>zem</b>'; do
  [[ $(post "$work/untyped" "?name=$(jq -rn --arg name "$name" '$name | @uri')") == 201 && $(field name) == "$name" ]] \
    || fail "the name $name was not kept as it is: $(cat "$work/body")"
  makerun "$work/untyped" "3 key 32" "452 end"
done

# Best first; the two runs of 50 points in the order they came.
curl -s "$hall/api/hall?top=100" >"$work/body"
[[ $(field total) == 5 ]] || fail "the hall lists $(field total) entries, not 5"
jq -e '[.entries[].score] == ([.entries[].score] | sort | reverse)' "$work/body" >/dev/null \
  || fail "the hall is not best first: $(cat "$work/body")"
jq -e '[.entries[] | select(.score == 50) | .name] == ["Zem", "<img src=x>", "<b>zem</b>"]' "$work/body" >/dev/null \
  || fail "equal scores are not in the order they came: $(cat "$work/body")"
jq -e '[.entries[].rank] == [1, 2, 3, 4, 5] and (.entries[0].at | test("^[0-9-]{10}T[0-9:]{8}Z$"))' "$work/body" >/dev/null \
  || fail "the ranks or times are wrong: $(cat "$work/body")"
curl -s "$hall/api/hall?top=2&offset=3" >"$work/body"
jq -e '[.entries[].rank] == [4, 5] and .total == 5' "$work/body" >/dev/null || fail "offset 3 gave $(cat "$work/body")"
for query in top=0 top=101 top=x offset=-1; do
  status=$(curl -s -o /dev/null -w '%{http_code}' "$hall/api/hall?$query")
  [[ $status == 400 ]] || fail "$query gave $status, not 400"
done

# The run of an entry, as the watch takes it: it plays to the same score.
curl -s -D "$work/headers" -o "$work/fetched" "$hall/api/runs/$edited_id"
grep -qi '^content-type: text/plain' "$work/headers" || fail "the run is not text: $(cat "$work/headers")"
[[ $(replayscore "$work/fetched") == "$(replayscore "$work/edited")" ]] || fail "the run fetched plays otherwise"
status=$(curl -s -o "$work/body" -w '%{http_code}' "$hall/api/runs/999999")
[[ $status == 404 && -n $(field error) ]] || fail "a missing run gave $status: $(cat "$work/body")"

[[ $(curl -s -o /dev/null -w '%{http_code}' "$hall/healthz") == 200 ]] || fail "healthz did not answer 200"

# A request that stalls halfway holds no one else up, and a malformed one is refused.
# The answers are waited for 4 s, less than the 5 s the hall gives a request,
# so that a hall held up fails here however loaded the machine is.
address=${hall#http://}
exec 3<>"/dev/tcp/${address%:*}/${address##*:}" 4<>"/dev/tcp/${address%:*}/${address##*:}"
printf 'POST /api/runs HTTP/1.1\r\nHost: hall\r\nContent-Length: 1000\r\n\r\nrecording' >&3
printf 'NOT HTTP\r\n\r\n' >&4
status=$(curl -s -o /dev/null -w '%{http_code}' -m 4 "$hall/healthz")
[[ $status == 200 ]] || fail "a stalled request held healthz up: $status"
read -r -t 4 answer <&4
[[ $answer == "HTTP/1.1 400"* ]] || fail "a malformed request got \"$answer\""
exec 3>&- 4>&-

# More connections stalled within their header from one address than the
# hall has threads: those past the address's share are refused at once, one
# from another address is answered at once, and a stalled one is refused
# and closed after a few seconds.
# A connection refused may be closed before its header is written.
trap '' PIPE
stalled=()
for _ in $(seq 70); do
  exec {fd}<>"/dev/tcp/${address%:*}/${address##*:}"
  { printf 'GET /healthz HTTP/1.1\r\nHost: hall\r\n' >&"$fd"; } 2>/dev/null
  stalled+=("$fd")
done
trap - PIPE
status=$(curl -s -o /dev/null -w '%{http_code}' -m 4 --interface 127.0.0.2 "$hall/healthz")
[[ $status == 200 ]] || fail "70 stalled connections held healthz up: $status"
read -r -t 4 answer <&"${stalled[-1]}"
[[ $answer == "HTTP/1.1 503"* ]] || fail "a connection past the address's share got \"$answer\""
timeout 8 cat <&"${stalled[0]}" >/dev/null || fail "a stalled connection was still open after 8 s"
for fd in "${stalled[@]}"; do exec {fd}>&-; done

# More runs from one address than the rate, whatever X-Forwarded-For it
# writes; through a trusted proxy, from the address the proxy added last.
# sendat FORWARDED: sends the typed run with that X-Forwarded-For, prints the status.
sendat() {
  curl -s -D "$work/headers" -o "$work/body" -w '%{http_code}' -H "X-Forwarded-For: $1" -X POST \
    --data-binary "@$work/typed" "$hall/api/runs"
}
starthall --rate 2
for status in 200 200 429; do
  got=$(sendat "10.0.0.$status")
  [[ $got == "$status" ]] || fail "a send at rate 2 gave $got, not $status"
done
grep -qiE '^retry-after: [1-9][0-9]*' "$work/headers" || fail "429 came without Retry-After: $(cat "$work/headers")"
starthall --rate 2 --trust-proxy 127.0.0.1
while IFS='|' read -r forwarded status; do
  got=$(sendat "$forwarded")
  [[ $got == "$status" ]] || fail "a send through the proxy for $forwarded gave $got, not $status"
done <<CASES
10.0.0.1|200
10.0.0.9,10.0.0.1|200
10.0.0.2,  10.0.0.1|429
10.0.0.1, 10.0.0.2|200
CASES

if [[ $kind == postgres ]]; then
  stoppostgres keep
  status=$(curl -s -o "$work/body" -w '%{http_code}' -m 10 "$hall/healthz")
  [[ $status == 503 && -n $(field error) ]] || fail "healthz gave $status with the database gone: $(cat "$work/body")"
  status=$(curl -s -o /dev/null -w '%{http_code}' -m 10 "$hall/api/hall")
  [[ $status == 503 ]] || fail "the hall gave $status with the database gone"
  startpostgres
  status=$(curl -s -o /dev/null -w '%{http_code}' -m 10 "$hall/api/hall")
  [[ $status == 200 ]] || fail "the hall gave $status once the database was back"
fi

# A judge starts with no signal blocked or ignored, whatever the hall blocks
# or ignores for itself: caught as it plays an hour of pulses.
starthall --rate 0
makerun "$work/hour" "1 key 32" "36000 end"
post "$work/hour" "?name=hour" >/dev/null &
poster=$!
judged=""
for _ in $(seq 2000); do
  for child in $(pgrep -P "$hallpid"); do
    judged=$(cat "/proc/$child/status" 2>/dev/null)
    [[ $judged == "Name:"*zem-judge* ]] && break 2
  done
  judged=""
done
wait "$poster"
[[ -n $judged ]] || fail "no judge was seen playing the hour"
# The masks of signals 1 to 31, which a judge may have blocked or ignored.
blocked=$(sed -n 's/^SigBlk:[[:space:]]*//p' <<<"$judged")
ignored=$(sed -n 's/^SigIgn:[[:space:]]*//p' <<<"$judged")
(( ((16#$blocked | 16#$ignored) & 16#7fffffff) == 0 )) \
  || fail "the judge started with signals blocked ($blocked) or ignored ($ignored)"

# TERM and INT end a hall cleanly.
for signal in TERM INT; do
  starthall
  kill -s "$signal" "$hallpid"
  wait "$hallpid"
  status=$?
  [[ $status == 0 ]] || fail "the hall ended with $status on $signal"
done
echo "hall api on $kind: pass"
