#!/usr/bin/env bash
# What a running saver costs: the real program on a private Xvfb display, for a fixed time, next
# to an image viewer (feh) showing the same pictures on the same display. For each screen size
# and case it prints the engine's and the X server's CPU (% of one core), the engine's threads
# and its peak memory: the median of the rounds and, with more than one, their range. The rounds
# are interleaved (every case of a size once, then again), so a change in the machine's load
# falls on every case alike; --cpus pins the programs and the X server to those processors.
#
#   bench/idle/run.sh [--build DIR] [--seconds N] [--rounds N] [--cpus LIST]
#                     [--sizes "1920x1080 3840x2160"] [--whole]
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
rounds=5
cpus=""
usage() { sed -n '2,17p' "$0" | sed 's/^# \{0,1\}//'; }
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    --cpus) cpus=$2; shift 2 ;;
    --sizes) sizes=$2; shift 2 ;;
    --whole) whole=true; shift ;;
    --help|-h) usage; exit 0 ;;
    *) echo "run.sh: unknown argument '$1' (see --help)" >&2; exit 2 ;;
  esac
done
[[ "$seconds" =~ ^[0-9]+$ && "$seconds" -ge 5 ]] || { echo "run.sh: --seconds wants a number of at least 5" >&2; exit 2; }
[[ "$rounds" =~ ^[0-9]+$ && "$rounds" -ge 1 ]] || { echo "run.sh: --rounds wants a number of at least 1" >&2; exit 2; }
pin=()
if [ -n "$cpus" ]; then
  command -v taskset >/dev/null || { echo "run.sh: --cpus needs taskset (util-linux)" >&2; exit 1; }
  taskset -c "$cpus" true 2>/dev/null || { echo "run.sh: --cpus '$cpus' is not a processor list this machine has" >&2; exit 2; }
  pin=(taskset -c "$cpus")
fi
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
  "${pin[@]}" "$@" >"$work/out.log" 2>&1 &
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
  "${pin[@]}" Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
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
# The median and, over more than one round, the range of a column of numbers.
summary() {
  sort -g | awk -v d="$1" '{ v[NR] = $1 } END {
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    if (NR == 1) printf "%." d "f", m; else printf "%." d "f [%." d "f-%." d "f]", m, v[1], v[NR] }'
}

printf '%-10s %-20s %-22s %-20s %-18s %-9s %s\n' screen case program "cpu%" "X%" threads "peakMB"
for size in $sizes; do
  echo "making 10 photos of $size..." >&2
  mkdir -p "$work/photos-$size"
  "$photos" "$work/photos-$size" "${size%x*}" "${size#*x}" 10
  resting=$(slideshow "$size" 600000)
  minute=$(slideshow "$size" 6000)
  start_xvfb "$size"
  # One line a case: case|program|warm-up|command...
  cases=("demo at rest|engine|8|$engine --package $work/demo-rest/Demo.scr /s")
  $whole && cases+=("demo at rest|engine --full-redraw|8|$engine --package $work/demo-rest/Demo.scr --full-redraw /s")
  cases+=("demo running|engine|5|$engine --package $work/demo/Demo.scr /s")
  $whole && cases+=("demo running|engine --full-redraw|5|$engine --package $work/demo/Demo.scr --full-redraw /s")
  cases+=("demo running|feh|3|feh --fullscreen --hide-pointer $work/demo/media/bg0.jpg")
  cases+=("10 photos at rest|engine|8|$engine --package $resting /s")
  $whole && cases+=("10 photos at rest|engine --full-redraw|8|$engine --package $resting --full-redraw /s")
  cases+=("10 photos at rest|feh|3|feh --fullscreen --hide-pointer $work/photos-$size")
  cases+=("slideshow minute|engine|2|$engine --package $minute /s")
  $whole && cases+=("slideshow minute|engine --full-redraw|2|$engine --package $minute --full-redraw /s")
  cases+=("slideshow minute|feh|2|feh --fullscreen --hide-pointer --slideshow-delay 6 $work/photos-$size")
  for round in $(seq "$rounds"); do
    for i in "${!cases[@]}"; do
      IFS='|' read -r _ _ warmup command <<<"${cases[$i]}"
      # shellcheck disable=SC2086  # the command's words, none of them with spaces
      measure "$warmup" $command >>"$work/case-$i"
      echo >>"$work/case-$i"
    done
  done
  for i in "${!cases[@]}"; do
    IFS='|' read -r name program _ <<<"${cases[$i]}"
    printf '%-10s %-20s %-22s %-20s %-18s %-9s %s\n' "$size" "$name" "$program" \
      "$(awk '{ print $1 }' "$work/case-$i" | summary 2)" "$(awk '{ print $2 }' "$work/case-$i" | summary 2)" \
      "$(awk '{ print $3 }' "$work/case-$i" | summary 0)" "$(awk '{ print $4 }' "$work/case-$i" | summary 0)"
    rm "$work/case-$i"
  done
  stop_xvfb
done
