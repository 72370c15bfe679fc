#!/bin/sh
# The store's memory through the real window: the peak resident size during the read above
# the empty window, per residue, and what each record holds besides its residues (and besides
# its residues and its name as stored) once read, for 600,000 protein records (300 MB) and for one
# record of 100,000,000 nucleotides.
#   bench/store_memory.sh [BUILD_DIR [RUNS [DIR]]]
# DIR (default ${TMPDIR:-/tmp}/seqdock-bench) keeps the generated files for later runs.
set -eu
build=${1:-build}
runs=${2:-3}
dir=${3:-${TMPDIR:-/tmp}/seqdock-bench}
bench=$build/bench/seqdockbench
[ -x "$bench" ] || { echo "build first: cmake --build $build --target seqdockbench" >&2; exit 1; }
mkdir -p "$dir"
proteins=$dir/proteins-600k.fa
genome=$dir/genome-100m.fa
[ -s "$proteins" ] || "$bench" gen-proteins "$proteins" 300000000 600000
[ -s "$genome" ] || "$bench" gen-genome "$genome" 100000000 60
log=$(mktemp)
trap 'rm -f "$log"' EXIT
for file in "$proteins" "$genome"; do
    i=1
    while [ "$i" -le "$runs" ]; do
        QT_QPA_PLATFORM=offscreen "$bench" open "$file" 2>/dev/null | grep '^open' |
            tr '\n' ' ' | sed "s|^|file=$(basename "$file") run=$i |; s|\$|\n|" | tee -a "$log"
        i=$((i + 1))
    done
done
echo "medians over $runs runs:"
for file in "$proteins" "$genome"; do
    awk -v file="file=$(basename "$file")" '
        $1 == file {
            for (f = 2; f <= NF; f++) { split($f, kv, "="); if (kv[2] != "") v[kv[1]] = v[kv[1]] " " kv[2] }
        }
        function median(list,   n, a, i, j, t) {
            n = split(list, a, " ")
            for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] + 0 < a[i] + 0) { t = a[i]; a[i] = a[j]; a[j] = t }
            return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
        }
        END {
            printf "  %-20s peak above empty %.3f B/residue  held per record %.0f B beyond residues, %.1f B beyond residues and stored name  names %.3f B/residue, stored in %.1f B a record  open %.3f s\n",
                substr(file, 6), median(v["peak_above_empty_bytes_per_residue"]),
                median(v["held_bytes_per_record_beyond_residues"]),
                median(v["held_bytes_per_record_beyond_residues_and_name"]),
                median(v["name_bytes_per_residue"]), median(v["name_stored_bytes_per_record"]),
                median(v["seconds"])
        }' "$log"
done
