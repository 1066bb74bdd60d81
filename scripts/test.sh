#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test with ctest in parallel.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
# A real print queue for the print tests, where this machine allows one (root, cupsd): the PDF
# printer of cups-pdf. Without it the test that prints through CUPS says it was skipped and why.
# A cupsd started for it is stopped again at the end.
# A Firebird server of the tests' own on the loopback address for the server tests (test_server),
# stopped again at the end when this run started it. Where none can run they are skipped.
. scripts/test-server-up.sh
cups_queue_up
test_server_up build/test-server
cd build
ctest --output-on-failure -j "${ZELTO_JOBS:-$(nproc)}" "$@"
