#!/usr/bin/env bash
# Installs every package the build, the tests and the demo need, from the Debian archive.
# Safe to run again: packages already present are left alone.
set -euo pipefail

packages=(
  cmake g++ pkg-config
  libjpeg62-turbo-dev
  qt6-base-dev qt6-qpa-plugins libx11-dev
  libfluidsynth-dev timgm6mb-soundfont
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev
  libsdl2-dev libasound2-dev
  libpng-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb x11-apps
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
echo "Installing: ${missing[*]}"
if ! $sudo apt-get install -y --no-install-recommends "${missing[@]}" >/dev/null 2>&1; then
  $sudo apt-get update
  $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
