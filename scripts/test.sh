#!/usr/bin/env bash
# Installs what the build needs, builds, and runs every test twice: the normal build and the
# AddressSanitizer + UndefinedBehaviorSanitizer build; then runs every fuzzing harness for a short
# while, and cross-builds for 32-bit Windows and runs that build's tests under Wine, comparing its
# --render frames with the Linux ones.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

jobs=$(nproc)
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

# The Windows engine and its test helper, which the normal build's tests run under Wine.
echo "== Windows engine"
scripts/build-windows.sh -- --target saverengine preview_host

echo "== normal build"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSAVER_WINDOWS_ENGINE="$PWD/build-win32/bin/saverengine.exe" >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== sanitizer build"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DSAVER_SANITIZE=ON >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" -LE no-sanitize

echo "== fuzzing smoke run"
# A fixed seed: the smoke run tries the same inputs every time, so CI does not pass or fail by chance.
FUZZ_SEED=1 FUZZ_JOBS=2 scripts/fuzz.sh 15

echo "== Windows build and its tests under Wine"
scripts/build-windows.sh
scripts/test-windows.sh build

echo "== Debian package, installed and removed; Windows release archive under Wine"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
scripts/package.sh -o out
$sudo tests/package/installed.sh out/saverengine_*_amd64.deb
scripts/release-windows.sh -o out build
tests/package/windows_release.sh out/saverengine-*-windows.zip
