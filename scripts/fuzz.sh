#!/usr/bin/env bash
# Builds the libFuzzer harnesses of tests/fuzz with clang (every library with AddressSanitizer
# and UndefinedBehaviorSanitizer) and runs each of them for SECONDS (default 60), a few at a
# time. Corpora grow in build-fuzz/corpus/<harness>, seeded from build-fuzz/seeds; each run's
# output is in build-fuzz/logs/<harness>.log, and a crashing input in build-fuzz/crashes/.
set -euo pipefail
usage() {
  echo "usage: scripts/fuzz.sh [SECONDS]   (FUZZ_JOBS=N harnesses at a time, default 3;"
  echo "       FUZZ_SEED=N repeats the same mutations, default a new seed each run)"
}
case "${1:-}" in
  -h | --help) usage; exit 0 ;;
esac
if [ $# -gt 1 ]; then
  echo "fuzz.sh: one argument at most, not $#" >&2
  usage >&2
  exit 2
fi
seconds=${1:-60}
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -eq 0 ]; then
  echo "fuzz.sh: SECONDS must be a positive whole number, not '$seconds'" >&2
  usage >&2
  exit 2
fi
jobs=${FUZZ_JOBS:-3}
cd "$(dirname "$0")/.."
scripts/install-deps.sh

echo "== building the harnesses"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSAVER_FUZZ=ON \
  -DSAVER_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target fuzzers
out=build-fuzz
"$out/fuzz/fuzz_seeds" "$out/seeds"
mkdir -p "$out/logs" "$out/crashes"

export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
harnesses=(package_fuzz settings_fuzz jpeg_fuzz bmp_fuzz midi_fuzz media_fuzz regfile_fuzz saver_run_fuzz)

run() {
  local name=$1
  mkdir -p "$out/corpus/$name"
  "$out/fuzz/$name" -max_total_time="$seconds" -seed="${FUZZ_SEED:-0}" -timeout=20 -rss_limit_mb=2048 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$out/crashes/$name-" \
    "$out/corpus/$name" "$out/seeds/$name" >"$out/logs/$name.log" 2>&1
}

echo "== running ${#harnesses[@]} harnesses for ${seconds} s each, $jobs at a time"
declare -A pids
failed=0
summary() {
  local name=$1 status=$2 log="$out/logs/$1.log"
  local execs cov
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
  cov=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -1 || true)
  if [ "$status" -eq 0 ]; then
    echo "$name: ok, ${execs:-?} executions, ${cov:-no coverage line}"
  else
    echo "$name: FAILED (status $status), see $log"
    failed=1
  fi
}
for name in "${harnesses[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run "$name" &
  pids[$name]=$!
done
for name in "${harnesses[@]}"; do
  status=0
  wait "${pids[$name]}" || status=$?
  summary "$name" "$status"
done
exit $failed
