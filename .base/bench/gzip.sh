#!/bin/sh
# Reading a gzip-compressed FASTA file: Seqdock (the reader into the store, and the real
# window until the list shows the last record) against `seqtk seq` and `seqkit stats` on the
# same file, whole processes, in turns; prints each run and the medians.
#   bench/gzip.sh FILE.gz [RUNS]
set -eu
cd "$(dirname "$0")/.."
build=${SEQDOCK_BUILD_DIR:-build}
file=$1
runs=${2:-3}
cat "$file" >/dev/null # warm the cache for every contender alike
now() { date +%s.%N; }
timed() {
  start=$(now)
  "$@" >/dev/null 2>&1
  end=$(now)
  echo "$end - $start" | bc
}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
i=0
while [ $i -lt "$runs" ]; do
  timed seqtk seq "$file" >>"$tmp/seqtk"
  timed seqkit stats "$file" >>"$tmp/seqkit"
  timed "$build/bench/seqdockbench" read "$file" 0 >>"$tmp/read"
  QT_QPA_PLATFORM=offscreen timed "$build/bench/seqdockbench" open "$file" >>"$tmp/open"
  i=$((i + 1))
done
median() { sort -n "$1" | awk '{v[NR]=$1} END {print (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}'; }
seqtk=$(median "$tmp/seqtk")
seqkit=$(median "$tmp/seqkit")
read=$(median "$tmp/read")
open=$(median "$tmp/open")
echo "gzip file=$file runs=$runs seqtk_seq_s=$seqtk seqkit_stats_s=$seqkit" \
  "seqdock_read_s=$read seqdock_open_in_window_s=$open" \
  "seqtk/read=$(echo "scale=2; $seqtk / $read" | bc) seqtk/open=$(echo "scale=2; $seqtk / $open" | bc)" \
  "seqkit/read=$(echo "scale=2; $seqkit / $read" | bc) seqkit/open=$(echo "scale=2; $seqkit / $open" | bc)"
