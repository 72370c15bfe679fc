#!/bin/sh
# The longest the main window goes without handling events: while it reads and lists a file
# of 2,000,000 protein records (1 GB), while it deletes 100,000 selected entries (one run,
# then 10,000 runs of ten) and after Cancel is clicked during a read.
#   bench/stall_bench.sh [BUILD_DIR [RUNS [DIR]]]
# DIR (default ${TMPDIR:-/tmp}/seqdock-bench) keeps the generated file for later runs.
set -eu
build=${1:-build}
runs=${2:-3}
dir=${3:-${TMPDIR:-/tmp}/seqdock-bench}
for b in stallbench seqdockbench; do
    [ -x "$build/bench/$b" ] || { echo "build first: cmake --build $build --target $b" >&2; exit 1; }
done
mkdir -p "$dir"
file=$dir/proteins.fa
[ -s "$file" ] || "$build/bench/seqdockbench" gen-proteins "$file" 1000000000 2000000
log=$(mktemp)
trap 'rm -f "$log"' EXIT
i=1
while [ "$i" -le "$runs" ]; do
    "$build/bench/stallbench" "$file" 100000 2>/dev/null | sed "s/^/run=$i /" | tee -a "$log"
    i=$((i + 1))
done
echo "medians over $runs runs (ms unless named):"
for phase in open type_letter delete_run delete_spread cancel compact; do
    awk -v phase="$phase" '
        $2 == phase {
            for (f = 3; f <= NF; f++) { split($f, kv, "="); v[kv[1]] = v[kv[1]] " " kv[2] }
        }
        function median(list,   n, a, i, j, t) {
            n = split(list, a, " ")
            for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
            return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
        }
        END {
            printf "  %-14s inside gap %6.1f (cpu in it %5.1f, busiest %5.1f)  outside ping %6.1f  seconds %.3f",
                phase, median(v["inside_worst_gap_ms"]), median(v["inside_worst_gap_cpu_ms"]),
                median(v["inside_busiest_gap_cpu_ms"]), median(v["outside_worst_ping_ms"]), median(v["seconds"])
            if (phase == "type_letter") printf "  until searched %.1f", median(v["until_searched_ms"])
            if (phase == "cancel") printf "  click to end %.1f", median(v["click_to_end_ms"])
            if (phase == "compact") printf "  until compacted %.0f (blocks %d MB -> %d MB, resident %d MB -> %d MB)", median(v["until_compacted_ms"]), median(v["block_mb_before"]), median(v["block_mb_after"]), median(v["rss_mb_before"]), median(v["rss_mb_after"])
            printf "\n"
        }' "$log"
done
