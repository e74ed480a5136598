#!/usr/bin/env bash
# What a running saver costs: the real program on a private Xvfb display next to an image viewer
# (feh) showing the same pictures on the same display. For each screen size and case it prints
# the engine's and the X server's CPU (% of one core over the measured window), the window's
# length, the engine's threads and its peak memory: the median of the rounds and, with more than
# one, their range. The rounds are interleaved (every case of a size once, then again), so a
# change in the machine's load falls on every case alike; --cpus pins the programs and the X
# server to those processors.
#
#   bench/idle/run.sh [--build DIR] [--seconds N] [--rounds N] [--cpus LIST] [--display N]
#                     [--sizes "1920x1080 3840x2160"] [--cases "held demo ..."]
#                     [--whole] [--changed DIR]
#
# Cases (--cases picks some, all by default):
#   held      the demo with its backgrounds held (its first background shown by a wipe of 1 ms
#             steps, then 10-minute display times; logos and video moving)
#   demo      the demo running untouched (its four backgrounds coming in by their transitions)
#   rest      a slideshow of 10 photo-like pictures of the screen's size at rest
#   slides    that slideshow running (a new picture 6 s after each transition, brought in by
#             the type saverpack new chose)
#   camera    the same with pictures of camera sizes (eight of 2560x1600, one portrait
#             1600x2560, one 4000x3000)
#   demo-feh, rest-feh, slides-feh, camera-feh
#             feh on the same display: a background of the demo, the pictures, the pictures
#             changing every 6 s
# The running cases are measured over whole cycles of their backgrounds: the window opens when
# the first transition after the warm-up starts and closes when that background's transition
# starts again at least --seconds later (the engine's trace gives the times); the others for
# --seconds after their warm-up. After the table, each engine case names the transitions its
# last window held and how long each ran. --whole adds the engine with --full-redraw (every
# frame composed and shown whole). --changed DIR runs each engine case once more with the
# engine of DIR, a measuring build (cmake -DSAVER_COUNT_CHANGED_PIXELS=ON), and adds the pixels
# per second that truly changed on the screen and that the engine handed over. --display
# takes that X display number instead of the first free one. Needs a build with the benchmarks
# (the default RelWithDebInfo build), Xvfb and feh (scripts/install-deps.sh).
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/common.sh

build=build
seconds=60
sizes="1920x1080 3840x2160"
all_cases="held demo demo-feh rest rest-feh slides slides-feh camera camera-feh"
chosen=$all_cases
whole=false
rounds=5
cpus=""
display=""
changed=""
usage() { sed -n '2,35p' "$0" | sed 's/^# \{0,1\}//'; }
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    --cpus) cpus=$2; shift 2 ;;
    --display) display=$2; shift 2 ;;
    --sizes) sizes=$2; shift 2 ;;
    --cases) chosen=$2; shift 2 ;;
    --whole) whole=true; shift ;;
    --changed) changed=$2; shift 2 ;;
    --help|-h) usage; exit 0 ;;
    *) echo "run.sh: unknown argument '$1' (see --help)" >&2; exit 2 ;;
  esac
done
check_window_and_rounds "$seconds" "$rounds"
[[ -z "$display" || "$display" =~ ^[0-9]+$ ]] || { echo "run.sh: --display wants a display number" >&2; exit 2; }
for size in $sizes; do
  [[ "$size" =~ ^[1-9][0-9]*x[1-9][0-9]*$ ]] || { echo "run.sh: --sizes wants sizes such as 1920x1080, not '$size'" >&2; exit 2; }
done
for case_name in $chosen; do
  [[ " $all_cases " == *" $case_name "* ]] || { echo "run.sh: --cases knows $all_cases; not '$case_name'" >&2; exit 2; }
done
pin_to_cpus "$cpus"
engine=$build/bin/saverengine
saverpack=$build/bin/saverpack
photos=$build/bench/bench_idle_photos
for program in "$engine" "$saverpack" "$photos" ${changed:+"$changed/bin/saverengine"}; do
  [ -x "$program" ] || { echo "run.sh: $program is missing: build first (cmake --build ${program%/*/*})" >&2; exit 1; }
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
now_ms() { local now=${EPOCHREALTIME/[.,]/}; echo $((now / 1000)); }

# The trace's events as "t event slot-or-changed type-or-presented" lines.
trace_events() {
  sed -n 's/^{"t": \([0-9]*\), "event": "\([a-z-]*\)"\(, "[a-z]*": \([0-9]*\)\)\{0,1\}\(, "[a-z]*": \([0-9]*\)\)\{0,1\}.*/\1 \2 \4 \6/p' "$1"
}
# The time of the first transition start at or after $2 ms (of the slot $3, if given).
transition_start() {
  trace_events "$1" | awk -v from="$2" -v slot="${3:-}" \
    '$2 == "bg-transition-start" && $1 >= from && (slot == "" || $3 == slot) { print $1, $3; exit }'
}

# Waits until the trace shows a transition start at or after $2 ms (of the slot $3, if given)
# and prints "t slot"; fails when the engine ends or nothing comes within $4 s.
await_transition() {
  local deadline=$(($(now_ms) + $4 * 1000)) found
  while :; do
    found=$(transition_start "$1" "$2" "${3:-}")
    [ -n "$found" ] && { echo "$found"; return; }
    [ "$(now_ms)" -lt "$deadline" ] || { echo "run.sh: ${command[*]}: no transition started within $4 s" >&2; return 1; }
    sleep 0.2
  done
}

# Runs the command on the display, waits the warm-up and measures over the window ("cycle" or
# "fixed"): prints "engine% server% threads peakMB window-s". An engine run writes its trace to
# $work/trace and the window's trace times to $work/window ("from to").
measure() {
  local warmup=$1 window=$2 traced=$3; shift 3
  local command=("$@")
  $traced && command+=(--trace "$work/trace")
  rm -f "$work/trace"
  "${pin[@]}" "${command[@]}" >"$work/out.log" 2>&1 &
  local pid=$! started
  started=$(now_ms)
  local p0 x0 w0 p1 x1 w1 threads peak from to slot
  sleep "$warmup"
  if [ "$window" = cycle ]; then
    read -r from slot < <(await_transition "$work/trace" $((warmup * 1000)) "" 300) || { kill "$pid"; exit 1; }
  fi
  kill -0 "$pid" 2>/dev/null || { echo "run.sh: ${command[*]} ended early:" >&2; cat "$work/out.log" >&2; exit 1; }
  p0=$(cpu_ticks "$pid"); x0=$(cpu_ticks "$xvfb"); w0=$(now_ms)
  if [ "$window" = cycle ]; then
    read -r to _ < <(await_transition "$work/trace" $((from + seconds * 1000)) "$slot" $((seconds + 600))) || { kill "$pid"; exit 1; }
  else
    sleep "$seconds"
  fi
  p1=$(cpu_ticks "$pid"); x1=$(cpu_ticks "$xvfb"); w1=$(now_ms)
  threads=$(status_field "$pid" Threads); peak=$(status_field "$pid" VmHWM)
  kill "$pid"; wait "$pid" 2>/dev/null || true
  if $traced; then
    # A fixed window in the trace's time: the trace starts with the run, within a few ms.
    [ "$window" = cycle ] || { from=$((w0 - started)); to=$((w1 - started)); }
    echo "$from $to" >"$work/window"
  fi
  awk -v p=$((p1 - p0)) -v x=$((x1 - x0)) -v w=$((w1 - w0)) -v t="$ticks" -v th="$threads" -v m="$peak" \
    'BEGIN { printf "%6.2f %6.2f %7d %7.0f %6.1f", 100 * p / t / (w / 1000), 100 * x / t / (w / 1000), th, m / 1024, w / 1000 }'
}

# The transitions that started in the window, with how long each ran: "17 (11.4 s), 34 (...)".
held_transitions() {
  read -r from to <"$work/window"
  trace_events "$work/trace" | awk -v from="$from" -v to="$to" '
    $2 == "bg-transition-start" && $1 >= from && $1 < to { start[$3] = $1; type[$3] = $4; order[++n] = $3 }
    $2 == "bg-transition-end" && ($3 in start) { took[$3] = ($1 - start[$3]) / 1000; delete start[$3] }
    END {
      if (!n) { printf "none"; exit }
      for (i = 1; i <= n; ++i)
        printf "%s%s (%s)", (i > 1 ? ", " : ""), type[order[i]], ((order[i] in took) ? sprintf("%.1f s", took[order[i]]) : "unfinished")
    }'
}

# Mpx/s truly changed and handed over in the window, from a measuring engine's trace.
changed_rates() {
  read -r from to <"$work/window"
  trace_events "$work/trace" | awk -v from="$from" -v to="$to" '
    $2 == "changed-pixels" && $1 <= from { c0 = $3; p0 = $4 }
    $2 == "changed-pixels" && $1 <= to { c1 = $3; p1 = $4 }
    END {
      if (c1 == "") { print "run.sh: the engine traced no changed pixels: is it a measuring build?" > "/dev/stderr"; exit 1 }
      s = (to - from) / 1000; printf "%.2f %.2f", (c1 - c0) / s / 1e6, (p1 - p0) / s / 1e6 }'
}

start_xvfb() {
  if [ -z "$display" ]; then start_free_xvfb "$1"; return; fi
  "${pin[@]}" Xvfb ":$display" -screen 0 "${1}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  echo "$display" >"$work/display"
  for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
  if ! kill -0 "$xvfb" 2>/dev/null || [ ! -e "/tmp/.X11-unix/X$display" ]; then
    echo "run.sh: Xvfb did not start on :$display" >&2; cat "$work/xvfb.log" >&2; exit 1
  fi
  DISPLAY=:$display
  export DISPLAY
}

stop_xvfb() {
  kill "$xvfb"; wait "$xvfb" 2>/dev/null || true
  xvfb=""
  : >"$work/display"
}

# A slideshow of the pictures of a folder; display time in ms.
slideshow() {
  local pictures=$1 display=$2 dir=$work/slides-${1##*/}-$2
  mkdir -p "$dir"
  saverpack_quiet new --photos "$pictures" -o "$dir/Slides.txt"
  sed -i "s/^BgImgTrnTime\([0-9]*\)=.*/BgImgTrnTime\1=$display/" "$dir/Slides.txt"
  saverpack_quiet build --settings "$dir/Slides.txt" -o "$dir/Slides.scr"
  echo "$dir/Slides.scr"
}
saverpack_quiet() { "$saverpack" "$@" >/dev/null 2>"$work/saverpack.log" || { cat "$work/saverpack.log" >&2; exit 1; }; }
# Photo-like pictures: make_photos DIR NAME-PREFIX WIDTH HEIGHT COUNT.
make_photos() {
  local tmp=$work/making
  mkdir -p "$1" "$tmp"
  "$photos" "$tmp" "$3" "$4" "$5"
  for file in "$tmp"/*.jpg; do mv "$file" "$1/$2-${file##*/}"; done
}
wants() { [[ " $chosen " == *" $1 "* ]]; }

saverpack_quiet demo -o "$work/demo"
mkdir -p "$work/demo-rest"
sed -e 's/^BgImgTrnTime\([0-9]*\)=.*/BgImgTrnTime\1=600000/' -e 's/^BgImgSpeed0=.*/BgImgSpeed0=1/' \
  "$work/demo/Demo.txt" >"$work/demo-rest/Demo.txt"
saverpack_quiet build --settings "$work/demo-rest/Demo.txt" --media-dir "$work/demo/media" -o "$work/demo-rest/Demo.scr"
if wants camera || wants camera-feh; then
  echo "making 10 pictures of camera sizes..." >&2
  make_photos "$work/camera" a 2560 1600 8
  make_photos "$work/camera" b 1600 2560 1
  make_photos "$work/camera" c 4000 3000 1
  wants camera && camera=$(slideshow "$work/camera" 6000)
fi
row='%-10s %-28s %-20s %-20s %-18s %-14s %-9s %-9s %s\n'
# shellcheck disable=SC2059  # the row format
printf "$row" screen case program "cpu%" "X%" "window s" threads peakMB "Mpx/s changed/presented"
for size in $sizes; do
  feh="feh --fullscreen --hide-pointer"
  # One line a case: case|program|warm-up|window|command...
  cases=()
  add_engine() {
    cases+=("$1|engine|$2|$3|$engine --package $4 /s")
    $whole && cases+=("$1|engine --full-redraw|$2|$3|$engine --package $4 --full-redraw /s")
    return 0
  }
  wants held && add_engine "demo, backgrounds held" 8 fixed "$work/demo-rest/Demo.scr"
  wants demo && add_engine "demo running" 5 cycle "$work/demo/Demo.scr"
  wants demo-feh && cases+=("demo|feh|3|fixed|$feh $work/demo/media/bg0.jpg")
  if wants rest || wants rest-feh || wants slides || wants slides-feh; then
    echo "making 10 photos of $size..." >&2
    make_photos "$work/photos-$size" p "${size%x*}" "${size#*x}" 10
  fi
  wants rest && add_engine "slideshow at rest" 8 fixed "$(slideshow "$work/photos-$size" 600000)"
  wants rest-feh && cases+=("slideshow at rest|feh|3|fixed|$feh $work/photos-$size")
  wants slides && add_engine "slideshow running" 2 cycle "$(slideshow "$work/photos-$size" 6000)"
  wants slides-feh && cases+=("slideshow running|feh|2|fixed|$feh --slideshow-delay 6 $work/photos-$size")
  wants camera && add_engine "slideshow running, camera" 2 cycle "$camera"
  wants camera-feh && cases+=("slideshow running, camera|feh|2|fixed|$feh --slideshow-delay 6 $work/camera")
  start_xvfb "$size"
  for _ in $(seq "$rounds"); do
    for i in "${!cases[@]}"; do
      IFS='|' read -r _ program warmup window command <<<"${cases[$i]}"
      traced=false
      [[ "$program" == engine* ]] && traced=true
      # shellcheck disable=SC2086  # the command's words, none of them with spaces
      measure "$warmup" "$window" "$traced" $command >>"$work/case-$i"
      echo >>"$work/case-$i"
      $traced && held_transitions >"$work/held-$i"
    done
  done
  if [ -n "$changed" ]; then
    for i in "${!cases[@]}"; do
      IFS='|' read -r _ program warmup window command <<<"${cases[$i]}"
      [[ "$program" == engine* ]] || continue
      # shellcheck disable=SC2086
      measure "$warmup" "$window" true $changed/bin/saverengine ${command#"$engine"} >/dev/null
      changed_rates >"$work/changed-$i"
    done
  fi
  for i in "${!cases[@]}"; do
    IFS='|' read -r name program _ <<<"${cases[$i]}"
    rates=-
    [ -s "$work/changed-$i" ] && rates=$(sed 's| |/|' "$work/changed-$i")
    # shellcheck disable=SC2059
    printf "$row" "$size" "$name" "$program" \
      "$(awk '{ print $1 }' "$work/case-$i" | summary 2)" "$(awk '{ print $2 }' "$work/case-$i" | summary 2)" \
      "$(awk '{ print $5 }' "$work/case-$i" | summary 0)" \
      "$(awk '{ print $3 }' "$work/case-$i" | summary 0)" "$(awk '{ print $4 }' "$work/case-$i" | summary 0)" "$rates"
    rm "$work/case-$i"
  done
  for i in "${!cases[@]}"; do
    [ -e "$work/held-$i" ] || continue
    IFS='|' read -r name program _ <<<"${cases[$i]}"
    echo "  $size $name ($program), transitions of the last window (type, time): $(cat "$work/held-$i")"
    rm "$work/held-$i"
  done
  rm -f "$work"/changed-*
  stop_xvfb
done
