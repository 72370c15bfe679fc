#!/bin/bash
# When the page appears with the result kept beside it (SEQDOCK_KEEP_RESULTS=1: archive, then
# blast_formatter for the page and the JSON at once) against the search writing the page
# itself, on the sample database and on one whose search takes a second or more.
# Usage: bench/results_page.sh [RUNS]   (after a build in build/)
set -euo pipefail
runs=${1:-9}
here=$(cd "$(dirname "$0")/.." && pwd)
bin=$here/build/appdir/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/temp" "$work/data/db"
cd "$work"
globins=/usr/share/doc/hmmer/examples/tutorial/globins45.fa
cp "$globins" data/db/globins
awk '/^>/{n++} n==2' "$globins" > temp/1.ts
# 45 globins, each 4,000 times with one residue in ten changed: a search of about a second.
awk -v copies=4000 'BEGIN{srand(3); split("ACDEFGHIKLMNPQRSTVWY", a, "")}
    /^>/{if (seq != "") emit(); name=substr($1, 2); seq=""; next} {seq = seq $0}
    END{emit()}
    function emit(   c, i, s) { for (c = 0; c < copies; c++) { s = ""
        for (i = 1; i <= length(seq); i++) s = s (rand() < 0.1 ? a[int(rand() * 20) + 1] : substr(seq, i, 1))
        print ">" name "_" c; print s } }' "$globins" > data/db/big
"$bin/formatdb" -i data/db/globins -p T -o T
"$bin/formatdb" -i data/db/big -p T -o T

median() { sort -n | awk '{a[NR]=$1} END{print a[int((NR+1)/2)]}'; }
timeit() { # name, keep(0/1), database
    for _ in $(seq "$runs"); do
        s=$(date +%s%N)
        if [ "$2" = 1 ]; then SEQDOCK_KEEP_RESULTS=1 "$bin/blastall" -p blastp -i temp/1.ts -d "data/db/$3" -M BLOSUM62 -e 10.0 -F F -o temp/r.htm -T T
        else env -u SEQDOCK_KEEP_RESULTS "$bin/blastall" -p blastp -i temp/1.ts -d "data/db/$3" -M BLOSUM62 -e 10.0 -F F -o temp/r.htm -T T; fi
        e=$(date +%s%N); echo $(( (e - s) / 1000000 ))
    done | median
}
for db in globins big; do
    plain=$(timeit plain 0 $db)
    kept=$(timeit kept 1 $db)
    echo "$db: page without the result ${plain} ms, with the result ${kept} ms, later by $((kept - plain)) ms ($(awk -v a="$plain" -v b="$kept" 'BEGIN{printf "%.1f", (b - a) * 100 / a}')%)"
done
