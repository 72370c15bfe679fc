# Sourced by the batch benchmarks with work set to WORK_DIR or empty: makes that folder if
# missing, or uses a temporary folder deleted when the script ends.
if [ -n "$work" ]; then
    mkdir -p "$work"
else
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
fi
