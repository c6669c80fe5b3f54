#!/usr/bin/env bash
# Checks that scripts/pg-cluster.sh starts its server on the next port when the one it found free
# is taken before the server binds it (another start at the same moment): a socket bound without
# listening looks free to the script's probe and refuses the server's bind. Throw-away clusters
# only, on ports of their own; the shared cluster is not touched.
set -uo pipefail
script="$(cd "$(dirname "$0")" && pwd)/pg-cluster.sh"
PG_BIN=${PG_BIN:-/usr/lib/postgresql/15/bin}
[[ -x $PG_BIN/initdb ]] || { echo "no PostgreSQL binaries: skipped"; exit 77; }
command -v python3 >/dev/null || { echo "no python3: skipped"; exit 77; }
work=$(mktemp -d)
chmod 755 "$work"
# A port nobody uses, held bound (not listening) for the test's life.
python3 -c "
import socket, time
s = socket.socket()
for port in range(56000 + $$ % 2000, 60000):
    try:
        s.bind(('127.0.0.1', port))
        break
    except OSError:
        pass
print(port, flush=True)
time.sleep(120)" >"$work/bound" &
holder=$!
trap 'kill $holder 2>/dev/null; bash "$script" stop "$work/c" >/dev/null 2>&1; rm -rf "$work"' EXIT
for _ in $(seq 1 50); do [[ -s $work/bound ]] && break; sleep 0.1; done
port=$(cat "$work/bound")
uri=$(bash "$script" start "$work/c" "$port") || { echo "FAIL: the cluster did not start"; tail -5 "$work/c/server.log" "$work/c/initdb.log" 2>/dev/null; exit 1; }
started=${uri#postgresql://dara4@127.0.0.1:}
started=${started%%/*}
[[ $started -gt $port ]] || { echo "FAIL: started at $uri, on or before the taken port $port"; exit 1; }
grep -q "Address already in use" "$work/c/server.log" || { echo "FAIL: the taken port was never tried"; exit 1; }
echo "ok: $uri"
