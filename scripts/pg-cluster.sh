#!/usr/bin/env bash
# A throw-away PostgreSQL cluster on loopback for the test suite.
#   pg-cluster.sh start DIR [PORT]   create (when missing) and start the cluster in DIR, print its URI
#   pg-cluster.sh stop DIR           stop the cluster and remove DIR
#   pg-cluster.sh uri DIR            print the URI of the running cluster in DIR
# Trust authentication on 127.0.0.1 only: this cluster holds test data and nothing else.
# Durability is switched off (fsync, synchronous commit) because the cluster never outlives a run.
set -euo pipefail

PG_BIN=${PG_BIN:-/usr/lib/postgresql/15/bin}
SERVER_USER=dara4pg   # the server refuses to run as root
ROLE=dara4
DATABASE=dara4test
DEFAULT_PORT=54329

die() { echo "pg-cluster: $*" >&2; exit 1; }

usage() { die "usage: $0 start DIR [PORT] | stop DIR | uri DIR"; }

# Runs a command as the user that owns the cluster.
as_owner() {
  if [[ $(id -u) -eq 0 ]]; then
    runuser -u "$SERVER_USER" -- "$@"
  else
    "$@"
  fi
}

ensure_server_user() {
  [[ $(id -u) -eq 0 ]] || return 0
  if ! id "$SERVER_USER" >/dev/null 2>&1; then
    useradd --system --no-create-home --shell /usr/sbin/nologin "$SERVER_USER" \
      || die "cannot create the system user $SERVER_USER"
  fi
}

port_in_use() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

free_port() {
  local port=$1
  for _ in $(seq 1 200); do
    port_in_use "$port" || { echo "$port"; return 0; }
    port=$((port + 1))
  done
  die "no free port from $1 on"
}

uri_of() { echo "postgresql://$ROLE@127.0.0.1:$(cat "$1/port")/$DATABASE"; }

is_running() { [[ -f $1/data/postmaster.pid ]] && as_owner "$PG_BIN/pg_ctl" -D "$1/data" status >/dev/null 2>&1; }

psql_admin() {
  local dir=$1; shift
  as_owner "$PG_BIN/psql" -X -q -v ON_ERROR_STOP=1 -h 127.0.0.1 -p "$(cat "$dir/port")" \
    -U "$SERVER_USER" -d postgres "$@"
}

start() {
  local dir=$1 wanted_port=${2:-$DEFAULT_PORT}
  [[ -x $PG_BIN/initdb ]] || die "PostgreSQL binaries not found in $PG_BIN"
  ensure_server_user
  mkdir -p "$dir"
  dir=$(cd "$dir" && pwd)
  if [[ $(id -u) -eq 0 ]]; then
    chown "$SERVER_USER" "$dir"
    as_owner test -w "$dir" || die "$SERVER_USER cannot write to $dir (a parent folder is closed to it)"
  fi

  if is_running "$dir"; then
    uri_of "$dir"
    return 0
  fi

  if [[ ! -f $dir/data/PG_VERSION ]]; then
    rm -rf "$dir/data"
    as_owner "$PG_BIN/initdb" -D "$dir/data" -U "$SERVER_USER" --locale=C -E UTF8 \
      --auth-local=trust --auth-host=trust --no-sync >"$dir/initdb.log" 2>&1 \
      || die "initdb failed, see $dir/initdb.log"
    cat >>"$dir/data/postgresql.conf" <<'EOF'
listen_addresses = '127.0.0.1'
fsync = off
synchronous_commit = off
full_page_writes = off
max_connections = 50
EOF
  fi

  # A port that looked free may be taken before the server binds it (another start at the same
  # moment): the server then fails on the address in use, and the next port is tried.
  local port=$wanted_port started=
  mkdir -p "$dir/socket"
  for _ in $(seq 1 20); do
    port=$(free_port "$port")
    echo "$port" >"$dir/port"
    [[ $(id -u) -eq 0 ]] && chown "$SERVER_USER" "$dir/port" "$dir/socket"
    local logged=0
    [[ -f $dir/server.log ]] && logged=$(stat -c %s "$dir/server.log")
    if as_owner "$PG_BIN/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
      -o "-p $port -k $dir/socket" start >/dev/null 2>&1; then
      started=1
      break
    fi
    tail -c +"$((logged + 1))" "$dir/server.log" 2>/dev/null | grep -q "Address already in use" \
      || die "the server did not start, see $dir/server.log"
    port=$((port + 1))
  done
  [[ -n $started ]] || die "the server did not start on any port from $wanted_port on, see $dir/server.log"

  psql_admin "$dir" <<EOF
SELECT 'CREATE ROLE $ROLE LOGIN' WHERE NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = '$ROLE')\gexec
SELECT 'CREATE DATABASE $DATABASE OWNER $ROLE' WHERE NOT EXISTS (SELECT 1 FROM pg_database WHERE datname = '$DATABASE')\gexec
EOF
  uri_of "$dir"
}

stop() {
  local dir=$1
  [[ -d $dir ]] || return 0
  if [[ -f $dir/data/postmaster.pid ]]; then
    as_owner "$PG_BIN/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$dir"
}

[[ $# -ge 2 ]] || usage
case $1 in
  start) start "$2" "${3:-}" ;;
  stop) stop "$2" ;;
  uri) is_running "$2" || die "no cluster running in $2"; uri_of "$2" ;;
  *) usage ;;
esac
