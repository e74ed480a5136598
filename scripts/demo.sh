#!/usr/bin/env bash
# Installs what the build needs, builds the engine and the saver maker, makes the demo saver and
# shows it: full-screen when a display is available, else as frames rendered in virtual time.
# The saver shown is made with `saverpack new` from the photographs of a desktop-wallpapers
# package (installed here) with the generated demo's tunes; without them, the generated demo
# itself (drawn pictures, two logos, a video), which the tests also use.
# BUILD_DIR chooses the build folder (default: build). `scripts/demo.sh /c` opens the demo
# saver's configuration dialog instead (it needs a display).
set -euo pipefail
mode=${1:-/s}
case "$mode" in
  /s|/c) ;;
  *) echo "usage: scripts/demo.sh [/s | /c]" >&2; exit 2 ;;
esac
cd "$(dirname "$0")/.."
scripts/install-deps.sh --demo

build=${BUILD_DIR:-build}
# Optimised as the tests build it (-O2), which keeps the engine stripped and small enough to pack.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSAVER_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target saverengine saverpack

demo="$build/demo"
mkdir -p "$demo"
"$build/bin/saverpack" demo -o "$demo" --engine "$build/bin/saverengine" >/dev/null
saver="$demo/Demo.scr"

# Photographs from the wallpapers package, one a theme, at its full-HD size.
photos="$demo/photos"
rm -rf "$photos"
mkdir -p "$photos"
for picture in /usr/share/wallpapers/*/contents/images/1920x1080.jpg; do
  [ -f "$picture" ] || continue
  theme=${picture#/usr/share/wallpapers/}
  cp "$picture" "$photos/${theme%%/*}.jpg"
done
if [ -n "$(ls -A "$photos")" ]; then
  rm -rf "$demo/Photos.txt" "$demo/Photos-media"
  "$build/bin/saverpack" new --photos "$photos" --music "$demo/media" --fit 1280x720 -o "$demo/Photos.txt"
  "$build/bin/saverpack" build --settings "$demo/Photos.txt" -o "$demo/Photos.scr"
  saver="$demo/Photos.scr"
fi
chmod +x "$saver"
echo "Demo saver: $saver"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  if [ "$mode" = /c ]; then
    echo "Opening its configuration dialog: OK stores the preferences, Cancel leaves them."
  else
    echo "Showing it full-screen: press a key, click or move the mouse to end it."
  fi
  exec "$saver" "$mode"
fi
if [ "$mode" = /c ]; then
  echo "The configuration dialog needs a display (DISPLAY or WAYLAND_DISPLAY is not set)." >&2
  exit 1
fi

frames="$demo/frames"
rm -rf "$frames"
"$build/bin/saverengine" --render "$frames" --package "$saver" --size 1024x768 \
  --duration 12000 --every 500
echo "No display here: the saver's first 12 seconds, a frame every 500 ms, are in $frames/"
ls "$frames" | sed -n '1p;$p'
