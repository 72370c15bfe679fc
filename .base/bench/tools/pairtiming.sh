# Sourced by the overhead scripts: time_pairs NAME RUNS OURS DIRECT runs the two commands
# (unquoted words) in turns in the current folder and prints the median of each and the ratio.
time_pairs() {
    name=$1 runs=$2 ours=$3 direct=$4
    now() { date +%s%N; }
    : > ours.ns
    : > direct.ns
    i=0
    while [ "$i" -lt "$runs" ]; do
        t0=$(now); $ours >/dev/null; t1=$(now); $direct >/dev/null; t2=$(now)
        echo $((t1 - t0)) >> ours.ns
        echo $((t2 - t1)) >> direct.ns
        i=$((i + 1))
    done
    median() { sort -n "$1" | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
    o=$(median ours.ns)
    d=$(median direct.ns)
    awk -v o="$o" -v d="$d" -v n="$name" 'BEGIN {
        printf "median ms: %s %.2f  direct %.2f\n", n, o / 1e6, d / 1e6
        printf "ratio %s/direct: %.3f\n", n, o / d
    }'
}
