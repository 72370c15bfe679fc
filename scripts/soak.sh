#!/usr/bin/env bash
# soak.sh [CYCLES]: builds the soak of the main window with AddressSanitizer in build-asan and
# runs CYCLES rounds (default 10000) of open, edit, delete and save. It fails on a leak
# (LeakSanitizer's report at exit) or on a round that goes wrong, and prints the memory figures.
set -euo pipefail
cd "$(dirname "$0")/.."
cycles="${1:-10000}"
build="${SEQDOCK_ASAN_BUILD_DIR:-build-asan}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSEQDOCK_SANITIZE=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target soak
ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" \
LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0" \
  "$build/bench/soak" "$cycles"
