#!/bin/sh
# Whole-process time and peak memory of lumo and pinta on generated nodelists
# of about 1, 10 and 100 MB, beside wc -l and grep -c '^Host' on the same
# files. Usage: run_bench.sh BUILD_DIR RESULTS_FILE
set -eu
build=$1
results=$2
runs=${BENCH_RUNS:-7}
bin="$build/bin"
work="$build/bench-data"
mkdir -p "$work"
# Scratch files of the runs stay in the build tree.
export MEASURE_OUTPUT="$work/measure-output" TMPDIR="$work"

measure() {
    "$bin/measure" "$runs" "$@"
}

table=$(mktemp)
trap 'rm -f "$table"' EXIT
{
    echo "| file | run | median s | x wc -l | x grep | peak KiB |"
    echo "|---|---|---|---|---|---|"
} >"$table"

for megabytes in 1 10 100; do
    mkdir -p "$work/$megabytes"
    base="$work/$megabytes/nodelist"
    file="$base.352"
    last=$("$bin/generate_nodelist" $((megabytes * 1000000)) "$file")
    net=${last% *}
    node=${last#* }
    set -- $(measure wc -l "$file"); wcTime=$1; wcPeak=$2
    set -- $(measure grep -c '^Host' "$file"); grepTime=$1; grepPeak=$2
    row() {
        # name, time, peak
        awk -v f="$megabytes MB" -v n="$1" -v t="$2" -v p="$3" -v w="$wcTime" -v g="$grepTime" \
            'BEGIN { printf "| %s | %s | %.4f | %.2f | %.2f | %d |\n", f, n, t, t / w, t / g, p }' \
            >>"$table"
    }
    row "wc -l" "$wcTime" "$wcPeak"
    row "grep -c '^Host'" "$grepTime" "$grepPeak"
    set -- $(measure "$bin/lumo" -q -i "$base" "$net"); row "lumo -q $net (raw)" "$1" "$2"
    set -- $(measure "$bin/lumo" -q -f -i "$base" "$net"); row "lumo -q -f $net" "$1" "$2"
    set -- $(measure "$bin/pinta" -q -i "$base" "$net/$node"); row "pinta -q $net/$node" "$1" "$2"
    set -- $(measure "$bin/lumo" -q -i "$base" 32767:1); row "lumo -q 32767:1 (full scan)" "$1" "$2"
done

example="$(cd "$(dirname "$0")/.." && pwd)/examples/nodelist.352"
set -- $(measure wc -l "$example"); wcTime=$1; wcPeak=$2
set -- $(measure grep -c '^Host' "$example"); grepTime=$1; grepPeak=$2
row() {
    awk -v n="$1" -v t="$2" -v p="$3" -v w="$wcTime" -v g="$grepTime" \
        'BEGIN { printf "| example | %s | %.4f | %.2f | %.2f | %d |\n", n, t, t / w, t / g, p }' \
        >>"$table"
}
row "wc -l" "$wcTime" "$wcPeak"
row "grep -c '^Host'" "$grepTime" "$grepPeak"
set -- $(measure "$bin/lumo" -q -i "${example%.*}" 2:240); row "lumo -q 2:240" "$1" "$2"
set -- $(measure "$bin/pinta" -q -i "${example%.*}" 2:240/5); row "pinta -q 2:240/5" "$1" "$2"

{
    echo "Benchmark run of $(date -u '+%Y-%m-%d %H:%M UTC') on $(uname -m), $(nproc) cores,"
    echo "$(sed -n 's/^model name[^:]*: //p' /proc/cpuinfo | head -n 1);"
    echo "median of $runs runs after one warm-up, files in the page cache."
    echo
    cat "$table"
} >"$results"
cat "$results"
