#!/bin/sh
# Opening the other sequence formats in the real window (offscreen) against their peers, in turns
# on the same warmed files; prints each median and the ratios:
#   - a GenBank file of 5,000 plasmid-sized records (159 MB) against EMBOSS seqret writing FASTA;
#   - a FASTQ file of 320 MB of 150-base reads against `seqtk seq -a`, and the same reads as
#     FASTA (memory only: the FASTQ row's qualities are its own cost);
#   - a FASTQ file of 320 MB of long reads (2,000 to 20,000 bases) against `seqtk seq -a`;
#   - a 1 GB FASTQ file compressed with zstd, xz and bzip2 against zstdcat/xzcat/bzcat into seqtk.
# What is timed:
#   - a peer: its whole process, from just before it starts to its exit (output to /dev/null);
#   - seqdock, first figure: from just before its process starts (the same clock) to the moment
#     its window is idle with the file read and shown (the last entry listed, selected and
#     painted), as `bench/seqdockbench open` prints it (idle_at, CLOCK_REALTIME); the program's
#     own accounting after that (a walk over every record to count residues) and its exit are
#     not timed;
#   - seqdock, "in window": from the open command to that same moment, inside the process.
# Also from the window: the longest time it went without handling events during the read, and
# its peak memory above the empty program per residue held. The load average is printed before
# and after: figures from a busy machine are not comparable.
#   bench/formats.sh [DIR] [RUNS]      (KEEP=1 keeps the generated files)
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
build=${SEQDOCK_BUILD_DIR:-build}
dir=${1:-${TMPDIR:-/tmp}/seqdock-bench-formats}
runs=${2:-3}
mkdir -p "$dir"
gen="/usr/bin/python3 $root/bench/formats_inputs.py"
[ -f "$dir/plasmids.gb" ] || $gen genbank "$dir/plasmids.gb" 5000 159
[ -f "$dir/reads.fastq" ] || $gen fastq "$dir/reads.fastq" 320
[ -f "$dir/reads.fa" ] || seqtk seq -a "$dir/reads.fastq" >"$dir/reads.fa"
[ -f "$dir/long.fastq" ] || $gen fastq-long "$dir/long.fastq" 320
[ -f "$dir/big.fastq" ] || $gen fastq "$dir/big.fastq" 1000
[ -f "$dir/big.fastq.zst" ] || zstd -q -T0 -3 -k "$dir/big.fastq"
[ -f "$dir/big.fastq.xz" ] || xz -T0 -1 -k "$dir/big.fastq"
[ -f "$dir/big.fastq.bz2" ] || bzip2 -1 -k "$dir/big.fastq"
rm -f "$dir/big.fastq" # only its compressed forms are read
[ "${KEEP:-0}" = 1 ] || trap 'rm -rf "$dir"' EXIT

export QT_QPA_PLATFORM=offscreen
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"; [ "${KEEP:-0}" = 1 ] || rm -rf "$dir"' EXIT
now() { date +%s.%N; }
peer() { # NAME COMMAND...: appends the wall time of the whole command to $tmp/NAME
  name=$1; shift
  start=$(now)
  "$@" >/dev/null 2>&1
  end=$(now)
  echo "$end - $start" | bc >>"$tmp/$name"
}
figure() { # NAME KEY: the window's figure KEY from its last output, appended to $tmp/NAME.KEY
  sed -n "s/^open seconds=.* $2=\([0-9.]*\).*/\1/p" "$tmp/$1.out" >>"$tmp/$1.$2"
}
open_in_window() { # NAME FILE: the whole process up to the idle window, and the in-window time
  start=$(now)
  "$build/bench/seqdockbench" open "$2" >"$tmp/$1.out" 2>/dev/null
  idle=$(sed -n 's/^open seconds=.* idle_at=\([0-9.]*\).*/\1/p' "$tmp/$1.out")
  echo "$idle - $start" | bc >>"$tmp/$1"
  sed -n 's/^open seconds=\([0-9.]*\).*/\1/p' "$tmp/$1.out" >>"$tmp/$1.inwindow"
  figure "$1" worst_event_gap_ms
  figure "$1" peak_above_empty_bytes_per_residue
}
for f in "$dir"/*; do cat "$f" >/dev/null; done # warm the cache alike for every contender
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
i=0
while [ "$i" -lt "$runs" ]; do
  peer seqret seqret -sequence "genbank::$dir/plasmids.gb" -osformat2 fasta -outseq /dev/null -auto
  open_in_window gb "$dir/plasmids.gb"
  peer seqtk seqtk seq -a "$dir/reads.fastq"
  open_in_window fq "$dir/reads.fastq"
  open_in_window fa "$dir/reads.fa"
  peer seqtk_long seqtk seq -a "$dir/long.fastq"
  open_in_window long "$dir/long.fastq"
  peer zstdcat sh -c "zstdcat '$dir/big.fastq.zst' | seqtk seq -a -"
  open_in_window zst "$dir/big.fastq.zst"
  peer xzcat sh -c "xzcat '$dir/big.fastq.xz' | seqtk seq -a -"
  open_in_window xz "$dir/big.fastq.xz"
  peer bzcat sh -c "bzcat '$dir/big.fastq.bz2' | seqtk seq -a -"
  open_in_window bz2 "$dir/big.fastq.bz2"
  i=$((i + 1))
done
median() { sort -n "$1" | awk '{v[NR]=$1} END {print (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}'; }
ratio() { echo "scale=2; $(median "$tmp/$1") / $(median "$tmp/$2")" | bc; }
row() { # LABEL OURS PEER
  printf '%-34s seqdock %6.2f s (in window %5.2f s)  %-8s %6.2f s  ratio %5s (in window %5s)' \
    "$1" "$(median "$tmp/$2")" "$(median "$tmp/$2.inwindow")" "$3" "$(median "$tmp/$3")" \
    "$(ratio "$2" "$3")" "$(ratio "$2.inwindow" "$3")"
  printf '  worst gap %5.1f ms  peak above empty %5.3f B/residue\n' \
    "$(median "$tmp/$2.worst_event_gap_ms")" "$(median "$tmp/$2.peak_above_empty_bytes_per_residue")"
}
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "runs=$runs (medians; ratio = seqdock / peer, lower is faster)"
row "GenBank 159 MB, 5,000 records" gb seqret
row "FASTQ 320 MB, 150-base reads" fq seqtk
printf '%-34s seqdock %6.2f s (in window %5.2f s)  worst gap %5.1f ms  peak above empty %5.3f B/residue\n' \
  "same reads as FASTA (171 MB)" "$(median "$tmp/fa")" "$(median "$tmp/fa.inwindow")" \
  "$(median "$tmp/fa.worst_event_gap_ms")" "$(median "$tmp/fa.peak_above_empty_bytes_per_residue")"
row "FASTQ 320 MB, long reads" long seqtk_long
row "FASTQ 1 GB .zst" zst zstdcat
row "FASTQ 1 GB .xz" xz xzcat
row "FASTQ 1 GB .bz2" bz2 bzcat
