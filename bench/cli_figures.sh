#!/usr/bin/env bash
# Figures of the command line: a tiny --run against the same program compiled by Free Pascal, the libraries it
# loads, and the CSV export of a bubble sort of about a million steps (time and peak memory, to a file on the
# build's disk and to /dev/null). With BEFORE=path/to/an/older/array-demo the same figures for it, side by side.
# With PDF=1 also the peak memory of PDF exports of growing runs (bounded: it must not grow with the run).
# Usage: bench/cli_figures.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:-build} runs=${2:-300}
app=$(cd "$(dirname "$build/src/app/array-demo")" && pwd)/array-demo
work=$(mktemp -d -p "$(cd "$build" && pwd)")
trap 'rm -rf "$work"' EXIT

printf 'begin\n  write(1)\nend.\n' >"$work/tiny.pas"
(cd "$work" && fpc -O2 tiny.pas >/dev/null) || { echo "cli_figures: fpc cannot compile the tiny program" >&2; exit 1; }
cat >"$work/bubble.pas" <<'PAS'
var i, j, t, n: integer;
  A: array[1..750] of integer;
begin
  n := 750;
  for i := 1 to n do A[i] := (i * 7919) mod 1000;
  for i := 1 to n - 1 do
    for j := 1 to n - i do
      if A[j] > A[j + 1] then begin
        t := A[j]; A[j] := A[j + 1]; A[j + 1] := t
      end;
  write(A[1], ' ', A[n])
end.
PAS

# Median wall time of each command, the commands alternated so that the machine's drifts hit them alike.
python3 - "$runs" "$work/tiny" "$app --run $work/tiny.pas" ${BEFORE:+"$BEFORE --run $work/tiny.pas"} <<'PY'
import os, statistics, sys, time
runs, commands = int(sys.argv[1]), [c.split() for c in sys.argv[2:]]
null = os.open(os.devnull, os.O_RDWR)
times = [[] for _ in commands]
for _ in range(runs):
    for i, argv in enumerate(commands):
        start = time.perf_counter_ns()
        pid = os.posix_spawn(argv[0], argv, os.environ, file_actions=[(os.POSIX_SPAWN_DUP2, null, 0), (os.POSIX_SPAWN_DUP2, null, 1)])
        os.waitpid(pid, 0)
        times[i].append(time.perf_counter_ns() - start)
fpc = statistics.median(times[0]) / 1e6
names = ["Free Pascal binary", "array-demo --run", "before: array-demo --run"]
for name, t in zip(names, times):
    m = statistics.median(t) / 1e6
    print(f"tiny program, median of {runs}: {name} {m:.2f} ms ({m / fpc:.1f}x Free Pascal)")
PY
libraries() { LD_DEBUG=files "$@" 2>&1 >/dev/null | grep -c 'calling init:' || true; }
echo "libraries initialised by a tiny --run: $(libraries "$app" --run "$work/tiny.pas")${BEFORE:+ (before: $(libraries "$BEFORE" --run "$work/tiny.pas"))}"

export_figures() {  # LABEL ARRAY_DEMO
  local label=$1 bin=$2 figures
  figures=$( { /usr/bin/time -f "%e s, peak %M KiB" "$bin" --trace "$work/bubble.csv" "$work/bubble.pas"; } 2>&1)
  echo "CSV of the bubble sort ($(($(wc -l <"$work/bubble.csv") - 1)) steps, $(($(stat -c %s "$work/bubble.csv") >> 20)) MiB) to a file, $label: $figures"
  rm -f "$work/bubble.csv"
  figures=$( { /usr/bin/time -f "%e s, peak %M KiB" "$bin" --trace "$work/bubble.pas" >/dev/null; } 2>&1)
  echo "the same CSV to /dev/null, $label: $figures"
}
echo "peak memory of --run of the bubble sort (the run itself): $( { /usr/bin/time -f "%M KiB" "$app" --run "$work/bubble.pas" >/dev/null; } 2>&1)"
export_figures now "$app"
[[ -n ${BEFORE:-} ]] && export_figures before "$BEFORE"

if [[ ${PDF:-0} == 1 ]]; then
  for n in 10000 30000 100000; do
    printf 'var i: integer; A: array[1..10] of integer;\nbegin\n  for i := 1 to %d do\n    A[i mod 10 + 1] := i\nend.\n' "$n" >"$work/long.pas"
    figures=$( { /usr/bin/time -f "%e s, peak %M KiB" "$app" --trace "$work/long.pdf" "$work/long.pas"; } 2>&1)
    run=$( { /usr/bin/time -f "%M KiB" "$app" --run "$work/long.pas"; } 2>&1)
    echo "PDF of $((2 * n + 2)) steps ($(($(stat -c %s "$work/long.pdf") >> 10)) KiB): $figures (the run alone: peak $run)"
    rm -f "$work/long.pdf"
  done
fi
