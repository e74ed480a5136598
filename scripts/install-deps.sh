#!/usr/bin/env bash
# Installs every package the build, the tests and the demo need, from the Debian archive.
# Safe to run again: packages already present are left alone. `--demo` adds what only the demo
# uses: a desktop-wallpapers package whose JPEG photographs the demo makes a saver of.
set -euo pipefail

packages=(
  cmake g++ pkg-config
  libjpeg62-turbo-dev
  qt6-base-dev qt6-qpa-plugins libx11-dev
  libfluidsynth-dev timgm6mb-soundfont
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev
  libsdl2-dev libasound2-dev
  libpng-dev libexif-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb x11-apps
  # The fuzzing harnesses (scripts/fuzz.sh): clang with its libFuzzer runtime.
  clang libclang-rt-14-dev
  # The image viewer that bench/idle/run.sh measures next to the saver.
  feh
  # The real host daemon of the whole-program test under XScreenSaver.
  xscreensaver
  # The Windows build: the cross compiler, Wine to run its programs, and what fetches and unpacks
  # Debian's source packages of the libraries it builds (scripts/build-windows-deps.sh). Wine
  # pulls JACK 2, which would replace the JACK that FluidSynth's headers need: its headers keep
  # both.
  g++-mingw-w64-i686-posix wine wine32:i386 libjack-jackd2-dev dpkg-dev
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
sources=/etc/apt/sources.list.d/debian-src.sources
if [ ! -f "$sources" ]; then
  printf '%s\n' "Types: deb-src" "URIs: http://deb.debian.org/debian" "Suites: bookworm bookworm-updates" \
    "Components: main" "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" | $sudo tee "$sources" >/dev/null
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
