#!/usr/bin/env bash
# Cross-builds the static libraries the Windows build needs (libjpeg-turbo without SIMD, zlib,
# libpng, GoogleTest) from Debian's source packages, for i686-w64-mingw32.
# usage: scripts/build-windows-deps.sh [DIR]   (default DIR: build-win32/deps)
# The libraries land in DIR/prefix; a library already built from the same source version is
# kept, so a second run costs nothing.
set -euo pipefail
case "${1:-}" in
  -h|--help) sed -n '2,6s/^# \{0,1\}//p' "$0"; exit 0 ;;
  -*) echo "build-windows-deps.sh: unknown option $1 (try --help)" >&2; exit 2 ;;
esac
root=$(cd "$(dirname "$0")/.." && pwd)
deps=$(mkdir -p "${1:-$root/build-win32/deps}" && cd "${1:-$root/build-win32/deps}" && pwd)
prefix=$deps/prefix
toolchain=$root/cmake/i686-w64-mingw32.cmake
jobs=$(nproc)
mkdir -p "$deps/src" "$prefix"

# fetch PACKAGE: unpacks Debian's source package into $deps/src and prints its folder. The newest
# version the configured sources list is taken; where a mirror lists a version it does not serve
# (a security archive without sources, say), the next older one is tried.
fetch() {
  local versions version folder
  versions=$(apt-cache showsrc "$1" | sed -n 's/^Version: //p' | sort -Vru)
  [ -n "$versions" ] || { echo "build-windows-deps.sh: no source package $1 (is a deb-src line configured?)" >&2; exit 1; }
  folder=$(cd "$deps/src" && ls -d "$1"-*/ 2>/dev/null | head -1 || true)
  if [ -f "$deps/src/$1.version" ] && [ -n "$folder" ] && grep -qxF "$(cat "$deps/src/$1.version")" <<<"$versions"; then
    echo "$deps/src/$folder"
    return
  fi
  for version in $versions; do
    rm -rf "${deps:?}/src/$1"[-_]*
    if (cd "$deps/src" && apt-get source -qq "$1=$version" >/dev/null 2>&1); then
      echo "$version" >"$deps/src/$1.version"
      echo "$deps/src/$(cd "$deps/src" && ls -d "$1"-*/ | head -1)"
      return
    fi
  done
  echo "build-windows-deps.sh: apt-get source $1 failed for every listed version ($(echo $versions))" >&2
  exit 1
}

# Built for size, in sections the engine's linker drops when nothing uses them.
cflags="-Os -ffunction-sections -fdata-sections"

# built NAME SOURCE: true when NAME was built from SOURCE's version with these flags already.
stamp() { echo "$(cat "$deps/src/$1.version" 2>/dev/null) $cflags"; }
built() { [ -f "$prefix/$1.built" ] && [ "$(cat "$prefix/$1.built")" = "$(stamp "$2")" ]; }
mark() { stamp "$2" >"$prefix/$1.built"; }

# cmake_lib NAME SOURCE-FOLDER ARGS...: configures, builds and installs a CMake project.
cmake_lib() {
  local name=$1 source=$2
  shift 2
  cmake -S "$source" -B "$deps/build/$name" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS_RELEASE="$cflags" -DCMAKE_CXX_FLAGS_RELEASE="$cflags" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DSAVER_WIN32_PREFIX="$prefix" "$@" >/dev/null
  cmake --build "$deps/build/$name" -j "$jobs" >/dev/null
  cmake --install "$deps/build/$name" >/dev/null
}

if ! built zlib zlib; then
  echo "== zlib"
  src=$(fetch zlib)
  mkdir -p "$deps/build/zlib" "$prefix/include" "$prefix/lib"
  for unit in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees \
    uncompr zutil; do
    i686-w64-mingw32-gcc-posix $cflags -msse2 -mfpmath=sse -c "$src/$unit.c" -o "$deps/build/zlib/$unit.o"
  done
  rm -f "$prefix/lib/libz.a"
  i686-w64-mingw32-gcc-ar-posix rcs "$prefix/lib/libz.a" "$deps/build/zlib"/*.o
  cp "$src/zlib.h" "$src/zconf.h" "$prefix/include/"
  mkdir -p "$prefix/lib/pkgconfig"
  printf 'Name: zlib\nDescription: zlib compression library\nVersion: %s\nLibs: -L%s -lz\nCflags: -I%s\n' \
    "$(sed 's/^[0-9]*://; s/[.]dfsg.*//; s/-.*//' "$deps/src/zlib.version")" "$prefix/lib" "$prefix/include" \
    >"$prefix/lib/pkgconfig/zlib.pc"
  mark zlib zlib
fi

if ! built libpng libpng1.6; then
  echo "== libpng"
  src=$(fetch libpng1.6)
  cmake_lib libpng "$src" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a"
  mark libpng libpng1.6
fi

# The decoder is part of the Windows engine, which must stay below 620000 bytes: built for size,
# without scaling in the inverse DCT (the engine always decodes at full size), with the system's
# own scanf and printf (its memory manager reads a setting with sscanf) and without unwind tables
# (its errors leave by longjmp). It decodes arithmetic-coded pictures as the Linux library does;
# the arithmetic encoder serves the tests' fixtures only (the engine compresses nothing). The
# stamp's name changes with these options, so a library built otherwise is rebuilt.
if ! built libjpeg-arith libjpeg-turbo; then
  echo "== libjpeg-turbo"
  src=$(fetch libjpeg-turbo)
  sed -i 's|^#define IDCT_SCALING_SUPPORTED|#undef IDCT_SCALING_SUPPORTED|' "$src/jmorecfg.h"
  cmake_lib libjpeg "$src" -DWITH_SIMD=OFF -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF -DWITH_JPEG8=OFF \
    -DWITH_ARITH_DEC=ON -DWITH_ARITH_ENC=ON -DCMAKE_BUILD_TYPE=MinSizeRel \
    "-DCMAKE_C_FLAGS=-msse2 -mfpmath=sse -ffunction-sections -fdata-sections -fno-asynchronous-unwind-tables -D__USE_MINGW_ANSI_STDIO=0"
  mark libjpeg-arith libjpeg-turbo
fi

if ! built googletest googletest; then
  echo "== googletest"
  src=$(fetch googletest)
  cmake_lib googletest "$src" -DBUILD_GMOCK=ON -Dgtest_force_shared_crt=OFF
  mark googletest googletest
fi

echo "Windows libraries: $prefix"
