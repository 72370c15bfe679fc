#!/usr/bin/env bash
# align_bench.sh [DIR] [RUNS]: aligning in the program against the aligner alone, and opening
# a 100,000 x 1,000 aligned FASTA against `seqtk seq` on the same file. Prints figures.
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
build="${SEQDOCK_BUILD_DIR:-$src/build}"
dir="${1:-${TMPDIR:-/tmp}/seqdock-align-bench}"
runs="${2:-3}"
threads="${THREADS:-4}"
mkdir -p "$dir"
cmake --build "$build" --target alignbench >/dev/null
bench="$build/bench/alignbench"
export QT_QPA_PLATFORM=offscreen

globins=/usr/share/EMBOSS/test/data/hmmnew/globins630.fa
pkinase=/usr/share/doc/hmmer/examples/tutorial/Pkinase.hmm
awk '/^>/{n++} n<=40' "$globins" > "$dir/globins40.fa"
cp "$globins" "$dir/globins630.fa"
[ -f "$dir/pkinase1000.fa" ] || hmmemit -N 1000 --seed 42 "$pkinase" > "$dir/pkinase1000.fa"

echo "== Aligning: the aligner alone, then from Align to the window ($threads threads)"
for set in globins40 globins630 pkinase1000; do
  for aligner in mafft kalign; do
    "$bench" align "$dir/$set.fa" "$aligner" "$threads" "$runs" 2>/dev/null
  done
done

echo "== Cancel: from the click to the aligner and its helpers gone"
awk '/^>/{n++} n<=200' "$globins" > "$dir/globins200.fa"
"$bench" cancel "$dir/globins200.fa" mafft-linsi "$runs" 2>/dev/null
"$bench" cancel "$dir/globins630.fa" muscle "$runs" 2>/dev/null

echo "== Opening a 100,000 x 1,000 aligned FASTA"
[ -f "$dir/big.fa" ] || "$bench" generate "$dir/big.fa" 100000 1000
for i in $(seq "$runs"); do
  /usr/bin/time -f "seqtk seq: %e s, %M KB" seqtk seq "$dir/big.fa" >/dev/null
done
for i in $(seq "$runs"); do
  "$bench" open "$dir/big.fa" 2>/dev/null
done
