#!/usr/bin/env bash
# Installs the Debian package on this machine and checks it as a user would meet it: the
# programs and manual pages on the path, the files where the screen-saver daemons look, the
# demonstration saver shown by the real XScreenSaver daemon from the installed paths as the
# README's recipe sets it up, and nothing left behind once the package is removed.
# usage: tests/package/installed.sh saverengine_<version>_<arch>.deb   (as root)
set -euo pipefail
case "${1:-}" in
  -h|--help|"") sed -n '2,6s/^# \{0,1\}//p' "$0"; [ -n "${1:-}" ]; exit ;;
esac
deb=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
root=$(cd "$(dirname "$0")/../.." && pwd)
version=$(sed -n 's/^project(saverengine VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
[ "$(id -u)" -eq 0 ] || { echo "installed.sh: run it as root (it installs the package)" >&2; exit 2; }
fail() { echo "installed.sh: FAILED: $*" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/saverengine-installed.XXXXXX")
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

echo "== installing $(basename "$deb")"
DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "$deb" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log" >&2; fail "apt-get install"; }
dpkg -L saverengine | sort >"$work/files"

echo "== programs, manual pages and the daemons' files"
[ "$(saverengine --version)" = "saverengine $version" ] || fail "saverengine --version"
[ "$(saverpack --version)" = "saverpack $version" ] || fail "saverpack --version"
man -w saverpack >/dev/null && man -w saverengine >/dev/null || fail "man pages"
MANWIDTH=80 man saverpack 2>/dev/null | grep -q "saverpack - make, check and list" || fail "man saverpack"
[ -x /usr/libexec/xscreensaver/saverengine ] || fail "the engine is not where the daemons look"
# The settings app reads each hack's description from the folder where the daemon's own
# packages put theirs, as <program>.xml.
dpkg -S /usr/share/xscreensaver/config | grep -q xscreensaver || fail "the daemon's description folder"
grep -q '<screensaver name="saverengine"' /usr/share/xscreensaver/config/saverengine.xml || fail "saverengine.xml"
grep -q '^Exec=saverengine --root --package /usr/share/saverengine/Demo.scr$' \
  /usr/share/applications/screensavers/saverengine-demo.desktop || fail "the .desktop entry"
[ -f /usr/share/doc/saverengine/authoring.md ] || fail "the manual"
saverpack check /usr/share/saverengine/Demo.scr >/dev/null || fail "the demonstration saver does not check"

echo "== the demonstration saver under the real daemon"
user=saverengine-e2e
getent passwd "$user" >/dev/null ||
  useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$user"
home=$work/home
mkdir -p "$home/run"
chmod 711 "$work"
chmod 700 "$home/run"
# The README's programs line, with the settings that keep the daemon from fading, locking or
# showing its splash window.
printf '%s\n' "mode: one" "lock: False" "splash: False" "fade: False" "unfade: False" "dpmsEnabled: False" \
  'programs: "Demo saver" saverengine --root --package /usr/share/saverengine/Demo.scr \n\' "" >"$home/.xscreensaver"
chown -R "$user:" "$home"
as_user() {
  env -i PATH=/usr/bin:/bin HOME="$home" XDG_RUNTIME_DIR="$home/run" DISPLAY="$display" \
    SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=xcb \
    setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups "$@"
}
display=:$((900 + RANDOM % 90))
Xvfb "$display" -screen 0 640x480x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.2; done 2>/dev/null ||
  true
as_user xscreensaver -no-splash >"$work/daemon.log" 2>&1 &
pids+=($!)
wait_for() { local i; for i in $(seq "$1"); do if eval "$2"; then return 0; fi; sleep 0.5; done; return 1; }
wait_for 40 'as_user xscreensaver-command --select 1 >/dev/null 2>&1' || { cat "$work/daemon.log" >&2; fail "select"; }
engine_pid() {
  local p
  for p in $(pgrep -u "$user" -x saverengine || true); do
    [ "$(readlink "/proc/$p/exe")" = /usr/libexec/xscreensaver/saverengine ] && echo "$p" && return
  done
}
wait_for 40 '[ -n "$(engine_pid)" ]' || { cat "$work/daemon.log" >&2; fail "the daemon did not start the installed engine"; }
pid=$(engine_pid)
tr '\0' ' ' <"/proc/$pid/cmdline" | grep -q -- "--root --package /usr/share/saverengine/Demo.scr" ||
  fail "the engine runs with another command line"
# Something other than black on the screen: the demo's pictures (the screenshot's header is at
# its start, the pixels at its end).
shown() { [ "$(xwd -root -silent -display "$display" | tail -c 600000 | tr -d '\000' | wc -c)" -gt 50000 ]; }
wait_for 40 shown || fail "the screen stays black"
as_user xscreensaver-command --deactivate >/dev/null 2>&1 || true
wait_for 40 '! kill -0 "$pid" 2>/dev/null' || fail "the daemon did not end the saver"
as_user xscreensaver-command --exit >/dev/null 2>&1 || true

echo "== removing the package"
DEBIAN_FRONTEND=noninteractive apt-get purge -y saverengine >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log" >&2; fail "apt-get purge"; }
left=()
while read -r path; do
  [ -e "$path" ] || [ -L "$path" ] || continue
  [ -d "$path" ] && [ ! -L "$path" ] && [ -n "$(ls -A "$path")" ] && continue   # shared folders with others' files
  left+=("$path")
done <"$work/files"
[ ${#left[@]} -eq 0 ] || fail "left behind: ${left[*]}"
echo "The package installs, shows its demo under the daemon from the installed paths, and removes cleanly."
