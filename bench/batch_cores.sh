#!/bin/sh
# The batch on every core: 200 queries of 300 residues against a generated database of 50,000
# proteins, through the batch dialog (offscreen) and the batch job alone with 1, 2 and 3
# chunks per core, beside (a) one blastp over all queries with -num_threads = cores and (b) one
# single-threaded blastp per query, cores at a time. The job with 1 chunk per core (the
# default) and the dialog also run with each query's JSON result kept ("results"; the dialog's default, as
# shipped) and without ("off"). With results the reports are searched first and the results
# after them, so for those modes two times are given: until the reports are done (the
# dialog's "Finished!") and until the results are done too. The modes take turns each round;
# the medians and the batch's ratio to the faster of (a) and (b) are printed at the end.
#   bench/batch_cores.sh BUILD_DIR [ROUNDS [WORK_DIR]]
# WORK_DIR holds the database (about 45 MB) and the reports; a temporary folder, deleted at
# the end, when not given.
set -eu
build=${1:?usage: batch_cores.sh BUILD_DIR [ROUNDS [WORK_DIR]]}
rounds=${2:-3}
bench=$build/bench/batchbench
[ -x "$bench" ] || { echo "build first: cmake --build $build --target batchbench" >&2; exit 1; }
work=${3:-}
. "$(dirname "$0")/workfolder.sh"
"$bench" setup "$work" 50000 200 300 2>/dev/null
log=$work/cores.log
: > "$log"
i=1
while [ "$i" -le "$rounds" ]; do
    for mode in all-in-one parallel job1 job2 job3 job1-results dialog dialog-off; do
        case $mode in
            job*-results) m=${mode%-results}; set -- job "$work" "${m#job}" results ;;
            job*) set -- job "$work" "${mode#job}" ;;
            dialog-off) set -- dialog "$work" off ;;
            *) set -- "$mode" "$work" ;;
        esac
        "$bench" "$@" 2>/dev/null | sed "s/^/round=$i /" | tee -a "$log"
    done
    i=$((i + 1))
done
awk "$(cat "$(dirname "$0")/figures.awk")"'
{ r = field("round"); m = field("mode"); if (m == "job") m = m field("chunks_per_core") (field("keep") == 1 ? "-results" : "")
  if (m == "dialog" && field("keep") == 0) m = "dialog-off"
  ms[m, r] = field("batch_ms"); busy[m, r] = field("busy_cores"); rounds[r] = 1; names[m] = 1; cores = field("cores")
  rep[m, r] = field("reports_ms") }
END {
    n = 0
    for (r in rounds) {
        n++
        best = ms["all-in-one", r] < ms["parallel", r] ? ms["all-in-one", r] : ms["parallel", r]
        for (m in names) { t[m, n] = ms[m, r]; b[m, n] = busy[m, r]; q[m, n] = ms[m, r] / best
                           u[m, n] = rep[m, r]; v[m, n] = rep[m, r] / best }
    }
    printf "rounds: %d, 200 queries of 300 residues, 50,000 proteins, %d cores\n", n, cores
    split("all-in-one parallel job1 job2 job3 job1-results dialog dialog-off", order, " ")
    for (k = 1; k <= 8; k++) {
        m = order[k]
        for (i = 1; i <= n; i++) { x[i] = t[m, i]; y[i] = b[m, i]; z[i] = q[m, i] }
        printf "%-12s median %7.2f s  busy cores %5.2f  ratio to the faster of (a) and (b) %.3f\n", m, median(x, n) / 1000, median(y, n), median(z, n)
        if (m == "job1-results" || m == "dialog") {
            for (i = 1; i <= n; i++) { x[i] = u[m, i]; z[i] = v[m, i] }
            printf "%-12s   reports done (\"Finished!\") %7.2f s  ratio %.3f; results done: the line above\n", "", median(x, n) / 1000, median(z, n)
        }
    }
}' "$log"
