#!/usr/bin/env bash
# server.sh [--bind ADDRESS] [--port PORT] [--database PATH] [--user NAME] [--admin LOGIN] [--cache PAGES]
# Sets up this machine as the office's database server for several workstations (run as root):
#  - installs the Firebird 3 server (Debian's firebird3.0-server) through scripts/setup.sh when missing;
#  - lets it listen on ADDRESS:PORT (default 127.0.0.1:3050; for the workstations of an office give
#    this server's address in the office network, e.g. --bind 192.168.1.10, or 0.0.0.0 for all);
#  - creates the system's database from db/ at PATH (default /var/lib/firebird/3.0/data/zelto.fdb)
#    when it does not exist yet (else adds the rows it lacks), with the program's login LOGIN as its first user (default: the
#    account running this script; its program password is the login name until changed);
#  - creates the database user NAME (default ZELTO) that the workstations log in as: not the server's
#    administrator, with the rights the program needs (its tables, the use of the key sequences,
#    making the generated tables and the key sequences of a new year). Its password is read from ZELTO_DB_PASSWORD
#    or asked here; it is written nowhere. Run again after an update to grant the rights on new tables.
#  - gives the server a page cache of CACHE pages per database (default 16384: 128 MB at the
#    database's 8 KB pages, in the one process that serves every workstation; the billing pickers
#    on a large project take half the time they take with the engine's own 2048);
#  - prints the line for the workstations' database path file.
set -euo pipefail
cd "$(dirname "$0")/.."
BIND=127.0.0.1
PORT=3050
DBPATH=/var/lib/firebird/3.0/data/zelto.fdb
DBUSER=ZELTO
CACHE=16384
ADMIN=${SUDO_USER:-$(id -un)}
usage() { sed -n '2,17p' "$0" | sed 's/^# \{0,1\}//'; exit 2; }
while [ $# -gt 0 ]; do
  case "$1" in
    --bind) BIND=${2:?}; shift 2 ;;
    --port) PORT=${2:?}; shift 2 ;;
    --database) DBPATH=${2:?}; shift 2 ;;
    --user) DBUSER=${2:?}; shift 2 ;;
    --admin) ADMIN=${2:?}; shift 2 ;;
    --cache) CACHE=${2:?}; shift 2 ;;
    *) usage ;;
  esac
done
[ "$(id -u)" -eq 0 ] || { echo "server.sh: run as root (or with sudo)" >&2; exit 2; }
case "$PORT" in *[!0-9]*|"") echo "server.sh: --port takes a number" >&2; exit 2 ;; esac
case "$CACHE" in *[!0-9]*|"") echo "server.sh: --cache takes a number of pages" >&2; exit 2 ;; esac
case "$BIND" in *[!A-Za-z0-9.:-]*|"") echo "server.sh: --bind takes an address or host name" >&2; exit 2 ;; esac
case "$DBPATH" in /*) ;; *) echo "server.sh: --database takes an absolute path" >&2; exit 2 ;; esac
case "$DBPATH" in *[!A-Za-z0-9/._-]*) echo "server.sh: --database: letters, digits, / . _ - only" >&2; exit 2 ;; esac
case "$DBUSER" in [A-Za-z]*) ;; *) echo "server.sh: --user begins with a letter" >&2; exit 2 ;; esac
case "$DBUSER" in *[!A-Za-z0-9_]*) echo "server.sh: --user: letters, digits and _ only" >&2; exit 2 ;; esac

bash scripts/setup.sh --server
[ -x build/bin/zelto-newdb ] && [ -x build/bin/zelto-dbuser ] || bash scripts/build.sh >/dev/null

# Address and port of the server, in its own configuration (one line each, replaced when present).
CONF=/etc/firebird/3.0/firebird.conf
setconf() {
  if grep -qE "^[[:space:]]*$1[[:space:]]*=" "$CONF"; then
    sed -i -E "s|^[[:space:]]*$1[[:space:]]*=.*|$1 = $2|" "$CONF"
  else
    echo "$1 = $2" >> "$CONF"
  fi
}
setconf RemoteBindAddress "$BIND"
setconf RemoteServicePort "$PORT"
setconf DefaultDbCachePages "$CACHE"
echo "Server: listens on $BIND:$PORT, page cache $CACHE pages per database"
if [ -d /run/systemd/system ]; then
  systemctl enable firebird3.0 >/dev/null 2>&1 || true
  systemctl restart firebird3.0
else
  /etc/init.d/firebird3.0 stop >/dev/null || true
  /etc/init.d/firebird3.0 start >/dev/null
fi
PROBE=$BIND
[ "$BIND" = 0.0.0.0 ] && PROBE=127.0.0.1
up=0
for _ in $(seq 1 100); do
  if (exec 3<>"/dev/tcp/$PROBE/$PORT") 2>/dev/null; then up=1; break; fi
  sleep 0.1
done
[ $up = 1 ] || { echo "server.sh: the server does not listen on $PROBE:$PORT" >&2; exit 1; }

# The administrator's password stays in the package's root-only file and in this process.
# shellcheck disable=SC1091
ISC_USER=$(. /etc/firebird/3.0/SYSDBA.password; echo "$ISC_USER")
ISC_PASSWORD=$(. /etc/firebird/3.0/SYSDBA.password; echo "$ISC_PASSWORD")
export ISC_USER ISC_PASSWORD
CONN="$PROBE/$PORT:$DBPATH"
if [ -e "$DBPATH" ]; then
  build/bin/zelto-newdb --upgrade "$CONN" --scripts "$PWD/db" --no-grant
  echo "Database: $DBPATH exists, kept as it is (rows a new database holds added where missing)"
else
  build/bin/zelto-newdb "$CONN" "$ADMIN" --scripts "$PWD/db"
  echo "Database: $DBPATH created (program login \"$ADMIN\", password \"$ADMIN\" until changed)"
fi

if [ -z "${ZELTO_DB_PASSWORD:-}" ] && [ -t 0 ]; then
  read -r -s -p "Password for the database user $DBUSER (empty: keep the present one): " ZELTO_DB_PASSWORD; echo
  if [ -n "$ZELTO_DB_PASSWORD" ]; then
    read -r -s -p "Again: " again; echo
    [ "$again" = "$ZELTO_DB_PASSWORD" ] || { echo "server.sh: the two passwords differ" >&2; exit 1; }
  fi
fi
ZELTO_DB_PASSWORD=${ZELTO_DB_PASSWORD:-} build/bin/zelto-dbuser "$CONN" "$DBUSER"
if [ -n "${ZELTO_DB_PASSWORD:-}" ]; then echo "Database user: $DBUSER with the password given, rights granted"
else echo "Database user: $DBUSER kept, rights granted again"; fi
unset ISC_USER ISC_PASSWORD ZELTO_DB_PASSWORD

HOST=$BIND
[ "$BIND" = 0.0.0.0 ] && HOST=$(hostname -f 2>/dev/null || hostname)
echo
echo "Line 1 of User/PfadDB.CFG on every workstation:"
echo "    $HOST/$PORT:$DBPATH"
echo "and in each workstation user's environment: ISC_USER=$DBUSER and ISC_PASSWORD=<the password of $DBUSER>"
