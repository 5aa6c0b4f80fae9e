#!/usr/bin/env bash
# Records which of the window program's own functions run until its window is shown, and writes them as the
# linker's section order (src/app/startup_order.txt), so that they sit together and few pages are read at start.
# Usage: bench/startup_order.sh [BUILD_DIR]   (the build must have ARRAYDEMO_STARTUP_ORDER on; run it again after
# large changes to start-up; names that no longer exist are ignored by the linker)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
window=$build/src/app/array-demo-window
tool=$build/tests/gui/x11_tool
title="Обработка массивов. ЕГЭ 2011. Ворлип."
work=$(mktemp -d)

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill $xvfb $grind 2>/dev/null; rm -rf "$work"' EXIT
grind=
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
export DISPLAY=:$(head -n1 "$work/display") XDG_CONFIG_HOME=$work/config
unset QT_QPA_PLATFORM

valgrind --tool=callgrind --callgrind-out-file="$work/out" --dump-instr=no --compress-strings=no --demangle=no \
  "$window" >"$work/window.log" 2>&1 &
grind=$!
"$tool" wait "$title" 120000 >/dev/null
sleep 2  # let the first paint and the idle timers run
callgrind_control -d "$grind" >/dev/null
for _ in $(seq 100); do compgen -G "$work/out.*" >/dev/null && break; sleep 0.1; done
sleep 1

# Functions costed in the window program itself. A complete constructor or destructor (C1, D1) is an alias of
# the base one (C2, D2), whose section holds the code; main and static initialisers are in .text.startup.
awk -v program="$window" '/^ob=/ {ours = index($0, program) > 0} /^fn=/ && ours {print substr($0, 4)}' "$work"/out.* |
  grep -v '^0x\|^(below main)' | sort -u |
  awk '{
    print ".text." $0
    alias = $0
    if (sub(/C1E/, "C2E", alias) || sub(/D1E/, "D2E", alias)) print ".text." alias
    if ($0 == "main" || $0 ~ /^_GLOBAL__sub_I_/) print ".text.startup." $0
  }' >"$root/src/app/startup_order.txt"
echo "startup_order: $(wc -l <"$root/src/app/startup_order.txt") sections in src/app/startup_order.txt"
