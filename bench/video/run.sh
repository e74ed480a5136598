#!/usr/bin/env bash
# What exporting a saver as a video costs: one minute of the demo saver at 1920x1080 exported by
# `saverpack video`, against the minute it shows (real time) and against the route without it
# (the same frames written as PNG files by `saverengine --render`, then encoded by the ffmpeg
# program with the same encoder settings). Pinned to the given cores; medians of the rounds,
# the rounds interleaved.
#
#   bench/video/run.sh [--build DIR] [--cores 0,1] [--rounds 5] [--size 1920x1080] [--seconds 60]
#
# Needs the Linux build and the ffmpeg program (scripts/install-deps.sh installs it).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=build cores=0,1 rounds=5 size=1920x1080 seconds=60
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --cores) cores=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    --size) size=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --help|-h) sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "run.sh: unknown argument $1 (try --help)" >&2; exit 2 ;;
  esac
done
for program in "$build/bin/saverpack" "$build/bin/saverengine"; do
  [ -x "$program" ] || { echo "run.sh: $program is missing: build first" >&2; exit 1; }
done
command -v ffmpeg >/dev/null || { echo "run.sh: the ffmpeg program is missing (scripts/install-deps.sh)" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/saverengine-video-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
"$build/bin/saverpack" demo -o "$work/demo" --engine "$build/bin/saverengine" >/dev/null
saver=$work/demo/Demo.scr
last=$((seconds * 1000 - 25))

# wall COMMAND...: the command's wall time in seconds, pinned.
wall() {
  local start end
  start=$(date +%s.%N)
  taskset -c "$cores" "$@" >/dev/null 2>&1
  end=$(date +%s.%N)
  echo "$end - $start" | bc -l
}
export_video() { "$build/bin/saverpack" video "$saver" -o "$work/export.mp4" --size "$size" --seconds "$seconds"; }
png_route() {
  rm -rf "$work/frames"
  "$build/bin/saverengine" --render "$work/frames" --package "$saver" --size "$size" --duration "$last" --every 25 &&
    ffmpeg -y -loglevel error -framerate 40 -pattern_type glob -i "$work/frames/frame-*.png" -c:v libx264 \
      -preset veryfast -crf 18 -pix_fmt yuv420p -movflags +faststart "$work/png.mp4"
}
export -f export_video png_route
export build saver size seconds last work

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
exports=() pngs=()
for round in $(seq "$rounds"); do
  exports+=("$(wall bash -c export_video)")
  pngs+=("$(wall bash -c png_route)")
  echo "round $round: export ${exports[-1]} s, PNG route ${pngs[-1]} s" >&2
done
e=$(printf '%s\n' "${exports[@]}" | median)
p=$(printf '%s\n' "${pngs[@]}" | median)
printf '%d s of the demo at %s on cores %s, medians of %d rounds:\n' "$seconds" "$size" "$cores" "$rounds"
printf '  saverpack video: %6.1f s (%.1f x faster than real time)\n' "$e" "$(echo "$seconds / $e" | bc -l)"
printf '  PNG frames + ffmpeg: %6.1f s (saverpack video %.1f x faster)\n' "$p" "$(echo "$p / $e" | bc -l)"
