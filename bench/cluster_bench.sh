#!/bin/sh
# The batch on a one-node Slurm cluster started on this machine: 200 queries of about 300
# residues against a generated database of 50,000 proteins (batchbench's generator), as one job
# array with as many tasks at once as there are cores, beside batchbench's (a) one blastp over
# all queries with -num_threads = cores and (b) one single-threaded blastp per query, cores at a
# time, and the cluster batch once more keeping each query's JSON result ("results": the
# reports' array first, then the results' array), timed until its reports are in place and
# until its results are too. They take turns each round; medians and the cluster's ratios to
# the faster of (a) and (b).
#   bench/cluster_bench.sh BUILD_DIR [ROUNDS [WORK_DIR]]
# QUERIES=N takes N queries instead of 200: the cluster's own latency (the scheduler starting
# the array, about a second on the test cluster) weighs less on a larger batch.
# Needs root (the cluster's daemons), slurm-wlm and munge. WORK_DIR holds the database and
# reports; a temporary folder, deleted at the end, when not given.
set -eu
build=${1:?usage: cluster_bench.sh BUILD_DIR [ROUNDS [WORK_DIR]]}
rounds=${2:-3}
cores=$(nproc)
for tool in batchbench clusterbench; do
    [ -x "$build/bench/$tool" ] || { echo "build first: cmake --build $build --target $tool" >&2; exit 1; }
done
work=${3:-}
. "$(dirname "$0")/workfolder.sh"
queries=${QUERIES:-200}
"$build/bench/batchbench" setup "$work" 50000 "$queries" 300 2>/dev/null
log=$work/cluster.log
: > "$log"
i=1
while [ "$i" -le "$rounds" ]; do
    for mode in all-in-one parallel; do
        "$build/bench/batchbench" "$mode" "$work" 2>/dev/null | sed "s/^/round=$i /" | tee -a "$log"
    done
    "$build/bench/clusterbench" "$work" "$cores" | sed "s/^/round=$i /" | tee -a "$log"
    "$build/bench/clusterbench" "$work" "$cores" results | sed "s/^/round=$i /" | tee -a "$log"
    i=$((i + 1))
done
awk -v cores="$cores" -v queries="$queries" "$(cat "$(dirname "$0")/figures.awk")"'
{ r = field("round"); ms[field("mode"), r] = field("batch_ms"); rep[field("mode"), r] = field("reports_ms"); rounds[r] = 1 }
END {
    n = 0
    for (r in rounds) { n++; a[n] = ms["all-in-one", r]; b[n] = ms["parallel", r]; c[n] = ms["cluster", r]
                        k[n] = ms["cluster-results", r]; kr[n] = rep["cluster-results", r]
                        best = a[n] < b[n] ? a[n] : b[n]; ratio[n] = c[n] / best; kratio[n] = k[n] / best
                        krratio[n] = kr[n] / best }
    printf "rounds: %d, %d queries, %d cores, %d tasks at once on the one-node cluster\n", n, queries, cores, cores
    printf "median seconds: (a) one blastp, %d threads %.2f  (b) %d blastp, %d at a time %.2f  cluster batch %.2f\n", cores, median(a, n) / 1000, queries, cores, median(b, n) / 1000, median(c, n) / 1000
    printf "median ratio cluster / faster of (a) and (b): %.3f (goal: at most 1.3)\n", median(ratio, n)
    printf "with each query'"'"'s JSON result kept: reports done %.2f s, ratio %.3f; results done %.2f s, ratio %.3f\n", median(kr, n) / 1000, median(krratio, n), median(k, n) / 1000, median(kratio, n)
}' "$log"
