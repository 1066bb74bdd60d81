#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer (a Debug build in
# build-asan/, apart from build/) and runs every test. A finding fails the test it occurs in, also
# one in a program the test starts (ZeltoMain, ZeltoHelpViewer); the findings are listed by test
# at the end. Arguments go to ctest (e.g. -R Help).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
B=build-asan
START=$(date +%s)
bash scripts/setup.sh
GEN=()
command -v ninja >/dev/null && GEN=(-G Ninja)
LAUNCH=()
command -v ccache >/dev/null && LAUNCH=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
# Always with precompiled headers: no other checkout shares these objects through ccache, and
# parsing the Qt headers is most of the time of a sanitized Debug build.
SAN="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
if [ ! -f $B/CMakeCache.txt ]; then
  # Every test program runs through scripts/sanitizer-run.sh (CMake hands the test commands to
  # the "emulator"), which gives each test its own folder for the sanitizers' reports.
  cmake -S . -B $B "${GEN[@]}" "${LAUNCH[@]}" -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_FLAGS="$SAN" -DCMAKE_CXX_FLAGS="$SAN" \
    -DCMAKE_EXE_LINKER_FLAGS="$SAN" -DCMAKE_SHARED_LINKER_FLAGS="$SAN" -DCMAKE_MODULE_LINKER_FLAGS="$SAN" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$ROOT/scripts/sanitizer-run.sh"
fi
# The build runs a tool of its own (the template database); leak detection off as for the tests.
ASAN_OPTIONS=detect_leaks=0 cmake --build $B -j "${ZELTO_JOBS:-$(nproc)}"
BUILT=$(date +%s)

# Leak detection is off in every run (see scripts/sanitizer-run.sh for why).
export ZELTO_SANITIZER_LOGS="$ROOT/$B/sanitizer-logs"
rm -rf "$ZELTO_SANITIZER_LOGS"
mkdir -p "$ZELTO_SANITIZER_LOGS"
export QT_QPA_PLATFORM=offscreen
# The server tests too, against a server of this build's own.
. scripts/test-server-up.sh
cups_queue_up
test_server_up $B/test-server
rc=0
(cd $B && ctest --output-on-failure -j "${ZELTO_JOBS:-$(nproc)}" "$@") || rc=$?

# The findings by test: one folder per test that had any (see sanitizer-run.sh).
found=0
for d in "$ZELTO_SANITIZER_LOGS"/*/; do
  [ -d "$d" ] || continue
  ls "$d" | grep -q . || continue
  found=$((found + 1))
  echo
  echo "=== sanitizer findings in $(basename "$d")"
  for f in "$d"*; do
    grep -E "ERROR: AddressSanitizer|runtime error:|SUMMARY:" "$f" | head -5 | sed 's/^/    /'
    echo "    (whole report: $f)"
  done
done
END=$(date +%s)
echo
echo "sanitized run: $found test(s) with findings; build $((BUILT - START)) s, tests $((END - BUILT)) s"
[ "$found" -eq 0 ] || rc=1
exit $rc
