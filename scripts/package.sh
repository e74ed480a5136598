#!/usr/bin/env bash
# Builds the Debian package saverengine_<version>_<arch>.deb from a clean copy of the project's
# tracked files (no build folder of the working tree is used), with debhelper: dependencies come
# from the shared libraries the programs link (dpkg-shlibdeps), the version from CMake's
# project(VERSION). Then runs lintian on the package and fails on any error or warning.
# usage: scripts/package.sh [-o DIR]   (default DIR: out/; needs: scripts/install-deps.sh)
set -euo pipefail
out=out
case "${1:-}" in
  -h|--help) sed -n '2,6s/^# \{0,1\}//p' "$0"; exit 0 ;;
  -o) [ -n "${2:-}" ] || { echo "package.sh: -o needs a folder" >&2; exit 2; }; out=$2 ;;
  "") ;;
  *) echo "package.sh: unknown argument $1 (try --help)" >&2; exit 2 ;;
esac
root=$(cd "$(dirname "$0")/.." && pwd)
version=$(sed -n 's/^project(saverengine VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
[ -n "$version" ] || { echo "package.sh: no project(saverengine VERSION ...) in CMakeLists.txt" >&2; exit 1; }
mkdir -p "$out"
out=$(cd "$out" && pwd)

work=$(mktemp -d "${TMPDIR:-/tmp}/saverengine-deb.XXXXXX")
trap 'rm -rf "$work"' EXIT
tree=$work/saverengine-$version
mkdir -p "$tree"
echo "== copying the tracked files"
git -C "$root" ls-files -z | (cd "$root" && tar --null -T - -cf -) | tar -xf - -C "$tree"

# The changelog carries the one version; its date is the last commit's, so a rebuild of the same
# commit gives the same package.
date=$(git -C "$root" log -1 --format=%aD 2>/dev/null || date -R)
printf '%s\n' "saverengine ($version) bookworm; urgency=medium" "" "  * Release $version." "" \
  " -- The saverengine developers <saverengine@example.org>  $date" >"$tree/debian/changelog"

echo "== building saverengine $version"
(cd "$tree" && dpkg-buildpackage -b -us -uc -j"$(nproc)" >"$work/build.log" 2>&1) ||
  { tail -40 "$work/build.log" >&2; echo "package.sh: dpkg-buildpackage failed" >&2; exit 1; }
deb=$(ls "$work"/saverengine_"$version"_*.deb)
cp "$deb" "$out/"
deb=$out/$(basename "$deb")

echo "== lintian"
lintian --info --display-info --fail-on error,warning "$deb"
echo "Package: $deb"
