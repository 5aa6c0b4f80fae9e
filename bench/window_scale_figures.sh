#!/usr/bin/env bash
# Prints what programs that try to break the window cost in it: 300 000 × write(x:1000) (300 MB on one line) played
# through Start, End, Back, the trace tab, a saved CSV and the check tab, against the bound on its peak memory; and a
# program of 100 000 lines opened and stepped. Usage: bench/window_scale_figures.sh [BUILD_DIR]
# The bound: the window's peak resident memory stays under 1.15 times the run's trace plus 64 MiB (an empty window
# takes about 31 MiB), whatever the run prints.
set -euo pipefail
build=${1:-build}
stress=$build/bench/window_stress
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$dir/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

echo 'program p; var i, x: integer; begin x := 5; for i := 1 to 300000 do write(x:1000); end.' >"$dir/wide.pas"
{
  printf 'program p;\nvar i: integer;\nbegin\n'
  for _ in $(seq 100000); do echo 'i:=1;'; done
  echo 'end.'
} >"$dir/long.pas"

echo "== 300 000 x write(x:1000)"
if timeout 600 "$stress" "$dir/wide.pas" "$dir/table.csv" >"$dir/wide.txt" 2>&1; then status=0; else status=$?; fi
cat "$dir/wide.txt"
[[ $status -eq 0 ]] || echo "window_stress ended with status $status (139: SIGSEGV, 124: still busy after 600 s)"
rm -f "$dir/table.csv"
trace=$(awk '/^steps/ {print $4}' "$dir/wide.txt")
peak=$(awk '$NF == "KiB" && /peak/ {p = $(NF - 1)} END {print p}' "$dir/wide.txt")
if [[ -n $trace && -n $peak ]]; then
  bound=$(awk -v t="$trace" 'BEGIN {printf "%d", t * 1.15 + 64 * 1024}')
  verdict=$([[ $peak -le $bound ]] && echo "within" || echo "OVER")
  echo "peak $peak KiB, trace $trace KiB, bound 1.15 x trace + 64 MiB = $bound KiB: $verdict the bound"
fi

echo "== 100 000 lines of i:=1;"
timeout 300 "$stress" "$dir/long.pas" 2>&1 | grep -E '^(window|open|steps|start|next|end|back|home) ' ||
  echo "not opened within 300 s"

