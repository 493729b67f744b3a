#!/bin/sh
# Runs one fuzz target for a while over a copy of its seed corpus and
# reports the executions it made and what it found.
# Usage: run_fuzz.sh TARGET SEED_CORPUS SECONDS [WORK_CORPUS]
set -u
target=$1
seeds=$2
seconds=$3
name=$(basename "$target")
work=${4:-}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
[ -n "$work" ] || work="$scratch/corpus"
mkdir -p "$work"
cp -n "$seeds"/* "$work"/ 2>/dev/null || true
log="$scratch/log"
export TMPDIR="$scratch"
"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$scratch/" -print_final_stats=1 "$work" >"$log" 2>&1
status=$?
executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
if [ "$status" -ne 0 ]; then
    echo "$name: FINDING after ${executions:-?} executions"
    tail -n 40 "$log"
    for artifact in "$scratch"/crash-* "$scratch"/leak-* "$scratch"/timeout-* "$scratch"/oom-*; do
        [ -e "$artifact" ] && { echo "input:"; od -c "$artifact" | head -20; }
    done
    exit 1
fi
echo "$name: ${executions:-?} executions in ${seconds}s, no findings"
