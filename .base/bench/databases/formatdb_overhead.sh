#!/bin/sh
# Cost of bin/formatdb over the makeblastdb call it becomes (version 4 files, identifiers
# parsed): the same build run both ways, alternately, from HMMER's tutorial globins repeated
# under fresh identifiers until the file is a realistic size.
#   formatdb_overhead.sh APPDIR [COPIES [RUNS]]   time both, print the medians and the ratio
#   formatdb_overhead.sh APPDIR --setup DIR [COPIES]  only prepare DIR and print the commands
set -eu
. "$(dirname "$0")/../tools/pairtiming.sh"
app=${1:?usage: formatdb_overhead.sh APPDIR [COPIES [RUNS]] | APPDIR --setup DIR [COPIES]}
globins=/usr/share/doc/hmmer/examples/tutorial/globins45.fa

setup() {
    dir=$1
    copies=$2
    mkdir -p "$dir/data/db" "$dir/direct"
    awk -v n="$copies" '{ line[NR] = $0 } END {
        for (c = 1; c <= n; c++)
            for (i = 1; i <= NR; i++)
                print (line[i] ~ /^>/ ? ">c" c "_" substr(line[i], 2) : line[i])
    }' "$globins" > "$dir/data/db/big"
    cp "$dir/data/db/big" "$dir/direct/big"
}

ours="$app/bin/formatdb -i data/db/big -p T -o T"
direct="makeblastdb -in direct/big -dbtype prot -out direct/big -title big -blastdb_version 4 -parse_seqids"

if [ "${2:-}" = "--setup" ]; then
    setup "${3:?--setup needs a folder}" "${4:-2000}"
    echo "cd ${3}"
    echo "ours:   $ours"
    echo "direct: $direct"
    exit 0
fi

copies=${2:-2000}
runs=${3:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
setup "$work" "$copies"
cd "$work"
echo "input: $(wc -c < data/db/big) bytes, $(grep -c '^>' data/db/big) sequences"
time_pairs formatdb "$runs" "$ours" "$direct"
