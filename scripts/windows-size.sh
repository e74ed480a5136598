#!/usr/bin/env bash
# Builds the Windows engine as it ships (every layer -Os, no relocations, no demangler, no
# iostreams, with its icon, version information and manifest) and shows its size against the
# package's offset of 620000 bytes, with what takes the room by layer and library (from the
# linker's map); then the size of the core alone on the inert backend, linked the same way.
# usage: scripts/windows-size.sh   (after scripts/build-windows.sh, which it runs when needed)
set -euo pipefail
case "${1:-}" in
  -h|--help) sed -n '2,6s/^# \{0,1\}//p' "$0"; exit 0 ;;
  ?*) echo "windows-size.sh: unknown argument $1 (try --help)" >&2; exit 2 ;;
esac
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-win32
[ -f "$build/CMakeCache.txt" ] || "$root/scripts/build-windows.sh" Release -- --target saverengine
cmake --build "$build" -j "$(nproc)" --target saverengine saverengine_stub >/dev/null
engine=$build/bin/saverengine.exe
bytes=$(stat -c %s "$engine")
echo "shipped engine: $bytes bytes; limit 620000; room left $((620000 - bytes))"
i686-w64-mingw32-size -A "$engine" | awk '$2 ~ /^[0-9]+$/ && $1 != "Total" {printf "  %-10s %8d\n", $1, $2}'
echo
# Input sections that reach the program (code, constants, data, unwind tables, resources), summed by the
# archive or object they come from.
awk '
  /^Linker script and memory map/ { placed = 1; next }
  !placed { next }
  /^ \.(text|rdata|data|eh_frame|idata|CRT|tls|rsrc)/ {
    if (NF >= 4) add($3, $4); else pending = 1
    next
  }
  pending && NF >= 3 && $1 ~ /^0x/ { add($2, $3) }
  { pending = 0 }
  function add(size, file,   unit) {
    pending = 0
    unit = file
    if (unit ~ /libjpeg\.a/) unit = "libjpeg-turbo"
    else if (unit ~ /^\.\.\/[a-z_\/]+\/lib[a-z_]+\.a\(/) { sub(/.*\/lib/, "", unit); sub(/\.a\(.*/, "", unit) }
    else if (unit ~ /saverengine\.dir\/objects\.a\(win(_|32)/) unit = "backend_win32"
    else if (unit ~ /saverengine\.dir.*\.res/ || unit ~ /\.rc\.res/) unit = "resources (icon, version, manifest)"
    else if (unit ~ /saverengine\.dir/) unit = "app (main, options, run modes)"
    else if (unit ~ /libstdc\+\+/) unit = "libstdc++"
    else if (unit ~ /libmingwex/) unit = "MinGW C library (printf, scanf, strtod)"
    else if (unit ~ /libpthread|libwinpthread/) unit = "threads (winpthreads)"
    else if (unit ~ /libgcc_eh/) unit = "exception unwinder (libgcc_eh)"
    else unit = "start-up code, libgcc, system imports"
    total[unit] += hex(size)
  }
  function hex(text,   i, value) {
    value = 0
    for (i = 3; i <= length(text); i++) value = value * 16 + index("0123456789abcdef", substr(tolower(text), i, 1)) - 1
    return value
  }
  END { for (u in total) printf "%9d  %s\n", total[u], u }
' "$build/saverengine.map" | sort -rn | awk '{ sum += $1; print } END { printf "%9d  total placed (alignment and headers make up the rest)\n", sum }'
echo
stripped=$build/saverengine_stub.stripped.exe
i686-w64-mingw32-strip -o "$stripped" "$build/bin/saverengine_stub.exe"
echo "the core alone on the inert backend, stripped: $(stat -c %s "$stripped") bytes"
