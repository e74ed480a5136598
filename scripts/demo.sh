#!/usr/bin/env bash
# Installs what the build needs, builds the engine and the saver maker, makes the demo saver and
# shows it: full-screen when a display is available, else as frames rendered in virtual time.
# BUILD_DIR chooses the build folder (default: build). `scripts/demo.sh /c` opens the demo
# saver's configuration dialog instead (it needs a display).
set -euo pipefail
mode=${1:-/s}
case "$mode" in
  /s|/c) ;;
  *) echo "usage: scripts/demo.sh [/s | /c]" >&2; exit 2 ;;
esac
cd "$(dirname "$0")/.."
scripts/install-deps.sh

build=${BUILD_DIR:-build}
# Optimised as the tests build it (-O2), which keeps the engine stripped and small enough to pack.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSAVER_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target saverengine saverpack

demo="$build/demo"
mkdir -p "$demo"
"$build/bin/saverpack" demo -o "$demo" --engine "$build/bin/saverengine" >/dev/null
chmod +x "$demo/Demo.scr"
echo "Demo saver: $demo/Demo.scr"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  if [ "$mode" = /c ]; then
    echo "Opening its configuration dialog: OK stores the preferences, Cancel leaves them."
  else
    echo "Showing it full-screen: press a key, click or move the mouse to end it."
  fi
  exec "$demo/Demo.scr" "$mode"
fi
if [ "$mode" = /c ]; then
  echo "The configuration dialog needs a display (DISPLAY or WAYLAND_DISPLAY is not set)." >&2
  exit 1
fi

frames="$demo/frames"
rm -rf "$frames"
"$build/bin/saverengine" --render "$frames" --package "$demo/Demo.scr" --size 1024x768 \
  --duration 12000 --every 500
echo "No display here: the demo saver's first 12 seconds, a frame every 500 ms, are in $frames/"
ls "$frames" | sed -n '1p;$p'
