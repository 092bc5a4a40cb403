#!/usr/bin/env bash
# A PostgreSQL cluster of a test's own, sourced by tests/hall/session.sh:
# made with initdb in a folder of its own, run as an unprivileged user when
# the test runs as root, listening on a free port of the loopback alone and
# trusting only that, stopped at the end. Sets postgres to its address.
# Also makes the database of either kind a hall's test or benchmark runs on.
# shellcheck disable=SC2034

# The newest PostgreSQL installed.
pgbin() {
  local dirs
  dirs=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  [[ -x $dirs/initdb ]] || fail "PostgreSQL is missing: apt-get install postgresql (bash tools/deps.sh hall)"
  echo "$dirs"
}

makepostgres() {
  pgdir=$(mktemp -d)
  asowner=()
  if [[ $(id -u) -eq 0 ]]; then
    chown nobody "$pgdir"
    asowner=(runuser -u nobody --)
  fi
  pgbin=$(pgbin)
  "${asowner[@]}" "$pgbin/initdb" -D "$pgdir/data" -U hall --auth=trust -E UTF8 >"$pgdir/initdb.log" 2>&1 \
    || fail "initdb failed: $(tail -n 5 "$pgdir/initdb.log")"
  pgport=""
}

# startpostgres: starts the cluster, on the port it had before if it had one.
startpostgres() {
  local try port
  for try in $(seq 10); do
    port=${pgport:-$((20000 + RANDOM % 40000))}
    if "${asowner[@]}" "$pgbin/pg_ctl" -D "$pgdir/data" -l "$pgdir/server.log" -w -t 30 \
      -o "-c listen_addresses=127.0.0.1 -c port=$port -c unix_socket_directories=$pgdir" \
      start >/dev/null 2>&1; then
      pgport=$port
      postgres="postgresql://hall@127.0.0.1:$pgport/postgres"
      return 0
    fi
    [[ -z $pgport ]] || sleep 0.5
    ((try < 10)) || fail "PostgreSQL did not start: $(tail -n 5 "$pgdir/server.log")"
  done
}

stoppostgres() {
  [[ -n ${pgdir-} && -d $pgdir ]] || return 0
  "${asowner[@]}" "$pgbin/pg_ctl" -D "$pgdir/data" -m fast -w stop >/dev/null 2>&1
  [[ ${1-} == keep ]] || rm -rf "$pgdir"
}

# makedatabase KIND FOLDER: a database of the kind, sqlite or postgres, its
# address set in database: a cluster of its own started, or a file in FOLDER.
makedatabase() {
  if [[ $1 == postgres ]]; then
    makepostgres
    startpostgres
    database=$postgres
  else
    database=$2/hall.db
  fi
}
