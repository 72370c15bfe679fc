#!/bin/sh
# A long cluster batch cancelled half-way: 10,000 queries of 300 residues against a generated
# database of 20,000 proteins (batchbench's generator; smaller than cluster_bench.sh's 50,000
# so that the whole run takes a few minutes), on a one-node Slurm cluster of this machine's
# cores with [Cluster] as shipped (MaxTasks 16, ChunkLetters' default). The batch runs once to
# its end (timed), then again, cancelled at half that time; the share of the queries whose
# report is complete after the cancel is what the resume offer counts, and the batch over the
# other queries (what a resume submits) is run to its end. Printed: the full run's time, the
# share kept (goal: at least 40 % at half time), how many queries the resume submitted against how many had
# no report, and that the kept reports were left as they were. A second cancel at a quarter of
# the time, before any chunk can have ended, shows what the chunks' rounds keep by themselves.
#   bench/cluster_cancel.sh BUILD_DIR [WORK_DIR]
# Needs root (the cluster's daemons), slurm-wlm and munge. WORK_DIR holds the database and the
# reports (about 1 GB of reports); a temporary folder, deleted at the end, when not given.
set -eu
build=${1:?usage: cluster_cancel.sh BUILD_DIR [WORK_DIR]}
for tool in batchbench clusterbench; do
    [ -x "$build/bench/$tool" ] || { echo "build first: cmake --build $build --target $tool" >&2; exit 1; }
done
work=${2:-}
. "$(dirname "$0")/workfolder.sh"
"$build/bench/batchbench" setup "$work" 20000 10000 300 2>/dev/null
log=$work/cancel.log
"$build/bench/clusterbench" "$work" 0 shipped | tee "$log"
full=$(sed -n 's/.*batch_ms=\([0-9]*\).*/\1/p' "$log")
"$build/bench/clusterbench" "$work" 0 cancel $((full / 2)) | sed 's/^/at=half /' | tee -a "$log"
# A quarter of the way, before the first chunks can have ended: what the rounds alone keep.
"$build/bench/clusterbench" "$work" 0 cancel $((full / 4)) | sed 's/^/at=quarter /' | tee -a "$log"
rm -rf "$work/cluster-reports" "$work/cluster-queries"
awk '
function field(name,   k, kv) {
    for (k = 1; k <= NF; k++) { split($k, kv, "="); if (kv[1] == name) return kv[2] }
    return ""
}
field("mode") == "cluster-shipped" { full = field("batch_ms"); n = field("queries"); tasks = field("tasks") }
field("mode") == "cancel" {
    if (field("at") == "half")
        printf "10,000-query cluster batch as shipped (MaxTasks %d): %.1f s to its end\n", tasks, full / 1000
    printf "%s: cancelled at %.1f s (ended %.1f s after its start): %d of %d reports kept (%.1f %%)\n", field("at"), field("cancel_ms") / 1000, field("cancelled_ms") / 1000, field("kept"), n, 100 * field("kept_share")
    printf "  resume: %d queries submitted for the %d without a complete report, %d done, %d failed, %.1f s; %d of the %d kept reports unchanged; %d of %d complete in the end\n", field("resume_submitted"), n - field("kept"), field("resume_done"), field("resume_failed"), field("resume_ms") / 1000, field("kept_unchanged"), field("kept"), field("complete_after"), n
}' "$log"
