#!/usr/bin/env bash
# search_blast.sh [BUILD_DIR] [RUNS]: "&Blast" from the click to the report handed to the
# browser, against the same BLAST+ search run directly, on the sample database (the tutorial
# globins) and on a generated database of 20,000 proteins; then the CPU the program itself
# uses while a 10-second tool runs. Scratch files live in a temporary folder, removed at the end.
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$src/build}" && pwd)"
runs="${2:-15}"
cmake --build "$build" -j4 --target search_blast_bench seqdock_appdir >/dev/null

work="$(mktemp -d "${TMPDIR:-/tmp}/seqdock-search-bench.XXXXXX")"
trap 'rm -rf "$work"' EXIT
app="$work/app"
mkdir -p "$app"
cp -r "$build/appdir/." "$app/"
rm -rf "$app/temp" "$app/data/db"

tutorial=/usr/share/doc/hmmer/examples/tutorial
bash "$src/scripts/sample-db.sh" "$app" "$tutorial/globins45.fa" globins45

# 20,000 proteins: the 45 globins (so the report has real hits) and random sequences of
# 100 to 500 residues drawn with roughly natural residue frequencies, fixed seed.
awk -v n=19955 'BEGIN {
    srand(20000)
    pool = "AAAAAAAARRRRRNNNNDDDDDCCEEEEEEQQQQGGGGGGGHHIIIIIILLLLLLLLLKKKKKKMMFFFFPPPPPSSSSSSSTTTTTVVVVVVVWYYY"
    m = length(pool)
    for (i = 1; i <= n; i++) {
        printf(">R%05d random protein %d\n", i, i)
        len = 100 + int(rand() * 401)
        line = ""
        for (j = 1; j <= len; j++) {
            line = line substr(pool, 1 + int(rand() * m), 1)
            if (j % 60 == 0 || j == len) { print line; line = "" }
        }
    }
}' > "$work/random.fa"
cat "$tutorial/globins45.fa" >> "$work/random.fa"
bash "$src/scripts/sample-db.sh" "$app" "$work/random.fa" proteins20k
echo "sequences in proteins20k: $(grep -c '^>' "$app/data/db/proteins20k")"

legacy=()
command -v legacy_blast >/dev/null && legacy=(--legacy)
bench="$build/bench/search_blast_bench"
for db in globins45 proteins20k; do
    "$bench" search "$app" "$tutorial/HBB_HUMAN" "$db" "$runs" "${legacy[@]}"
done
"$bench" idle "$work" 10
