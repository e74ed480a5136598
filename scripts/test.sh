#!/usr/bin/env bash
# Installs what the build needs, then runs every check in stages, each timed: the normal build
# and its tests; the AddressSanitizer + UndefinedBehaviorSanitizer build and its tests; a short
# run of every fuzzing harness; the 32-bit Windows cross-build; its tests under Wine with its
# --render frames compared with the Linux ones, and the normal build's runs of the Windows
# engine; the Debian package installed and removed, and the Windows release archive under Wine.
# A failing stage fails the script, but the stages after it still run unless they need
# what it built, so one break does not hide the other results. A summary ends the output.
# usage: scripts/test.sh
set -euo pipefail
case "${1:-}" in
  -h|--help) sed -n '2,9s/^# \{0,1\}//p' "$0"; exit 0 ;;
  ?*) echo "test.sh: no arguments expected, not '$1' (try --help)" >&2; exit 2 ;;
esac
cd "$(dirname "$0")/.."
scripts/install-deps.sh

jobs=$(nproc)
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

linux() {
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j "$jobs"
  # The runs of the Windows engine wait for the Windows build.
  ctest --test-dir build --output-on-failure -j "$jobs" -LE wine
}

sanitizer() {
  cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DSAVER_SANITIZE=ON >/dev/null
  cmake --build build-asan -j "$jobs"
  # The runs of the Windows engine under Wine are the normal build's alone.
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs" -LE wine
}

fuzzing() {
  # A fixed seed: the smoke run tries the same inputs every time, so CI does not pass or fail by chance.
  FUZZ_SEED=1 FUZZ_JOBS=2 scripts/fuzz.sh 15
}

windows_build() {
  scripts/build-windows.sh
}

windows_tests() {
  scripts/test-windows.sh build
  # The normal build finds the Windows engine in build-win32/bin.
  ctest --test-dir build --output-on-failure -L wine
}

packages() {
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  scripts/package.sh -o out
  $sudo tests/package/installed.sh out/saverengine_*_amd64.deb
  scripts/release-windows.sh -o out build
  tests/package/windows_release.sh out/saverengine-*-windows.zip
}

declare -A status took
order=()
# stage NAME FUNCTION [NEEDED-STAGE...]: runs FUNCTION (stopping at its first failing command)
# unless a stage it needs did not pass, and records its result, its wall time and the processor
# time of all its processes (which tells what the stage costs on a machine of fewer cores).
stage() {
  local name=$1 run=$2 needed
  shift 2
  order+=("$name")
  for needed in "$@"; do
    if [ "${status[$needed]:-}" != ok ]; then
      status[$name]="skipped: $needed did not pass"
      echo "== $name: ${status[$name]}"
      return
    fi
  done
  echo "== $name"
  # The stage's own output goes on to standard error through fd 3; its times into a file.
  local times code wall user system
  times=$(mktemp)
  set +e
  { TIMEFORMAT='%0R %0U %0S'; time { (set -e; "$run") 2>&3; }; } 3>&2 2>"$times"
  code=$?
  set -e
  read -r wall user system <"$times"
  rm -f "$times"
  if [ "$code" -eq 0 ]; then status[$name]=ok; else status[$name]="FAILED (exit $code)"; fi
  took[$name]=" in $(minutes "$wall"), CPU $(minutes $((user + system)))"
  echo "== $name: ${status[$name]}${took[$name]}"
}

# minutes SECONDS: "3 min 7 s".
minutes() { echo "$(($1 / 60)) min $(($1 % 60)) s"; }

stage "Linux build and tests" linux
stage "sanitizer build and tests" sanitizer
stage "fuzzing smoke run" fuzzing
stage "Windows build" windows_build
stage "Windows tests under Wine" windows_tests "Linux build and tests" "Windows build"
stage "packages" packages "Linux build and tests" "Windows build"

echo "== summary"
passed=0
failed=0
for name in "${order[@]}"; do
  printf '  %-28s %s\n' "$name" "${status[$name]}${took[$name]:-}"
  if [ "${status[$name]}" = ok ]; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
done
echo "stages: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
