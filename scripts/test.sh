#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test with ctest in parallel.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
cd build
ctest --output-on-failure -j "${ZELTO_JOBS:-$(nproc)}" "$@"
