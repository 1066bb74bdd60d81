#!/usr/bin/env bash
# Configures and builds into build/ (CMake + Ninja, ccache when present).
set -eo pipefail
cd "$(dirname "$0")/.."
GEN=()
command -v ninja >/dev/null && GEN=(-G Ninja)
LAUNCH=()
command -v ccache >/dev/null && LAUNCH=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# ZELTO_NO_PCH=1 builds without precompiled headers: slower alone, but then ccache can share
# objects between several checkouts of the tree (a precompiled header makes nearly every object
# uncacheable).
[ "${ZELTO_NO_PCH:-0}" = 1 ] && LAUNCH+=(-DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON)
if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build "${GEN[@]}" "${LAUNCH[@]}" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}"
fi
if ! cmake --build build -j "${ZELTO_JOBS:-$(nproc)}" 2>&1 | tee build/last-build.log; then
  # A header that gained Q_OBJECT after the first configure can leave moc's parse cache stale:
  # drop the caches and build once more.
  if grep -q "undefined reference to .vtable for\|undefined reference to .*staticMetaObject" build/last-build.log; then
    find build -name ParseCache.txt -delete
    find build -maxdepth 3 -type d -name "*_autogen" -prune -exec rm -rf {} +
    cmake --build build -j "${ZELTO_JOBS:-$(nproc)}"
  else
    exit 1
  fi
fi
