#!/usr/bin/env bash
# Unpacks the Windows release archive and runs its Demo.scr /s under Wine on a private Xvfb
# display, as a user who downloaded it would try it: the saver must come up over the screen.
# Then, as an author would, makes the demo saver anew with its saverpack.exe (and the engine
# beside it) and runs that one the same way.
# usage: tests/package/windows_release.sh saverengine-<version>-windows.zip
set -euo pipefail
case "${1:-}" in
  -h|--help|"") sed -n '2,4s/^# \{0,1\}//p' "$0"; [ -n "${1:-}" ]; exit ;;
esac
zip=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
fail() { echo "windows_release.sh: FAILED: $*" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/saverengine-release.XXXXXX")
xvfb=
cleanup() {
  WINEPREFIX=$work/wine wineserver -k 2>/dev/null || true
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

unzip -q "$zip" -d "$work/unpacked"
folder=$(ls -d "$work"/unpacked/saverengine-*-windows)
for file in saverengine.exe saverpack.exe Demo.scr README.txt manual/authoring.html; do
  [ -f "$folder/$file" ] || fail "$file is not in the archive"
done

Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=:$(cat "$work/display") WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wineboot --init >/dev/null 2>&1

# shows FOLDER SAVER: the saver, started in its folder, comes up over the screen and keeps
# running: something other than black over the screen, the demo's pictures (the screenshot's
# header is at its start, the pixels at its end).
shown() { [ "$(xwd -root -silent | tail -c 600000 | tr -d '\000' | wc -c)" -gt 50000 ]; }
shows() {
  (cd "$1" && exec wine "$2" /s >"$work/saver.log" 2>&1) &
  local saver=$!
  for _ in $(seq 120); do shown && break; kill -0 "$saver" 2>/dev/null || break; sleep 0.5; done
  shown || { cat "$work/saver.log" >&2; fail "$2 /s shows nothing"; }
  kill -0 "$saver" 2>/dev/null || fail "$2 /s ended by itself"
  kill "$saver" 2>/dev/null || true
  wineserver -k 2>/dev/null || true
  wait "$saver" 2>/dev/null || true
}
shows "$folder" Demo.scr
echo "The release's Demo.scr runs full-screen under Wine."

(cd "$folder" && wine saverpack.exe demo -o Made >"$work/saverpack.log" 2>&1) ||
  { cat "$work/saverpack.log" >&2; fail "saverpack.exe demo failed"; }
[ -f "$folder/Made/Demo.scr" ] || { cat "$work/saverpack.log" >&2; fail "saverpack.exe demo made no Made/Demo.scr"; }
# The screen goes black again before the next saver shows.
for _ in $(seq 40); do shown || break; sleep 0.25; done
shows "$folder/Made" Demo.scr
echo "A saver made with the release's saverpack.exe runs full-screen under Wine."
