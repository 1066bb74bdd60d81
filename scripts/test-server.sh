#!/usr/bin/env bash
# test-server.sh start|stop|restart|status|env DIR
# A Firebird 3 server of its own for the server tests: the server program of Debian's
# firebird3.0-server run as the calling user with its configuration, security database, lock
# folder and databases in DIR, listening on the loopback address only, on a free port. It never
# touches the machine's own Firebird service (its port, its users, its databases).
#   start    installs the server package through scripts/setup.sh when missing and this runs as
#            root, then starts the server; prints the "export" lines of ZELTO_TEST_SERVER
#            (host/port), ZELTO_TEST_SERVER_HOME (DIR), ZELTO_TEST_SERVER_DIR (its databases)
#            and the administrator's name and password of this server (a throwaway password,
#            made at the first start, kept in DIR only)
#            exit 3: no server can run here (the reason on stderr)
#   stop     ends the server started in DIR (only that one)
#   restart  stop and start again on the same port, databases kept
#   status   exit 0 when the server of DIR runs
#   env      prints the export lines again
set -euo pipefail
cd "$(dirname "$0")/.."
FBLIB=/usr/lib/$(gcc -print-multiarch 2>/dev/null || echo x86_64-linux-gnu)/firebird/3.0
SERVER=/usr/sbin/firebird
cmd=${1:-}
DIR=${2:-}
[ -n "$cmd" ] && [ -n "$DIR" ] || { sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'; exit 2; }
mkdir -p "$DIR"
DIR=$(cd "$DIR" && pwd)
listening() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
running() { [ -f "$DIR/server.pid" ] && kill -0 "$(cat "$DIR/server.pid")" 2>/dev/null; }
noserver() { echo "test-server: $1" >&2; exit 3; }
printenv_() {
  # shellcheck disable=SC1091
  . "$DIR/admin.env"
  printf 'export ZELTO_TEST_SERVER=%q ZELTO_TEST_SERVER_HOME=%q ZELTO_TEST_SERVER_DIR=%q ZELTO_TEST_SERVER_ADMIN=%q ZELTO_TEST_SERVER_PASSWORD=%q\n' \
    "127.0.0.1/$(cat "$DIR/port")" "$DIR" "$DIR/data" SYSDBA "$ADMIN_PASSWORD"
}

prepare() {
  if [ ! -x "$SERVER" ]; then
    [ "$(id -u)" -eq 0 ] || noserver "the Firebird server (firebird3.0-server) is not installed and this is not root"
    bash scripts/setup.sh --server >&2 || noserver "the Firebird server package could not be installed"
  fi
  [ -x "$SERVER" ] && [ -d "$FBLIB/plugins" ] || noserver "no Firebird 3 server program at $SERVER"
  mkdir -p "$DIR/data" "$DIR/lock"
  chmod 700 "$DIR"
  for f in plugins intl firebird.msg; do ln -sfn "$FBLIB/$f" "$DIR/$f"; done
  for f in plugins.conf fbintl.conf; do [ -e "/etc/firebird/3.0/$f" ] && ln -sfn "/etc/firebird/3.0/$f" "$DIR/$f"; done
  if [ ! -f "$DIR/port" ]; then
    port=""
    for _ in $(seq 1 50); do
      p=$((30500 + RANDOM % 500))
      listening "$p" || { port=$p; break; }
    done
    [ -n "$port" ] || noserver "no free port between 30500 and 30999"
    echo "$port" > "$DIR/port"
  fi
  cat > "$DIR/firebird.conf" <<CONF
RemoteServicePort = $(cat "$DIR/port")
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $DIR/security3.fdb
UdfAccess = None
CONF
  if [ ! -f "$DIR/security3.fdb" ]; then
    if [ -r /usr/share/firebird/3.0/security.sql ]; then
      printf "create database '%s';\ninput '/usr/share/firebird/3.0/security.sql';\ncommit;\n" "$DIR/security3.fdb" |
        FIREBIRD=$DIR FIREBIRD_LOCK=$DIR/lock isql-fb -q >"$DIR/setup.log" 2>&1 || true
    fi
    [ -s "$DIR/security3.fdb" ] || noserver "the security database could not be made (see $DIR/setup.log)"
    pw=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 20)
    printf "create or alter user SYSDBA password '%s' using plugin Srp;\ncommit;\n" "$pw" |
      FIREBIRD=$DIR FIREBIRD_LOCK=$DIR/lock isql-fb -q -user SYSDBA "$DIR/security3.fdb" >>"$DIR/setup.log" 2>&1 ||
      noserver "the administrator of the test server could not be set up (see $DIR/setup.log)"
    (umask 077; echo "ADMIN_PASSWORD=$pw" > "$DIR/admin.env")
  fi
}

start() {
  running && return 0
  prepare
  port=$(cat "$DIR/port")
  listening "$port" && noserver "port $port is taken by another program"
  FIREBIRD=$DIR FIREBIRD_LOCK=$DIR/lock setsid "$SERVER" </dev/null >>"$DIR/server.log" 2>&1 &
  echo $! > "$DIR/server.pid"
  for _ in $(seq 1 100); do
    listening "$port" && return 0
    running || break
    sleep 0.1
  done
  noserver "the server did not start listening on 127.0.0.1:$port (see $DIR/server.log)"
}

stop() {
  running || { rm -f "$DIR/server.pid"; return 0; }
  pid=$(cat "$DIR/server.pid")
  kill "$pid"
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && kill -9 "$pid"
  rm -f "$DIR/server.pid"
}

case "$cmd" in
  start) start; printenv_ ;;
  stop) stop ;;
  restart) stop; start ;;
  env) printenv_ ;;
  status) running ;;
  *) sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'; exit 2 ;;
esac
