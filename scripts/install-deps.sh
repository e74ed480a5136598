#!/usr/bin/env bash
# Installs every package the build, the tests and the demo need, from the Debian archive.
# Safe to run again: packages already present are left alone. `--demo` adds what only the demo
# uses: a desktop-wallpapers package whose JPEG photographs the demo makes a saver of.
set -euo pipefail

packages=(
  cmake g++ pkg-config
  libjpeg62-turbo-dev
  qt6-base-dev qt6-qpa-plugins libx11-dev
  # Frames shown from memory shared with the X server (the MIT-SHM extension).
  libxext-dev
  libfluidsynth-dev timgm6mb-soundfont
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev
  libsdl2-dev libasound2-dev
  libpng-dev libexif-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb x11-apps
  # The model of the motion rules that writes the overlays tests' reference table.
  python3
  # The fuzzing harnesses (scripts/fuzz.sh): clang with its libFuzzer runtime.
  clang libclang-rt-14-dev
  # The image viewer that bench/idle/run.sh measures next to the saver; the encoder program that
  # bench/video/run.sh measures saverpack video against.
  feh ffmpeg bc
  # The real host daemon of the whole-program test under XScreenSaver.
  xscreensaver
  # Two monitors for the whole-program tests: a nested X server with two heads.
  xserver-xephyr
  # The session bus's autolauncher, which the test of processes the engine leaves behind needs.
  dbus-x11
  # The Debian package and its manual pages (scripts/package.sh), the Windows release archive.
  scdoc lintian debhelper fakeroot zip unzip cmark
  # The exported video played in a browser (tests of saverpack video).
  chromium
  # The Windows build: the cross compiler, Wine to run its programs, and what fetches and unpacks
  # Debian's source packages of the libraries it builds (scripts/build-windows-deps.sh). Wine
  # pulls JACK 2, which would replace the JACK that FluidSynth's headers need: its headers keep
  # both.
  g++-mingw-w64-i686-posix wine wine32:i386 libjack-jackd2-dev dpkg-dev
  # Wine's 32-bit X11 driver finds the monitors of a display through Xinerama, which it loads
  # only when present: the two-monitor test of the Windows saver.
  libxinerama1:i386
)

[ "${1:-}" = --demo ] && packages+=(plasma-workspace-wallpapers)

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
# Wine runs 32-bit programs, and the Windows libraries are built from source packages.
refresh=false
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo dpkg --add-architecture i386
  refresh=true
fi
# Source packages come from the archives this machine already uses: every `deb` entry of this
# release (deb822 stanzas and one-line entries alike) again as `deb-src`, so the script follows
# whatever mirror the machine is set up with and names none itself.
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
source_entries() {
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk -v rel="$codename" '
      function flush() { if (deb && suites ~ ("(^| )" rel)) printf "%s\n\n", body; body = ""; deb = 0; suites = "" }
      /^[ \t]*$/ { flush(); next }
      /^[ \t]*#/ { next }
      /^Types:/ { deb = ($0 ~ /(^|[ \t])deb([ \t]|$)/); body = body "Types: deb-src\n"; next }
      /^Suites:/ { suites = $0; sub(/^Suites:[ \t]*/, "", suites) }
      { body = body $0 "\n" }
      END { flush() }' "$f"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n "s/^[ \t]*deb\([ \t].*[ \t]$codename[ \t-]\)/deb-src\1/p; s/^[ \t]*deb\([ \t].*[ \t]$codename\)\$/deb-src\1/p" "$f"
  done
}
sources=/etc/apt/sources.list.d/saverengine-src.sources
wanted=$(source_entries)
if [ -z "$wanted" ]; then
  echo "install-deps.sh: no deb entry for $codename in the machine's apt sources; cannot add source packages" >&2
  exit 1
fi
if [ ! -f "$sources" ] || [ "$(cat "$sources")" != "$wanted" ]; then
  printf '%s\n' "$wanted" | $sudo tee "$sources" >/dev/null
  refresh=true
fi
export DEBIAN_FRONTEND=noninteractive
if $refresh; then $sudo apt-get update; fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if ! $sudo apt-get install -y --no-install-recommends "${missing[@]}" >/dev/null 2>&1; then
  $sudo apt-get update
  $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
