#!/usr/bin/env bash
# A second start of a running server through a path reached by a symbolic link uses the server
# that runs: the same process keeps answering on its socket, its pid and settings files stay its
# own, no second server starts on the data directory, and a stop through the link reaches it.
#
#   dbserver_link.sh <source dir> <build dir>
set -euo pipefail
src=$1 build=$2
dbserver="$src/scripts/dbserver"
template=$("$dbserver" prepare "$build/dbtemplate")
work=$(mktemp -d)
pid=""
# Whatever the script did, the server this test started goes (by its pid, when the files lie).
trap '"$dbserver" stop "$work/real/db" --discard >/dev/null 2>&1 || true
      if [ -n "$pid" ]; then kill -KILL "$pid" 2>/dev/null || true; fi
      rm -rf "$work"' EXIT
mkdir -p "$work/real"
ln -s "$work/real" "$work/link"
fail() { echo "FALHA: $*" >&2; exit 1; }

socket=$("$dbserver" start "$work/real/db" --from "$template")
real=$(cd -P "$work/real/db" && pwd -P)
[ "$socket" = "$real/mysqld.sock" ] || fail "socket $socket"
pid=$(cat "$real/server.pid")
cnf=$(cat "$real/my.cnf")

# The second start, through the link.
again=$("$dbserver" start "$work/link/db" --from "$template") || fail "the second start through the link failed"
[ "$again" = "$socket" ] || fail "the second start names $again, not the real socket $socket"
[ "$(cat "$real/server.pid")" = "$pid" ] || fail "server.pid was rewritten ($(cat "$real/server.pid"), server $pid)"
[ "$(cat "$real/my.cnf")" = "$cnf" ] || fail "the running server's my.cnf was rewritten"
kill -0 "$pid" 2>/dev/null || fail "the running server $pid was stopped"
[ -S "$socket" ] || fail "the running server's socket is gone"
mariadb --defaults-file="$real/my.cnf" --user=root -N -e 'SELECT 1' >/dev/null || fail "the server does not answer"
count=$(pgrep -f -- "--defaults-file=$real/my.cnf" | wc -l)
[ "$count" = 1 ] || fail "$count servers on the data directory"
[ "$("$dbserver" socket "$work/link/db")" = "$socket" ] || fail "dbserver socket through the link"

# A stop through the link reaches the server.
"$dbserver" stop "$work/link/db"
for _ in $(seq 1 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
! kill -0 "$pid" 2>/dev/null || fail "the stop through the link left server $pid running"
echo "1 passed, 0 failed"
