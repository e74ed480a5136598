# Shell pieces the measuring scripts share; sourced, not run. Messages start with "run.sh:",
# the name every bench script goes by.

# Checks the options every measuring script takes: window seconds and rounds.
check_window_and_rounds() {
  [[ "$1" =~ ^[0-9]+$ && "$1" -ge 5 ]] || { echo "run.sh: --seconds wants a number of at least 5" >&2; exit 2; }
  [[ "$2" =~ ^[0-9]+$ && "$2" -ge 1 ]] || { echo "run.sh: --rounds wants a number of at least 1" >&2; exit 2; }
}

# Sets pin to the command prefix that keeps a program on the processors of --cpus (none when
# the list is empty).
pin_to_cpus() {
  pin=()
  [ -n "$1" ] || return 0
  command -v taskset >/dev/null || { echo "run.sh: --cpus needs taskset (util-linux)" >&2; exit 1; }
  taskset -c "$1" true 2>/dev/null || { echo "run.sh: --cpus '$1' is not a processor list this machine has" >&2; exit 2; }
  pin=(taskset -c "$1")
}

# The numbers of standard input as "median [min-max]" (the median alone for one number), with
# the given number of decimals.
summary() {
  sort -g | awk -v d="$1" '{ v[NR] = $1 } END {
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    if (NR == 1) printf "%." d "f", m; else printf "%." d "f [%." d "f-%." d "f]", m, v[1], v[NR] }'
}

# Starts Xvfb of the given size on the first free display, pinned, and exports DISPLAY; sets
# xvfb to its process id. Needs $work.
start_free_xvfb() {
  exec 3>"$work/display"
  "${pin[@]}" Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  exec 3>&-
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || { echo "run.sh: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
  DISPLAY=:$(head -n1 "$work/display")
  export DISPLAY
}
