#!/usr/bin/env bash
# Prints start-up time and memory against a bare Qt window, and the idle window's wake-ups.
# Usage: bench/window_figures.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:-build} runs=${2:-15}
tool=$build/tests/gui/x11_tool app=$build/src/app/array-demo bare=$build/bench/bare_window
title="Обработка массивов. ЕГЭ 2011. Ворлип."

# Xvfb picks a free display itself and writes its number; its failure is shown, not silently measured around.
xvfb_dir=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$xvfb_dir/display" >"$xvfb_dir/log" 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$xvfb_dir"' EXIT
for _ in $(seq 100); do
  [[ -s $xvfb_dir/display ]] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.1
done
if [[ ! -s $xvfb_dir/display ]]; then
  echo "window_figures: Xvfb did not start:" >&2
  cat "$xvfb_dir/log" >&2
  exit 1
fi
export DISPLAY=:$(head -n1 "$xvfb_dir/display")
unset QT_QPA_PLATFORM

"$tool" launch bare 2 "$bare" >/dev/null  # warm the file cache for both
"$tool" launch "$title" 2 "$app" >/dev/null
# Alternate the two programs so that drifts of the machine hit both alike.
results=$(mktemp)
for _ in $(seq "$runs"); do
  "$tool" launch bare 1 "$bare" | awk '/^run / {print "bare", $2, $4, $6, $8}' >>"$results"
  "$tool" launch "$title" 1 "$app" | awk '/^run / {print "demo", $2, $4, $6, $8}' >>"$results"
done
median() { grep "^$1 " "$results" | awk -v c="$2" '{print $c}' | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
bare_ms=$(median bare 2) demo_ms=$(median demo 2) bare_kib=$(median bare 3) demo_kib=$(median demo 3)
bare_cpu=$(median bare 4) demo_cpu=$(median demo 4)
bare_faults=$(median bare 5) demo_faults=$(median demo 5)
rm -f "$results"
echo "exec to window mapped, median of $runs: bare $bare_ms ms, array-demo $demo_ms ms, ratio $(awk "BEGIN {printf \"%.2f\", $demo_ms / $bare_ms}")"
echo "CPU time to window mapped, median: bare $bare_cpu ms, array-demo $demo_cpu ms, ratio $(awk "BEGIN {printf \"%.2f\", $demo_cpu / $bare_cpu}")"
echo "page faults to window mapped, median: bare $bare_faults, array-demo $demo_faults"
echo "resident memory once shown, median: bare $bare_kib KiB, array-demo $demo_kib KiB, ratio $(awk "BEGIN {printf \"%.2f\", $demo_kib / $bare_kib}")"

# Voluntary context switches of every thread over 10 s in the Ready state.
"$app" &
pid=$!
"$tool" wait "$title" 20000 >/dev/null
sleep 1
switches() { cat /proc/"$pid"/task/*/status | awk '/^voluntary_ctxt_switches/ {s += $2} END {print s}'; }
before=$(switches); sleep 10; after=$(switches)
kill "$pid"; wait "$pid" 2>/dev/null || true
echo "idle Ready window: $((after - before)) voluntary context switches in 10 s"
