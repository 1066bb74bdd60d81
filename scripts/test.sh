#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test with ctest in parallel.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
# A real print queue for the print tests, where this machine allows one (root, cupsd): the PDF
# printer of cups-pdf. Without it the test that prints through CUPS says it was skipped and why.
eval "$(bash scripts/cups-pdf-queue.sh || true)"
cd build
ctest --output-on-failure -j "${ZELTO_JOBS:-$(nproc)}" "$@"
