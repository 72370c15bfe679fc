#!/bin/sh
# Cost of bin/blastall over the BLAST+ call it becomes: the same search run both ways,
# alternately, on a database built from HMMER's tutorial globins.
#   blastall_overhead.sh APPDIR [RUNS]      time both, print the median of each and the ratio
#   blastall_overhead.sh APPDIR --setup DIR only prepare DIR and print the two commands
set -eu
. "$(dirname "$0")/../tools/pairtiming.sh"
app=${1:?usage: blastall_overhead.sh APPDIR [RUNS | --setup DIR]}
globins=/usr/share/doc/hmmer/examples/tutorial/globins45.fa

setup() {
    dir=$1
    mkdir -p "$dir/data/db" "$dir/temp"
    cp "$globins" "$dir/data/db/globins"
    (cd "$dir" && "$app/bin/formatdb" -i data/db/globins -p T -o T)
    awk '/^>/{n++} n==2' "$globins" > "$dir/temp/1.ts"
}

threads=$(nproc)
ours="$app/bin/blastall -p blastp -i temp/1.ts -d data/db/globins -M BLOSUM62 -e 10.0 -F F -o temp/ours.htm -T T"
direct="blastp -query temp/1.ts -db data/db/globins -out temp/direct.htm -evalue 10.0 -matrix BLOSUM62 -seg no -html -num_threads $threads"

if [ "${2:-}" = "--setup" ]; then
    setup "${3:?--setup needs a folder}"
    echo "cd ${3}"
    echo "ours:   $ours"
    echo "direct: $direct"
    exit 0
fi

runs=${2:-20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
setup "$work"
cd "$work"
time_pairs blastall "$runs" "$ours" "$direct"
