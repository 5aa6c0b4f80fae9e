#!/usr/bin/env bash
# Sets up a fresh machine, builds the program and opens its window.
# It builds in the test command's tree, build/, with the same options, so that neither compiles the program again.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
source "$root/scripts/build-options.sh"
cmake -S "$root" -B "$root/build" "${build_options[@]}"
cmake --build "$root/build" --target array-demo
exec "$root/build/src/app/array-demo" "$@"
