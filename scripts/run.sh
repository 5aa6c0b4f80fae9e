#!/usr/bin/env bash
# Sets up a fresh machine, builds the program and opens its window.
# Its build tree, build-run/, is its own: the test command's build/ keeps its tests and benchmarks.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build-run" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DARRAYDEMO_BENCHMARKS=OFF
cmake --build "$root/build-run" --target array-demo
exec "$root/build-run/src/app/array-demo" "$@"
