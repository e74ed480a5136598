#!/usr/bin/env bash
# Peak memory of the real engine showing a saver of 100 photo-like backgrounds on a private
# Xvfb display, at 1920 x 1080 and at 3840 x 2160: each run lasts SECONDS (default 30), long
# enough for the slideshow to go through many pictures, and reports the engine's peak resident
# memory (VmHWM). Then bench_startup times the start-up decode at 1920 x 1080.
#   bench/startup/run.sh [SECONDS] [BUILD_DIR]
set -euo pipefail
seconds=${1:-30}
build=${2:-build}
engine=$build/bin/saverengine
bench=$build/bench/bench_startup
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for size in ${SIZES:-1920x1080 3840x2160}; do
  width=${size%x*}
  height=${size#*x}
  "$bench" "$width" "$height" 100 --package "$work/Photos$width.scr" >/dev/null
  rm -f "$work/display"
  mkfifo "$work/display"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  xvfb=$!
  read -r display <"$work/display"
  echo "== $size: $(du -h "$work/Photos$width.scr" | cut -f1) package, ${seconds} s on :$display"
  DISPLAY=:$display QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work "$engine" --package "$work/Photos$width.scr" /s &
  saver=$!
  peak=0
  for ((t = 0; t < seconds; ++t)); do
    sleep 1
    now=$(awk '/VmHWM/ {print $2}' "/proc/$saver/status" 2>/dev/null || echo 0)
    peak=$((now > peak ? now : peak))
    printf "\r  %3d s, peak so far %d MB, now %d MB" "$((t + 1))" "$((peak / 1024))" "$(($(awk "/VmRSS/ {print \$2}" /proc/$saver/status) / 1024))" >&2
  done
  echo >&2
  echo "  threads: $(ls /proc/$saver/task | wc -l), peak resident memory: $((peak / 1024)) MB"
  kill -TERM "$saver"
  wait "$saver" || true
  kill "$xvfb"
  wait "$xvfb" 2>/dev/null || true
done
"$bench" 1920 1080 100
