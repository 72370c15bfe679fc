#!/usr/bin/env bash
# Sets everything up, builds and runs every test with CTest; then the same tests built with
# AddressSanitizer and UndefinedBehaviorSanitizer, the soak under LeakSanitizer, and every fuzz
# target for a short time.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build="${SEQDOCK_BUILD_DIR:-build}"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"

asan="${SEQDOCK_ASAN_BUILD_DIR:-build-asan}"
cmake -S . -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSEQDOCK_SANITIZE=ON \
  -DSEQDOCK_BUILD_BENCH=ON >/dev/null
cmake --build "$asan" -j"$(nproc)"
ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1" \
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0" \
  ctest --test-dir "$asan" --output-on-failure -j"$(nproc)"

SEQDOCK_ASAN_BUILD_DIR="$asan" bash scripts/soak.sh "${SEQDOCK_SOAK_CYCLES:-10000}"
bash scripts/fuzz.sh "${SEQDOCK_FUZZ_SECONDS:-5}"
