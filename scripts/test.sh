#!/usr/bin/env bash
# Sets up a fresh machine, then builds and runs every test: a normal build and the packaging checks on it, then a
# sanitizer build, and the README's commands on a freshly made Debian root.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
"$root/scripts/setup.sh"

export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
chmod 700 "$XDG_RUNTIME_DIR"
# The free space is printed so that a full disk is told apart at once.
echo "== disk: $(df -h --output=avail "$root" | tail -n 1 | tr -d ' ') free under $root"
artifacts="$root/artifacts"
mkdir -p "$artifacts"
export ARRAYDEMO_ARTIFACTS="$artifacts"

echo "== build and test"
source "$root/scripts/build-options.sh"
cmake -S "$root" -B "$root/build" "${build_options[@]}"
cmake --build "$root/build" -j "$jobs"
# The fresh root proves the set-up: it leaves out the slowest window tests and the extra screen sizes, which the
# machine's own run plays.
skipped=()
[[ ${ARRAYDEMO_IN_FRESH_ROOT:-} == 1 ]] && skipped=(-LE 'slow-window|extra-size')
ctest --test-dir "$root/build" -j "$jobs" --output-on-failure --no-tests=error "${skipped[@]}"

echo "== packaging: installed files, Windows resources, the Debian package installed and removed"
bash "$root/scripts/check-packaging.sh" "$root/build"

# On CI each tree is removed once nothing later needs it, so that only one is on the disk at a time.
if [[ ${CI:-} == true ]]; then rm -rf "$root/build"; fi

echo "== sanitizer build (address, undefined) and test"
if [[ ${ARRAYDEMO_IN_FRESH_ROOT:-} == 1 ]]; then
  # The fresh root proves the set-up, which the sanitizer build needs nothing more of; the machine's own run
  # builds and tests it. Skipping it here keeps CI within its time on a two-core machine.
  echo "skipped in the fresh root: the machine's own run covers it"
else
  cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=ON -DARRAYDEMO_SANITIZE=ON \
    -DARRAYDEMO_BENCHMARKS=OFF -DARRAYDEMO_LINES_ONLY_DEBUG_INFO=ON
  cmake --build "$root/build-asan" -j "$jobs"
  # Under the sanitizers: the compact trace's two long random runs (the normal build adds two short ones), and the
  # smaller screen only, to keep CI within its time on two cores.
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
  LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0" \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ARRAYDEMO_TRACE_RUNS=2 \
    ctest --test-dir "$root/build-asan" -j "$jobs" --output-on-failure --no-tests=error -LE 'real-window|extra-size'
  if [[ ${CI:-} == true ]]; then rm -rf "$root/build-asan"; fi
fi

echo "== fresh machine: the README's commands on a new minimal Debian 12"
if [[ ${ARRAYDEMO_IN_FRESH_ROOT:-} == 1 ]]; then
  echo "skipped: this is the fresh root"
elif [[ ${ARRAYDEMO_FRESH_CHECK:-1} == 0 && ${CI:-} != true ]]; then
  echo "SKIPPED on request (ARRAYDEMO_FRESH_CHECK=0); CI always runs it"
else
  bash "$root/scripts/fresh-check.sh"
fi
