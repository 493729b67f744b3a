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
    set -- $("$bin/generate_nodelist" $((megabytes * 1000000)) "$file")
    net=$1
    node=$2
    large=$3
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
    set -- $(measure grep -i -c 'wanda_quill' "$file"); row "grep -i -c wanda_quill" "$1" "$2"
    searchGrep=$1
    set -- $(measure "$bin/pinta" -q -n 'wanda quill' -i "$base")
    row "pinta -q -n 'wanda quill'" "$1" "$2"
    echo "| $megabytes MB | pinta -n over grep -i -c | $(awk -v a="$1" -v b="$searchGrep" 'BEGIN { printf "%.2f", a / b }') | | | |" >>"$table"
    set -- $(measure grep -i -c 'citrus' "$file"); citrusGrep=$1; row "grep -i -c citrus" "$1" "$2"
    set -- $(measure "$bin/pinta" -q -n citrus -i "$base")
    row "pinta -q -n citrus (1 in 12 matches)" "$1" "$2"
    echo "| $megabytes MB | pinta -n citrus over grep -i -c | $(awk -v a="$1" -v b="$citrusGrep" 'BEGIN { printf "%.2f", a / b }') | | | |" >>"$table"
    set -- $(measure "$bin/lumo" -q -i "$base" "$large"); rawTime=$1; row "lumo -q $large (raw, 2000 nodes)" "$1" "$2"
    set -- $(measure "$bin/lumo" -q -j -i "$base" "$large"); row "lumo -q -j $large" "$1" "$2"
    echo "| $megabytes MB | lumo -j over raw | $(awk -v a="$1" -v b="$rawTime" 'BEGIN { printf "%.2f", a / b }') | | | |" >>"$table"
done

# A packed 100 MB list, read as it stands in a gzip file, beside zcat | wc -l.
packed="$work/packed"
mkdir -p "$packed"
gzip -c "$work/100/nodelist.352" >"$packed/nodelist.gz"
set -- $(measure sh -c "zcat '$packed/nodelist.gz' | wc -l"); zcatTime=$1
awk -v t="$1" -v p="$2" 'BEGIN { printf "| 100 MB gzip | zcat \| wc -l | %.4f | | | %d |\n", t, p }' >>"$table"
set -- $(measure "$bin/lumo" -q -i "$packed/nodelist" 32767:1)
awk -v t="$1" -v p="$2" -v z="$zcatTime" \
    'BEGIN { printf "| 100 MB gzip | lumo -q 32767:1 (full scan) | %.4f | x zcat: %.2f | | %d |\n", t, t / z, p }' >>"$table"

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
