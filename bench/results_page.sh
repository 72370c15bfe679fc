#!/bin/bash
# When the page is shown with the JSON result kept beside it (SEQDOCK_KEEP_RESULTS=1: from
# BLAST+'s archive, or beside an idle JSON twin search when the search leaves processors idle;
# the tool says "page" when the page is complete) against
# the search writing only its page, on the sample database and on one whose search takes a
# second or more; and when the tool ends with the JSON complete.
# With --alternatives it also times the ways of getting both with BLAST+ itself.
# Usage: bench/results_page.sh [RUNS] [--alternatives]   (after a build in build/)
set -euo pipefail
runs=${1:-9}
alternatives=${2:-}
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
# Eight times that: a search of over a second with every processor.
for _ in 1 2 3 4 5 6 7 8; do sed 's/^>.*/&_/' data/db/big; done |
    awk '/^>/{print $0 NR; next} {print}' > data/db/huge
"$bin/formatdb" -i data/db/globins -p T -o T
"$bin/formatdb" -i data/db/big -p T -o T
"$bin/formatdb" -i data/db/huge -p T -o T

median() { sort -n | awk '{a[NR]=$1} END{print a[int((NR+1)/2)]}'; }
now() { date +%s%N; }
mtime() { stat -c %.9Y "$1" | tr -d .; }
ms() { echo $((($1 - $2) / 1000000)); }
line() { echo -p blastp -i temp/1.ts -d "data/db/$1" -M BLOSUM62 -e 10.0 -F F -o temp/r.htm -T T "${@:2}"; }

# One line a run: the tool's end without the result; with it, the tool's end (when the
# program opens the results window, the JSON being complete) and the moment the tool says
# "page" (when the program shows the page), in ms from each start. The two are run in turn,
# so that a change in the machine's load reaches both alike.
once() { # keep(0/1), database, more switches
    rm -f temp/r.htm temp/r.json temp/pageat
    local s e page=-
    s=$(now)
    if [ "$1" = 1 ]; then
        SEQDOCK_KEEP_RESULTS=1 "$bin/blastall" $(line "${@:2}") |
            { if read -r _; then now > temp/pageat; fi; cat > /dev/null; }
    else env -u SEQDOCK_KEEP_RESULTS "$bin/blastall" $(line "${@:2}"); fi
    e=$(now)
    [ -f temp/pageat ] && page=$(ms "$(cat temp/pageat)" "$s")
    echo "$(ms "$e" "$s") $page"
}
runs_of() {
    for _ in $(seq "$runs"); do
        echo "$(once 0 "$@" | cut -d' ' -f1) $(once 1 "$@")"
    done
}
column() { awk -v c="$1" '{print $c}' | median; }
# The program's line uses every processor; "-a 1" is the large search on one thread.
for setup in globins big huge "big -a 1"; do
    all=$(runs_of $setup)
    plain=$(echo "$all" | column 1)
    tool=$(echo "$all" | column 2)
    page=$(echo "$all" | column 3)
    delay=$(echo "$all" | awk '{print $3 - $1}' | median)
    json=$(echo "$all" | awk '{print $2 - $3}' | median)
    echo "$setup: page search alone ${plain} ms; with the result the page is shown at ${page} ms," \
         "later by ${delay} ms ($(awk -v a="$plain" -v d="$delay" 'BEGIN{printf "%.1f", d * 100 / a}')%," \
         "median of the pairs); the tool ends (JSON complete, results window) at ${tool} ms," \
         "${json} ms after the page"
done

[ "$alternatives" = --alternatives ] || exit 0
# BLAST+ alone, the way the tool runs it (all processors), for each way of getting page + JSON.
threads=$(nproc)
search() { blastp -query temp/1.ts -db "data/db/$1" -matrix BLOSUM62 -evalue 10.0 -seg no \
    -num_threads "$threads" "${@:2}"; }
page_only() { search "$1" -html -out temp/a.htm; }
twin() { search "$1" -html -out temp/a.htm & search "$1" -outfmt 15 -out temp/a.json; wait; }
page_then_json() { search "$1" -html -out temp/a.htm; search "$1" -outfmt 15 -out temp/a.json; }
archive() { search "$1" -outfmt 11 -out temp/a.asn
    blast_formatter -archive temp/a.asn -html -out temp/a.htm &
    blast_formatter -archive temp/a.asn -outfmt 15 -out temp/a.json; wait; }
# The same with both formatters started before the search (their start-up hidden behind it),
# each reading the archive from a pipe as the search writes it; the page's time is when its
# formatter ends.
prestarted() { rm -f temp/p1 temp/p2; mkfifo temp/p1 temp/p2
    { blast_formatter -archive temp/p1 -html -out temp/a.htm; now > temp/pageat; } &
    blast_formatter -archive temp/p2 -outfmt 15 -out temp/a.json &
    search "$1" -outfmt 11 | tee temp/p1 > temp/p2; wait; }
timed() { local s; s=$(now); "$@" 2>/dev/null; ms "$(now)" "$s"; }
page_of() { local s; s=$(now); "$@" 2>/dev/null; ms "$(cat temp/pageat)" "$s"; }
for db in globins big huge; do
    all=$(for _ in $(seq "$runs"); do
        echo "$(timed page_only $db) $(timed twin $db) $(timed page_then_json $db) $(timed archive $db)" \
             "$(page_of prestarted $db) $(timed prestarted $db)"
    done)
    echo "$db (BLAST+ alone): page search $(echo "$all" | column 1) ms;" \
         "twin search at once $(echo "$all" | column 2) ms;" \
         "page search then JSON search $(echo "$all" | column 3) ms;" \
         "archive, then both formatters at once $(echo "$all" | column 4) ms;" \
         "formatters started first: page $(echo "$all" | column 5) ms, both $(echo "$all" | column 6) ms"
done
