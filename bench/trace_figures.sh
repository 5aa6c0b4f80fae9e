#!/usr/bin/env bash
# Prints what recording a run of about a million steps costs through the command line: the wall time of --run and
# the bytes per step (peak resident memory beyond a tiny program's, divided by the steps), medians of RUNS runs.
# Usage: bench/trace_figures.sh [BUILD_DIR] [RUNS] [PROGRAM_BINARY]
set -euo pipefail
build=${1:-build} runs=${2:-5}
app=${3:-$build/src/app/array-demo}
here=$(cd "$(dirname "$0")" && pwd)
programs=$here/programs

# One line per run: wall seconds and peak KiB.
measure() {
  local start=$EPOCHREALTIME kib
  kib=$(env -u DISPLAY /usr/bin/time -f "%M" "$app" --run "$1" 2>&1 >/dev/null | tail -n1)
  awk -v a="$start" -v b="$EPOCHREALTIME" -v k="$kib" 'BEGIN {printf "%.4f %d\n", b - a, k}'
}
median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

tiny_kib=$(for _ in $(seq "$runs"); do measure "$programs/tiny.pas"; done | awk '{print $2}' | median)
printf '%-12s %8s %9s %9s %11s %14s\n' program steps run_ms peak_MiB bytes/step trace_bytes/step
for p in bubble_sort sieve prefix_sums printing; do
  read -r _ steps trace_bytes _ < <("$build/bench/trace_bench" --steps "$programs/$p.pas")
  results=$(for _ in $(seq "$runs"); do measure "$programs/$p.pas"; done)
  seconds=$(awk '{print $1}' <<<"$results" | median)
  kib=$(awk '{print $2}' <<<"$results" | median)
  awk -v p="$p" -v n="$steps" -v s="$seconds" -v k="$kib" -v t="$tiny_kib" -v tb="$trace_bytes" \
    'BEGIN {printf "%-12s %8d %9.0f %9.1f %11.1f %14s\n", p, n, s * 1000, k / 1024, (k - t) * 1024 / n, tb}'
done
echo "tiny program: $tiny_kib KiB peak"
