#!/bin/sh
# Batch search: 200 queries against a generated 20,000-sequence protein database, through the
# batch dialog (offscreen, the real "BatchBlast" command and bin/blastall) and as the same 200
# searches run one by one with BLAST+'s blastp, and one by one through bin/blastall without a
# window. The three take turns each round; the ratios are taken round by round.
#   bench/batch_bench.sh BUILD_DIR [ROUNDS [WORK_DIR]]
# WORK_DIR holds the database (about 17 MB) and the reports; a temporary folder, deleted at
# the end, when not given.
set -eu
build=${1:?usage: batch_bench.sh BUILD_DIR [ROUNDS [WORK_DIR]]}
rounds=${2:-5}
bench=$build/bench/batchbench
[ -x "$bench" ] || { echo "build first: cmake --build $build --target batchbench" >&2; exit 1; }
work=${3:-}
. "$(dirname "$0")/workfolder.sh"
"$bench" setup "$work" 20000 200
log=$work/rounds.log
: > "$log"
i=1
while [ "$i" -le "$rounds" ]; do
    for mode in dialog direct blastall; do
        "$bench" "$mode" "$work" 2>/dev/null | sed "s/^/round=$i /" | tee -a "$log"
    done
    i=$((i + 1))
done
awk "$(cat "$(dirname "$0")/figures.awk")"'
{ r = field("round"); m = field("mode"); ms[m, r] = field("batch_ms"); rounds[r] = 1
  if (m == "dialog") { gap[++g] = field("longest_gap_ms"); tick[g] = field("ticks") / field("expected_ticks")
                       paints[g] = field("note_paints"); notes[g] = field("notes")
                       start[g] = field("longest_start_ms") } }
END {
    n = 0
    for (r in rounds) { n++; d[n] = ms["dialog", r]; b[n] = ms["direct", r]; l[n] = ms["blastall", r]
                        rd[n] = ms["dialog", r] / ms["direct", r]; rl[n] = ms["blastall", r] / ms["direct", r]
                        rw[n] = ms["dialog", r] / ms["blastall", r] }
    printf "rounds: %d, 200 queries each\n", n
    printf "median batch seconds: dialog %.2f  direct blastp %.2f  bin/blastall alone %.2f\n", median(d, n) / 1000, median(b, n) / 1000, median(l, n) / 1000
    printf "median ratio dialog/direct: %.3f   (bin/blastall alone/direct: %.3f, dialog/bin/blastall alone: %.3f)\n", median(rd, n), median(rl, n), median(rw, n)
    mx = 0; for (i = 1; i <= g; i++) if (gap[i] > mx) mx = gap[i]
    ws = 0; for (i = 1; i <= g; i++) if (start[i] > ws) ws = start[i]
    printf "dialog responsiveness: longest gap between 10 ms timer ticks %.1f ms (worst run; median run %.1f ms), ticks %.3f of expected (median), note changes %d, note repaints %d (median)\n", mx, median(gap, g), median(tick, g), median(notes, g), median(paints, g)
    printf "longest stretch without events, from the note of a query to its tool running (query file written, tool started): %.1f ms (worst run)\n", ws
}' "$log"
