#!/usr/bin/env bash
# Makes the Windows release archive saverengine-<version>-windows.zip: the bare engine, the
# demonstration saver made with it (Demo.scr), the saver maker saverpack.exe, a text that says
# how to install, uninstall and make a saver, and the author's manual as HTML with its pictures.
# usage: scripts/release-windows.sh [-o DIR] [LINUX-BUILD-DIR]   (default DIR: out/, build: build)
# Needs scripts/build-windows.sh and the Linux build (its saverpack makes the demo) done first.
set -euo pipefail
out=out
linux=build
while [ $# -gt 0 ]; do
  case "$1" in
    -h|--help) sed -n '2,7s/^# \{0,1\}//p' "$0"; exit 0 ;;
    -o) [ -n "${2:-}" ] || { echo "release-windows.sh: -o needs a folder" >&2; exit 2; }; out=$2; shift 2 ;;
    -*) echo "release-windows.sh: unknown option $1 (try --help)" >&2; exit 2 ;;
    *) linux=$1; shift ;;
  esac
done
root=$(cd "$(dirname "$0")/.." && pwd)
version=$(sed -n 's/^project(saverengine VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
engine=$root/build-win32/bin/saverengine.exe
windows_saverpack=$root/build-win32/bin/saverpack.exe
saverpack=$linux/bin/saverpack
for program in "$engine" "$windows_saverpack"; do
  [ -f "$program" ] || { echo "release-windows.sh: $program is missing: run scripts/build-windows.sh first" >&2; exit 1; }
done
[ -x "$saverpack" ] || { echo "release-windows.sh: $saverpack is missing: build for Linux first" >&2; exit 1; }
command -v cmark >/dev/null || { echo "release-windows.sh: cmark is missing: run scripts/install-deps.sh" >&2; exit 1; }
mkdir -p "$out"
out=$(cd "$out" && pwd)

work=$(mktemp -d "${TMPDIR:-/tmp}/saverengine-zip.XXXXXX")
trap 'rm -rf "$work"' EXIT
name=saverengine-$version-windows
dest=$work/$name
mkdir -p "$dest/manual"
cp "$engine" "$dest/saverengine.exe"
"$saverpack" demo -o "$work/demo" --engine "$engine" >/dev/null
cp "$work/demo/Demo.scr" "$dest/Demo.scr"
cp "$windows_saverpack" "$dest/saverpack.exe"

# The manual: its Markdown as a page of HTML beside its pictures.
{
  printf '%s\n' '<!DOCTYPE html>' '<html lang="en"><head><meta charset="utf-8">' \
    "<title>Making a saver - saverengine $version</title>" \
    '<style>body{max-width:60em;margin:2em auto;padding:0 1em;font-family:sans-serif;line-height:1.5}' \
    'pre,code{background:#f4f4f4}pre{padding:.5em;overflow:auto}img{max-width:100%}' \
    'table{border-collapse:collapse}td,th{border:1px solid #ccc;padding:.2em .5em}</style>' \
    '</head><body>'
  cmark --to html "$root/docs/authoring.md"
  printf '%s\n' '</body></html>'
} >"$dest/manual/authoring.html"
cp "$root"/docs/*.png "$dest/manual/"

sed 's/$/\r/' >"$dest/README.txt" <<TEXT
saverengine $version for Windows
=================================

Demo.scr is a screen saver: the engine (saverengine.exe) with a demonstration package
appended. Any saver made with saverpack is installed the same way.

Trying a saver
  Double-click Demo.scr (or right-click it and choose Test). A key, a click or a moved
  mouse ends it. Right-click it and choose Configure for its settings.

Installing a saver
  Right-click Demo.scr and choose Install: the Screen Saver Settings open with it selected.
  Or copy Demo.scr into the Windows folder that holds the system's savers:
    - on 64-bit Windows: C:\Windows\SysWOW64 (the saver is a 32-bit program)
    - on 32-bit Windows: C:\Windows\System32
  then choose it in Settings > Personalization > Lock screen > Screen saver settings.
  Copying into the Windows folder needs an administrator; Install does not.

Uninstalling a saver
  Choose another saver (or None) in the Screen Saver Settings, then delete Demo.scr from
  where you copied it. Its preferences are kept under the registry key
  HKEY_CURRENT_USER\Software\ScreenSaver\Demo; delete that key to remove them too.

Making savers
  saverpack.exe makes savers with saverengine.exe beside it; run it in a Command Prompt
  in this folder (saverpack --help lists its commands):
    saverpack new --photos C:\Pictures\Holiday -o Holiday.txt
      writes the settings text Holiday.txt and its media folder Holiday-media for a
      slideshow of the JPEG photos in that folder (and --music DIR: MIDI and wave files)
    saverpack check Holiday.txt
      tells what the saver would trip on, by line and key
    saverpack build --settings Holiday.txt -o Holiday.scr
      makes the saver; double-click Holiday.scr to try it
    saverpack demo -o DemoSaver
      makes the demonstration saver DemoSaver\Demo.scr with its settings and media, to start from
  manual\authoring.html describes the settings, the transitions and the motion kinds.
  This saverpack.exe reads JPEG photos only, cannot try wave and video files (check
  warns of them) and makes no MP4 videos; the saverpack of the Linux release does these.
  It reads paths in the system's ANSI code page: rename files and folders whose names
  have other characters.
TEXT

rm -f "$out/$name.zip"
(cd "$work" && zip -qr -X "$out/$name.zip" "$name")
echo "Release: $out/$name.zip"
