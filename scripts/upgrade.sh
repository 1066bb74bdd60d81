#!/usr/bin/env bash
# upgrade.sh PATH
# Brings an existing database up to what a new one holds (db/upgrade/*.sql): adds the seed rows
# it lacks, such as the internal project, the indexes its yearly tables lack, such as the one
# on the week status, and the sequences that give new rows their keys, each started above the
# highest key of its table (lifted there where it lags), and changes nothing else. Safe to run
# again. PATH is a
# file (embedded) or host:path / host/port:path with ISC_USER / ISC_PASSWORD in the environment.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -ne 1 ]; then
  echo "usage: scripts/upgrade.sh PATH" >&2
  exit 2
fi
[ -x build/bin/zelto-newdb ] || bash scripts/build.sh >/dev/null
exec build/bin/zelto-newdb --upgrade "$1" --scripts "$PWD/db"
