#!/bin/sh
# Installs what is missing, builds, then runs the sequence-workspace benchmarks over generated
# files and prints each figure with its ratio to seqtk and seqkit on the same files.
#   bench/run.sh [DIR] [RUNS]
# DIR holds the generated files (default ${TMPDIR:-/tmp}/seqdock-bench, about 1.5 GB); they
# are deleted at the end unless KEEP=1. RUNS is the number of runs of each measurement (3).
set -eu
cd "$(dirname "$0")/.."
scripts/setup.sh
build=${SEQDOCK_BUILD_DIR:-build}
dir=${1:-${TMPDIR:-/tmp}/seqdock-bench}
runs=${2:-3}
keep=
[ "${KEEP:-0}" = 1 ] && keep=--keep
QT_QPA_PLATFORM=offscreen exec "$build/bench/seqdockbench" suite "$dir" "$runs" $keep
