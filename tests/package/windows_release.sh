#!/usr/bin/env bash
# Unpacks the Windows release archive and runs its Demo.scr /s under Wine on a private Xvfb
# display, as a user who downloaded it would try it: the saver must come up over the screen.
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
for file in saverengine.exe Demo.scr README.txt manual/authoring.html; do
  [ -f "$folder/$file" ] || fail "$file is not in the archive"
done

Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=:$(cat "$work/display") WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wineboot --init >/dev/null 2>&1

(cd "$folder" && exec wine Demo.scr /s >"$work/saver.log" 2>&1) &
saver=$!
# Something other than black over the screen: the demo's pictures (the screenshot's header is at
# its start, the pixels at its end).
shown() { [ "$(xwd -root -silent | tail -c 600000 | tr -d '\000' | wc -c)" -gt 50000 ]; }
for _ in $(seq 120); do shown && break; kill -0 "$saver" 2>/dev/null || break; sleep 0.5; done
shown || { cat "$work/saver.log" >&2; fail "Demo.scr /s shows nothing"; }
kill -0 "$saver" 2>/dev/null || fail "Demo.scr /s ended by itself"
echo "The release's Demo.scr runs full-screen under Wine."
