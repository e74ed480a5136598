#!/usr/bin/env bash
# What a running saver costs: the real program on a private Xvfb display, for a fixed time, next
# to an image viewer (feh) showing the same pictures on the same display. For each screen size
# and case it prints the engine's and the X server's CPU (% of one core), the engine's threads
# and its peak memory.
#
#   bench/idle/run.sh [--build DIR] [--seconds N] [--sizes "1920x1080 3840x2160"] [--whole]
#
# Cases: the demo saver at rest (its first background held, its logos and video moving: the
# demo's settings with 10-minute display times and a first wipe of 1 ms steps); the demo running
# untouched from 5 s on (its four backgrounds also come in by their transitions every few
# seconds); a slideshow of 10 photos at rest between transitions; the slideshow with its
# transitions (a new picture every 6 s, each brought in by the type saverpack new chose). --whole adds the engine with --full-redraw (every frame
# composed and shown whole) for comparison. Needs a build with the benchmarks (the default
# RelWithDebInfo build), Xvfb and feh (scripts/install-deps.sh).
set -euo pipefail
cd "$(dirname "$0")/../.."

build=build
seconds=60
sizes="1920x1080 3840x2160"
whole=false
usage() { sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'; }
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --sizes) sizes=$2; shift 2 ;;
    --whole) whole=true; shift ;;
    --help|-h) usage; exit 0 ;;
    *) echo "run.sh: unknown argument '$1' (see --help)" >&2; exit 2 ;;
  esac
done
[[ "$seconds" =~ ^[0-9]+$ && "$seconds" -ge 5 ]] || { echo "run.sh: --seconds wants a number of at least 5" >&2; exit 2; }
engine=$build/bin/saverengine
saverpack=$build/bin/saverpack
photos=$build/bench/bench_idle_photos
for program in "$engine" "$saverpack" "$photos"; do
  [ -x "$program" ] || { echo "run.sh: $program is missing: build first (cmake --build $build)" >&2; exit 1; }
done
for tool in Xvfb feh; do
  command -v "$tool" >/dev/null || { echo "run.sh: $tool is missing: run scripts/install-deps.sh" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
export SDL_AUDIODRIVER=dummy SCREENSAVER_SYSTEM_DIR=$work/run SCREENSAVER_CONFIG_HOME=$work/config
mkdir -m 700 "$work/run"
ticks=$(getconf CLK_TCK)

# CPU ticks (user + system) of a process so far.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
status_field() { awk -v key="$2:" '$1 == key { print $2 }' "/proc/$1/status"; }

# Runs the command on the display for the warm-up, then measures for $seconds: prints
# "engine% server% threads peakMB".
measure() {
  local warmup=$1; shift
  "$@" >"$work/out.log" 2>&1 &
  local pid=$!
  sleep "$warmup"
  kill -0 "$pid" 2>/dev/null || { echo "run.sh: $* ended early:" >&2; cat "$work/out.log" >&2; exit 1; }
  local p0 x0 p1 x1 threads peak
  p0=$(cpu_ticks "$pid"); x0=$(cpu_ticks "$xvfb")
  sleep "$seconds"
  p1=$(cpu_ticks "$pid"); x1=$(cpu_ticks "$xvfb")
  threads=$(status_field "$pid" Threads); peak=$(status_field "$pid" VmHWM)
  kill "$pid"; wait "$pid" 2>/dev/null || true
  awk -v p=$((p1 - p0)) -v x=$((x1 - x0)) -v t="$ticks" -v s="$seconds" -v th="$threads" -v m="$peak" \
    'BEGIN { printf "%6.1f %6.1f %7d %7.0f", 100 * p / t / s, 100 * x / t / s, th, m / 1024 }'
}

start_xvfb() {
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  exec 3>&-
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || { echo "run.sh: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
  export DISPLAY=:$(head -n1 "$work/display")
}

stop_xvfb() {
  kill "$xvfb"; wait "$xvfb" 2>/dev/null || true
  xvfb=""
  : >"$work/display"
}

# A slideshow of the 10 photos at the screen size; display time in ms.
slideshow() {
  local size=$1 display=$2 dir=$work/slides-$1-$2
  mkdir -p "$dir"
  saverpack_quiet new --photos "$work/photos-$size" -o "$dir/Slides.txt"
  sed -i "s/^BgImgTrnTime\([0-9]*\)=.*/BgImgTrnTime\1=$display/" "$dir/Slides.txt"
  saverpack_quiet build --settings "$dir/Slides.txt" -o "$dir/Slides.scr"
  echo "$dir/Slides.scr"
}
saverpack_quiet() { "$saverpack" "$@" >/dev/null 2>"$work/saverpack.log" || { cat "$work/saverpack.log" >&2; exit 1; }; }

saverpack_quiet demo -o "$work/demo"
mkdir -p "$work/demo-rest"
sed -e 's/^BgImgTrnTime\([0-9]*\)=.*/BgImgTrnTime\1=600000/' -e 's/^BgImgSpeed0=.*/BgImgSpeed0=1/' \
  "$work/demo/Demo.txt" >"$work/demo-rest/Demo.txt"
saverpack_quiet build --settings "$work/demo-rest/Demo.txt" --media-dir "$work/demo/media" -o "$work/demo-rest/Demo.scr"
printf '%-10s %-26s %-22s %6s %6s %7s %7s\n' screen case program "cpu%" "X%" threads "peakMB"
for size in $sizes; do
  echo "making 10 photos of $size..." >&2
  mkdir -p "$work/photos-$size"
  "$photos" "$work/photos-$size" "${size%x*}" "${size#*x}" 10
  resting=$(slideshow "$size" 600000)
  minute=$(slideshow "$size" 6000)
  start_xvfb "$size"
  row() { printf '%-10s %-26s %-22s %s\n' "$size" "$1" "$2" "$(measure "${@:3}")"; }
  # The demo at rest from 8 s on: the start-up picture and the first wipe are over.
  row "demo at rest" engine 8 "$engine" --package "$work/demo-rest/Demo.scr" /s
  $whole && row "demo at rest" "engine --full-redraw" 8 "$engine" --package "$work/demo-rest/Demo.scr" --full-redraw /s
  # The demo from 5 s on: its logos and video move, its backgrounds come in by their transitions.
  row "demo running" engine 5 "$engine" --package "$work/demo/Demo.scr" /s
  $whole && row "demo running" "engine --full-redraw" 5 "$engine" --package "$work/demo/Demo.scr" --full-redraw /s
  row "demo running" feh 3 feh --fullscreen --hide-pointer "$work/demo/media/bg0.jpg"
  row "10 photos at rest" engine 8 "$engine" --package "$resting" /s
  $whole && row "10 photos at rest" "engine --full-redraw" 8 "$engine" --package "$resting" --full-redraw /s
  row "10 photos at rest" feh 3 feh --fullscreen --hide-pointer "$work/photos-$size"
  row "slideshow minute" engine 2 "$engine" --package "$minute" /s
  $whole && row "slideshow minute" "engine --full-redraw" 2 "$engine" --package "$minute" --full-redraw /s
  row "slideshow minute" feh 2 feh --fullscreen --hide-pointer --slideshow-delay 6 "$work/photos-$size"
  stop_xvfb
done
