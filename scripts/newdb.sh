#!/usr/bin/env bash
# newdb.sh PATH [USER] [--system-login]
# Creates a new, empty database for the system from db/*.sql with the administrators' group and
# user 1 (default: the operating-system account name) whose password is its login name.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 1 ]; then
  echo "usage: scripts/newdb.sh PATH [USER] [--system-login]" >&2
  exit 2
fi
[ -x build/bin/zelto-newdb ] || bash scripts/build.sh >/dev/null
exec build/bin/zelto-newdb "$@" --scripts "$PWD/db"
