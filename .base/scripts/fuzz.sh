#!/usr/bin/env bash
# fuzz.sh [SECONDS] [TARGET...]: builds the fuzz targets with clang and runs each for SECONDS
# (default 60) on its kept corpus; new crashes are left as crash-* files in fuzz/corpus/<name>/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"; shift || true
build="${SEQDOCK_FUZZ_BUILD_DIR:-build-fuzz}"
CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSEQDOCK_FUZZ=ON \
  -DSEQDOCK_BUILD_BENCH=OFF >/dev/null
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in fuzz/*_fuzz.cpp; do n=$(basename "$f" .cpp); targets+=("${n%_fuzz}"); done
fi
cmake --build "$build" -j"$(nproc)" --target $(printf '%s_fuzz ' "${targets[@]}")
export ASAN_OPTIONS=detect_leaks=1 QT_QPA_PLATFORM=offscreen
status=0
for t in "${targets[@]}"; do
  corpus="fuzz/corpus/$t"; mkdir -p "$corpus"
  work=$(mktemp -d)
  echo "== $t: ${seconds}s"
  "$build/fuzz/${t}_fuzz" -max_total_time="$seconds" -max_len=65536 -artifact_prefix="$corpus/" \
    "$work" "$corpus" > "$work.log" 2>&1 || { tail -40 "$work.log"; status=1; }
  grep -E '^Done [0-9]+ runs' "$work.log" || true
  rm -f "$work.log"
  rm -rf "$work"
done
exit $status
