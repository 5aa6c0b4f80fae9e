#!/usr/bin/env bash
# Sets up a fresh machine, builds the program and opens its window.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DARRAYDEMO_BENCHMARKS=OFF
cmake --build "$root/build" --target array-demo
exec "$root/build/src/app/array-demo" "$@"
