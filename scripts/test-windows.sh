#!/usr/bin/env bash
# Runs the Windows build's tests under Wine on a private Xvfb display, then renders a few savers
# with the Windows and the Linux --render and checks that every frame is the same file.
# usage: scripts/test-windows.sh [LINUX-BUILD-DIR]   (default: build)
# Needs scripts/build-windows.sh run first, and the Linux build (saverengine, saverpack) done.
set -euo pipefail
case "${1:-}" in
  -h|--help) sed -n '2,5s/^# \{0,1\}//p' "$0"; exit 0 ;;
  -*) echo "test-windows.sh: unknown option $1 (try --help)" >&2; exit 2 ;;
esac
root=$(cd "$(dirname "$0")/.." && pwd)
linux=$(cd "${1:-$root/build}" && pwd)
windows=$root/build-win32
for program in "$linux/bin/saverengine" "$linux/bin/saverpack"; do
  [ -x "$program" ] || { echo "test-windows.sh: $program is missing: build for Linux first" >&2; exit 1; }
done
[ -f "$windows/CTestTestfile.cmake" ] || { echo "test-windows.sh: run scripts/build-windows.sh first" >&2; exit 1; }

# A display of our own, and a Wine prefix of our own whose server stays up for the whole run,
# so each program starts in a fraction of a second.
work=$(mktemp -d "${TMPDIR:-/tmp}/saver-windows-XXXXXX")
xvfb_pid=
cleanup() {
  WINEPREFIX=$windows/wine wineserver -k 2>/dev/null || true
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
display=$(cat "$work/display")
[ -n "$display" ] || { echo "test-windows.sh: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=:$display WINEPREFIX=$windows/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
echo "== Wine ($(wine --version)) on display $DISPLAY"
mkdir -p "$WINEPREFIX"
# A server of this prefix left by an earlier run goes first.
wineserver -k 2>/dev/null || true
wineserver -w
wineserver -p
wineboot --init >/dev/null 2>&1

echo "== Windows tests under Wine"
ctest --test-dir "$windows" --output-on-failure -j "$(nproc)"

renderer=$windows/bin/saverrender.exe
if [ ! -f "$renderer" ]; then
  echo "== no Windows renderer in this build (it needs the Windows backend's services): frames not compared"
  exit 0
fi

echo "== Windows and Linux frames"
# The demo saver's media, and three savers made from them: the demo without its video (this build
# decodes none on Windows), the same on a 256-colour display, and one with eight logos (copies of
# the demo's two, starting at other places).
"$linux/bin/saverpack" demo -o "$work/demo" --engine "$linux/bin/saverengine" >/dev/null
media=$work/demo/media
sed 's/^VideoScr=true/VideoScr=false/' "$work/demo/Demo.txt" >"$media/NoVideo.txt"
{
  grep -v '^NumberOfLogos=' "$media/NoVideo.txt"
  echo "NumberOfLogos=8"
  for logo in 2 3 4 5 6 7; do
    from=$((logo % 2))
    grep -E "(Logo$from|LogoMaskEnabled$from)=" "$media/NoVideo.txt" |
      sed -E "s/Logo$from=/Logo$logo=/; s/^LogoMaskEnabled$from=/LogoMaskEnabled$logo=/;
              s/^(Option1Logo$logo)=.*/\1=$((logo * 35 % 281))/; s/^(Option2Logo$logo)=.*/\1=$((logo * 23 % 193))/"
  done
} >"$media/Logos.txt"
for saver in NoVideo Logos; do
  "$linux/bin/saverpack" build --engine "$linux/bin/saverengine" --settings "$media/$saver.txt" \
    -o "$work/$saver.scr" >/dev/null
done

# render NAME SAVER [VAR=VALUE]: frames of both builds into $work/NAME-{linux,windows}.
times=0,1000,2500,4000,6500,9000,12000,16000,20000
render() {
  local name=$1 saver=$2
  shift 2
  env "$@" "$linux/bin/saverengine" --render "$work/$name-linux" --package "$work/$saver.scr" \
    --size 640x480 --at "$times" >/dev/null 2>&1 || true
  env "$@" wine "$renderer" --render "$work/$name-windows" --package "$work/$saver.scr" \
    --size 640x480 --at "$times" >/dev/null 2>&1 || true
}
render demo NoVideo
render palette NoVideo SCREENSAVER_DISPLAY_COLORS=256
render logos Logos
failed=0
for name in demo palette logos; do
  frames=$(ls "$work/$name-linux" 2>/dev/null | wc -l)
  if [ "$frames" -eq 0 ]; then
    echo "$name: the Linux build rendered no frames"
    failed=1
  elif diff -r "$work/$name-linux" "$work/$name-windows" >/dev/null; then
    echo "$name: $frames frames, the same on both"
  else
    echo "$name: the frames differ:"
    diff -rq "$work/$name-linux" "$work/$name-windows" | sed 's/^/  /'
    failed=1
  fi
done
exit $failed
