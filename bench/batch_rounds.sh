#!/bin/sh
# The local batch on a long batch, three ways: QUERIES queries (default 10,000) of 300 residues
# against a generated database of 20,000 proteins (batchbench's generator), by the batch job
# alone with (1) one chunk per core searched in one round each (the batch as it was), (2) one
# chunk per core searched in rounds of ROUND letters (default 22,500: an eighth of [Cluster]
# ChunkLetters' default, as a cluster task's), (3) chunks sized as a cluster batch's (at most
# 180,000 letters, ChunkLetters' default; never fewer than the cores) in those rounds; beside
# (a) one blastp over all queries with -num_threads = cores and (b) one single-threaded blastp
# per query, cores at a time. The modes take turns each round; medians and each job's ratio
# to the faster of (a) and (b). MODES="rounds sized" (say) runs only those.
#   [MODES=...] bench/batch_rounds.sh BUILD_DIR [ROUNDS [WORK_DIR [QUERIES [ROUND]]]]
# WORK_DIR holds the database and the reports (about 1 GB for 10,000 queries); a temporary
# folder, deleted at the end, when not given.
set -eu
build=${1:?usage: batch_rounds.sh BUILD_DIR [ROUNDS [WORK_DIR [QUERIES [ROUND]]]]}
rounds=${2:-2}
work=${3:-}
queries=${4:-10000}
round=${5:-22500}
modes=${MODES:-all-in-one parallel one-round rounds sized}
bench=$build/bench/batchbench
[ -x "$bench" ] || { echo "build first: cmake --build $build --target batchbench" >&2; exit 1; }
. "$(dirname "$0")/workfolder.sh"
"$bench" setup "$work" 20000 "$queries" 300 2>/dev/null
log=$work/batch-rounds.log
: > "$log"
i=1
while [ "$i" -le "$rounds" ]; do
    for mode in $modes; do
        case $mode in
            one-round) set -- job "$work" 1 off 0 0 ;;
            rounds) set -- job "$work" 1 off "$round" 0 ;;
            sized) set -- job "$work" 1 off "$round" 180000 ;;
            *) set -- "$mode" "$work" ;;
        esac
        "$bench" "$@" 2>/dev/null | sed "s/^/round=$i name=$mode /" | tee -a "$log"
        rm -rf "$work/out $mode" "$work/out job" "$work/parallel temp" "$work/job temp"
    done
    i=$((i + 1))
done
awk -v queries="$queries" -v modes="$modes" "$(cat "$(dirname "$0")/figures.awk")"'
{ r = field("round"); m = field("name"); ms[m, r] = field("batch_ms"); rounds[r] = 1; cores = field("cores")
  if (field("chunks") != "") chunks[m] = field("chunks") }
END {
    n = 0
    for (r in rounds) {
        n++
        best = ms["all-in-one", r] < ms["parallel", r] ? ms["all-in-one", r] : ms["parallel", r]
        count = split(modes, order, " ")
        for (k = 1; k <= count; k++) { t[order[k], n] = ms[order[k], r]; q[order[k], n] = best > 0 ? ms[order[k], r] / best : 0 }
    }
    printf "rounds: %d, %d queries of 300 residues, 20,000 proteins, %d cores\n", n, queries, cores
    for (k = 1; k <= count; k++) {
        m = order[k]
        for (i = 1; i <= n; i++) { x[i] = t[m, i]; z[i] = q[m, i] }
        ratio = median(z, n); shown = (ratio > 0) ? sprintf("%.3f", ratio) : "(not run)"
        printf "%-10s median %7.2f s  ratio to the faster of (a) and (b) %s%s\n", m, median(x, n) / 1000, shown, (chunks[m] != "") ? "  chunks " chunks[m] : ""
    }
}' "$log"
