#!/bin/sh
# Cost of bin/bl2seq over the BLAST+ call it becomes: the comparison of two sequences that the
# two-sequence dialog runs with its default set, run both ways, alternately.
#   bl2seq_overhead.sh APPDIR [PROGRAM [RUNS]]     PROGRAM blastp (default), blastn or blastx
#   bl2seq_overhead.sh APPDIR PROGRAM --setup DIR  only prepare DIR and print the two commands
set -eu
. "$(dirname "$0")/../tools/pairtiming.sh"
app=${1:?usage: bl2seq_overhead.sh APPDIR [PROGRAM [RUNS | --setup DIR]]}
program=${2:-blastp}
globins=/usr/share/doc/hmmer/examples/tutorial/globins45.fa
emboss=/usr/share/EMBOSS/test/data

# Record number n of a FASTA file, residues upper-cased, as a query file.
record() {
    awk -v n="$2" '/^>/{k++} k==n{ if (/^>/) print; else print toupper($0) }' "$1"
}

setup() {
    dir=$1
    mkdir -p "$dir/temp"
    case $program in
    blastp) record "$globins" 1 > "$dir/temp/1.ts"; record "$globins" 2 > "$dir/temp/2.ts" ;;
    blastn) record "$emboss/tropomyosin.fasta" 8 > "$dir/temp/1.ts"
            record "$emboss/tropomyosin.fasta" 9 > "$dir/temp/2.ts" ;;
    blastx) record "$emboss/paamir.fasta" 1 > "$dir/temp/1.ts"
            record "$emboss/paamir.pep" 1 > "$dir/temp/2.ts" ;;
    *) echo "unknown program $program" >&2; exit 2 ;;
    esac
}

ours="$app/bin/bl2seq -i temp/1.ts -j temp/2.ts -p $program -M BLOSUM62 -G 0 -W 0 -d 0 -e 10.0 -X 0 -E 0 -q -3 -r 1 -F F -g T -o temp/ours.htm -T T"
case $program in
blastn) extra="-task blastn -penalty -3 -reward 1 -dust no" ;;
*) extra="-matrix BLOSUM62 -seg no" ;;
esac
direct="$program -query temp/1.ts -subject temp/2.ts -out temp/direct.htm -evalue 10.0 $extra -html"

if [ "${3:-}" = "--setup" ]; then
    setup "${4:?--setup needs a folder}"
    echo "cd ${4}"
    echo "ours:   $ours"
    echo "direct: $direct"
    exit 0
fi

runs=${3:-20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
setup "$work"
cd "$work"
time_pairs bl2seq "$runs" "$ours" "$direct"
