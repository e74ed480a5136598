#!/usr/bin/env bash
# Cross-builds the 32-bit Windows programs with MinGW-w64 into build-win32/: the core, the
# simulated platform and their tests, and the Windows backend where it exists. The static
# libraries it needs are built first (scripts/build-windows-deps.sh, cached in build-win32/deps).
# usage: scripts/build-windows.sh [CMAKE-BUILD-TYPE] [-- cmake --build options...]
#        (default type RelWithDebInfo; e.g. scripts/build-windows.sh Release -- --target saverengine)
set -euo pipefail
type=RelWithDebInfo
case "${1:-}" in
  -h|--help) sed -n '2,6s/^# \{0,1\}//p' "$0"; exit 0 ;;
  --) ;;
  -*) echo "build-windows.sh: unknown option $1 (try --help)" >&2; exit 2 ;;
  ?*) type=$1; shift ;;
esac
[ "${1:-}" = -- ] && shift
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-win32

"$root/scripts/build-windows-deps.sh" "$build/deps"
echo "== Windows build ($type)"
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/i686-w64-mingw32.cmake" \
  -DSAVER_WIN32_PREFIX="$build/deps/prefix" -DCMAKE_BUILD_TYPE="$type" >/dev/null
cmake --build "$build" -j "$(nproc)" "$@"
