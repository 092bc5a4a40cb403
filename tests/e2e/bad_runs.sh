#!/usr/bin/env bash
# A file that holds no run to watch is refused before anything is shown:
# zem --watch and zem-replay of a missing file, a folder, a pipe without a
# writer, an empty file, a device without end, a recording of another
# version, a damaged line, a file larger than any run, a line of terminal
# escapes and NUL bytes, too many events at one pulse, an unreadable file
# and a read that fails each end at once with status 2 and one line of
# printable text that names the file; nothing is played and nothing waits.
set -uo pipefail
# shellcheck source=tests/e2e/xsession.sh
source "$(dirname "$0")/xsession.sh"
start_display

runs=$work/runs
mkdir "$runs"
header() {
  echo "recording 1 zem $1"
  echo "scale 1"
  for _ in $(seq 10); do echo "rank 0 nobody"; done
}
mkdir "$runs/folder.zemrec"
mkfifo "$runs/pipe.zemrec"
: >"$runs/empty.zemrec"
{ header 0.000; echo "1 end"; } >"$runs/version.zemrec"
printf '%s\n' "12 key left" "20 jump" "40 end" >"$runs/damaged.zemrec"
truncate -s 1G "$runs/large.zemrec"
printf '1 key \033]0;title\a\033[2J\000x\n' >"$runs/escapes.zemrec"
for _ in $(seq 1001); do echo "1 expose"; done >"$runs/events.zemrec"
# Each file and what its line says is wrong with it.
cases=(
  "$runs/missing.zemrec|No such file"
  "$runs/folder.zemrec|is a folder"
  "$runs/pipe.zemrec|is a pipe"
  "$runs/empty.zemrec|is empty"
  "/dev/zero|is a device"
  "$runs/version.zemrec|:1: a recording of zem '0.000'"
  "$runs/damaged.zemrec|:2: unknown event 'jump'"
  "$runs/large.zemrec|larger than 64 MB"
  "$runs/escapes.zemrec|:1: '%1B]0;title%07%1B[2J%00x' is no key"
  "$runs/events.zemrec|:1001: more than 1000 events at pulse 1"
)
# Root reads any file, so only another user has one it cannot read.
if ((EUID != 0)); then
  printf '%s\n' "40 end" >"$runs/unreadable.zemrec"
  chmod 000 "$runs/unreadable.zemrec"
  cases+=("$runs/unreadable.zemrec|Permission denied")
fi

# Runs the command on the file and checks how it was refused.
refused() {
  local file=$1 why=$2; shift 2
  local status
  # Far more than a refusal takes: a program that waits on the pipe or
  # reads the device or the whole large file runs into it.
  timeout 5 "$@" "$file" >"$work/out" 2>"$work/err" </dev/null
  status=$?
  [[ $status -ne 124 ]] || fail "$* of $file did not end"
  [[ $status -eq 2 ]] || fail "$* of $file ended with status $status, not 2"
  [[ ! -s $work/out ]] || fail "$* of $file played: $(head -c 200 "$work/out")"
  [[ $(wc -l <"$work/err") -eq 1 && $(tail -c 1 "$work/err" | od -An -c) == *'\n' ]] \
    || fail "$* of $file said more or less than one line: $(head -c 300 "$work/err" | od -c | head -n 5)"
  grep -qF "$file" "$work/err" || fail "$* of $file did not name the file: $(cat -v "$work/err")"
  grep -qF "$why" "$work/err" || fail "$* of $file did not say '$why': $(cat -v "$work/err")"
  [[ -z $(LC_ALL=C tr -d ' -~\n' <"$work/err") ]] \
    || fail "$* of $file showed bytes other than printable text: $(cat -v "$work/err")"
  (($(wc -c <"$work/err") < ${#file} + 150)) || fail "$* of $file gave a long line: $(cat -v "$work/err")"
}

for case in "${cases[@]}"; do
  refused "${case%%|*}" "${case#*|}" "$zem" --watch
  refused "${case%%|*}" "${case#*|}" "$replay"
done

# A read of the file that fails, as a failing disk's does, is no empty run.
failing=$runs/failing.zemrec
printf '%s\n' "12 key left" "40 end" >"$failing"
# A sanitizer build's leak checker cannot run under the tracer.
failread=(env "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
  strace -f -o /dev/null -P "$failing" -e trace=read -e inject=read:error=EIO)
refused "$failing" ":1: the line cannot be read: Input/output error" "${failread[@]}" "$zem" --watch
refused "$failing" ":1: the line cannot be read: Input/output error" "${failread[@]}" "$replay"
pass
