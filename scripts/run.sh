#!/usr/bin/env bash
# Installs what is missing, builds, creates the embedded demo database (with a small example firm)
# and the shared data folder when they are missing, and starts ZeltoMain from the repository root.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$PWD"
bash scripts/setup.sh
bash scripts/build.sh
mkdir -p data/shared User
if [ ! -f data/zelto.fdb ]; then
  # The account that runs the demo logs in without a password (setting 4).
  build/bin/zelto-newdb "$ROOT/data/zelto.fdb" --system-login --scripts "$ROOT/db"
  # The example firm, so that a new user sees working windows at once: a year of business,
  # written without waiting for the disk at every commit (seconds instead of a minute), then the
  # database writes through to the disk again as every database does.
  if ! isql-fb -q -b -i "$ROOT/db/demo/Beispielfirma.sql" "$ROOT/data/zelto.fdb" ||
     ! gfix -write async "$ROOT/data/zelto.fdb" ||
     ! build/bin/zelto-demo "$ROOT/data/zelto.fdb" --shared "$ROOT/data/shared" ||
     ! gfix -write sync "$ROOT/data/zelto.fdb"; then
    echo "The example firm could not be written into data/zelto.fdb." >&2
    rm -f "$ROOT/data/zelto.fdb"
    exit 1
  fi
else
  # A database of an older version gets the rows every new one holds (the internal project).
  build/bin/zelto-newdb --upgrade "$ROOT/data/zelto.fdb" --scripts "$ROOT/db"
fi
# The example invoice template set, so that a new installation prints an invoice at once; files
# already there (a firm's own templates) stay as they are.
mkdir -p data/shared/Vorlagen
cp -n db/demo/Vorlagen/* data/shared/Vorlagen/ 2>/dev/null || true
# This year's example cost workbook "GKDaten/J<year>.xlsx" for the business figures, likewise
# only where the folder holds no workbook of the year.
build/bin/zelto-demo --workbook "$ROOT/data/shared" || true
if [ ! -f User/PfadDB.CFG ]; then
  printf '%s\n%s\n' "$ROOT/data/zelto.fdb" "$ROOT/data/shared" > User/PfadDB.CFG
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != "offscreen" ]; then
  exec xvfb-run -a -s "-screen 0 1600x1000x24" build/bin/ZeltoMain "$@"
fi
exec build/bin/ZeltoMain "$@"
