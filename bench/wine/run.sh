#!/usr/bin/env bash
# What the Windows engine costs under Wine next to the Linux engine: the demo saver with its
# video and a copy of it without, each run full-screen (/s) on a private Xvfb display for a fixed
# time. For every case it prints the engine's CPU, the Wine server's, that of the prefix's other
# Wine processes (explorer, services...) and the X server's (% of one core), and the engine's
# threads: the median of the rounds and, with more than one, their range. The rounds are
# interleaved (every case once, then again), so a change in the machine's load falls on every
# case alike; --cpus pins the programs, the Wine server and the X server to those processors.
#
#   bench/wine/run.sh [--build DIR] [--exe LABEL=ENGINE.exe]... [--seconds N] [--rounds N]
#                     [--cpus LIST] [--size WxH] [--profile DIR]
#
# --exe names a Windows engine to pack the savers around (repeatable, to compare builds in the
# same rounds; default: build-win32/bin/saverengine.exe). --profile DIR also records each Windows
# case once with perf after the rounds and writes DIR/LABEL-CASE.txt: the engine process's
# samples by module (the .exe's own code shows as the process's "[JIT]" map, the PE image being
# mapped anonymously) and by module and symbol. Needs the Linux build (saverengine, saverpack),
# scripts/build-windows.sh, Wine and Xvfb (scripts/install-deps.sh), and perf for --profile.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/common.sh

build=build
exes=()
seconds=60
rounds=3
cpus=""
size=1920x1080
profile=""
warmup=5
usage() { sed -n '2,18p' "$0" | sed 's/^# \{0,1\}//'; }
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --exe) exes+=("$2"); shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    --cpus) cpus=$2; shift 2 ;;
    --size) size=$2; shift 2 ;;
    --profile) profile=$2; shift 2 ;;
    --help|-h) usage; exit 0 ;;
    *) echo "run.sh: unknown argument '$1' (see --help)" >&2; exit 2 ;;
  esac
done
check_window_and_rounds "$seconds" "$rounds"
[[ "$size" =~ ^[0-9]+x[0-9]+$ ]] || { echo "run.sh: --size wants WIDTHxHEIGHT" >&2; exit 2; }
[ ${#exes[@]} -gt 0 ] || exes=("engine=build-win32/bin/saverengine.exe")
for exe in "${exes[@]}"; do
  [[ "$exe" =~ ^[A-Za-z0-9_.-]+= ]] || { echo "run.sh: --exe wants LABEL=ENGINE.exe, not '$exe'" >&2; exit 2; }
  [ -f "${exe#*=}" ] || { echo "run.sh: ${exe#*=} is missing: run scripts/build-windows.sh" >&2; exit 1; }
done
pin_to_cpus "$cpus"
engine=$build/bin/saverengine
saverpack=$build/bin/saverpack
for program in "$engine" "$saverpack"; do
  [ -x "$program" ] || { echo "run.sh: $program is missing: build first (cmake --build $build)" >&2; exit 1; }
done
for tool in Xvfb wine wineserver wineboot; do
  command -v "$tool" >/dev/null || { echo "run.sh: $tool is missing: run scripts/install-deps.sh" >&2; exit 1; }
done
[ -z "$profile" ] || command -v perf >/dev/null || { echo "run.sh: --profile needs perf" >&2; exit 1; }

work=$(mktemp -d)
xvfb=""
server=""
cleanup() {
  if [ -n "$server" ]; then wineserver -k 2>/dev/null || true; wait "$server" 2>/dev/null || true; fi
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
export SDL_AUDIODRIVER=dummy SCREENSAVER_SYSTEM_DIR=$work/run SCREENSAVER_CONFIG_HOME=$work/config
export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -m 700 "$work/run"
ticks=$(getconf CLK_TCK)

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }
# "pid ticks" of every process of the Wine prefix but the engine, the Wine server and the X
# server (which has the prefix in its environment too).
prefix_ticks() {
  local p
  for p in /proc/[0-9]*; do
    p=${p#/proc/}
    [ "$p" = "$1" ] || [ "$p" = "$server" ] || [ "$p" = "$xvfb" ] && continue
    grep -qz "^WINEPREFIX=$WINEPREFIX\$" "/proc/$p/environ" 2>/dev/null && echo "$p $(cpu_ticks "$p")"
  done
  return 0
}

# Runs the command for the warm-up, then measures for $seconds: prints
# "engine% wineserver% otherwine% X% threads" (the Wine figures 0 for a Linux program).
measure() {
  local wine=$1; shift
  "${pin[@]}" "$@" >"$work/out.log" 2>&1 &
  local pid=$!
  sleep "$warmup"
  kill -0 "$pid" 2>/dev/null || { echo "run.sh: $* ended early:" >&2; cat "$work/out.log" >&2; exit 1; }
  local p0 s0=0 x0 p1 s1=0 x1 threads
  prefix_ticks "$pid" >"$work/other0"
  p0=$(cpu_ticks "$pid"); x0=$(cpu_ticks "$xvfb"); $wine && s0=$(cpu_ticks "$server")
  sleep "$seconds"
  p1=$(cpu_ticks "$pid"); x1=$(cpu_ticks "$xvfb"); $wine && s1=$(cpu_ticks "$server")
  prefix_ticks "$pid" >"$work/other1"
  $wine || : >"$work/other1"
  threads=$(awk '$1 == "Threads:" { print $2 }' "/proc/$pid/status")
  kill "$pid"; wait "$pid" 2>/dev/null || true
  local other
  other=$(awk 'NR == FNR { t[$1] = $2; next } { sum += $2 - t[$1] } END { print sum + 0 }' "$work/other0" "$work/other1")
  awk -v p=$((p1 - p0)) -v s=$((s1 - s0)) -v o="$other" -v x=$((x1 - x0)) -v t="$ticks" -v n="$seconds" -v th="$threads" \
    'BEGIN { printf "%.1f %.1f %.1f %.1f %d", 100 * p / t / n, 100 * s / t / n, 100 * o / t / n, 100 * x / t / n, th }'
}

# The engine's samples over 20 s of a Windows case, by module and by module and symbol.
record_profile() {
  local out=$1; shift
  "${pin[@]}" "$@" >"$work/out.log" 2>&1 &
  local pid=$!
  sleep "$warmup"
  perf record -q -o "$work/perf.data" -p "$pid" -- sleep 20 >/dev/null 2>&1
  kill "$pid"; wait "$pid" 2>/dev/null || true
  {
    echo "== samples by module"
    perf report -i "$work/perf.data" --no-children --sort dso --stdio 2>/dev/null | grep -v '^#' | grep -v '^$' | head -25 || true
    echo "== by module and symbol"
    perf report -i "$work/perf.data" --no-children --sort dso,sym --stdio 2>/dev/null | grep -v '^#' | grep -v '^$' | head -40 || true
  } >"$out"
}

saverpack_quiet() { "$saverpack" "$@" >/dev/null 2>"$work/saverpack.log" || { cat "$work/saverpack.log" >&2; exit 1; }; }

start_free_xvfb "$size"
echo "making the Wine prefix..." >&2
mkdir -p "$WINEPREFIX"
"${pin[@]}" wineserver -f -p &
server=$!
"${pin[@]}" wineboot --init >/dev/null 2>&1

# The demo and its copy without the video, packed around each engine.
saverpack_quiet demo -o "$work/demo"
sed 's/^VideoScr=true/VideoScr=false/' "$work/demo/Demo.txt" >"$work/demo/NoVideo.txt"
cases=()
add_engine() {
  local label=$1 exe=$2 runner=$3
  local saver
  for saver in Demo NoVideo; do
    saverpack_quiet build --engine "$exe" --settings "$work/demo/$saver.txt" --media-dir "$work/demo/media" \
      -o "$work/$label-$saver.scr"
  done
  cases+=("video|$label|$runner $work/$label-Demo.scr /s")
  cases+=("no video|$label|$runner $work/$label-NoVideo.scr /s")
}
add_engine linux "$engine" "$engine --package"
for exe in "${exes[@]}"; do add_engine "${exe%%=*}" "${exe#*=}" wine; done

printf '%-10s %-9s %-12s %-20s %-18s %-16s %-16s %s\n' screen case program "engine%" "wineserver%" "other wine%" "X%" threads
for round in $(seq "$rounds"); do
  for i in "${!cases[@]}"; do
    IFS='|' read -r _ program command <<<"${cases[$i]}"
    # shellcheck disable=SC2086  # the command's words, none of them with spaces
    measure "$([ "$program" = linux ] && echo false || echo true)" $command >>"$work/case-$i"
    echo >>"$work/case-$i"
  done
done
for i in "${!cases[@]}"; do
  IFS='|' read -r name program _ <<<"${cases[$i]}"
  column() { awk -v c="$1" '{ print $c }' "$work/case-$i" | summary "$2"; }
  printf '%-10s %-9s %-12s %-20s %-18s %-16s %-16s %s\n' "$size" "$name" "$program" \
    "$(column 1 1)" "$(column 2 1)" "$(column 3 1)" "$(column 4 1)" "$(column 5 0)"
done
if [ -n "$profile" ]; then
  mkdir -p "$profile"
  for i in "${!cases[@]}"; do
    IFS='|' read -r name program command <<<"${cases[$i]}"
    [ "$program" = linux ] && continue
    # shellcheck disable=SC2086
    record_profile "$profile/$program-${name// /-}.txt" $command
  done
fi
