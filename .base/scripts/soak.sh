#!/usr/bin/env bash
# soak.sh [CYCLES]: runs CYCLES rounds (default 10000) of open, edit, delete and save in the main
# window twice: in the normal build, whose resident memory it prints (flat means no growth), and
# built with AddressSanitizer in build-asan, where LeakSanitizer fails the run on any leak. (The
# sanitizer's own quarantine of freed memory makes its memory figures grow; they do not count.)
set -euo pipefail
cd "$(dirname "$0")/.."
cycles="${1:-10000}"
build="${SEQDOCK_BUILD_DIR:-build}"
asan="${SEQDOCK_ASAN_BUILD_DIR:-build-asan}"
cmake --build "$build" -j"$(nproc)" --target soak
echo "== memory: $build"
"$build/bench/soak" "$cycles"
cmake -S . -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSEQDOCK_SANITIZE=ON \
  -DSEQDOCK_BUILD_BENCH=ON >/dev/null
cmake --build "$asan" -j"$(nproc)" --target soak
echo "== leaks: $asan"
ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" \
LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0" \
  "$asan/bench/soak" "$cycles"
