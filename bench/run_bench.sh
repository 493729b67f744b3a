#!/bin/sh
# CPU time, wall-clock time and peak memory of lumo, pinta, kelvra-update
# and kelvra-binkd on generated nodelists of about 1, 10 and 100 MB, beside
# wc -l, grep, zcat and cp on the same files in the same run, and of
# kelvra-history over ten years of weekly lists, then the goals as ratios.
# The new run goes to the top of RESULTS_FILE; the run before it is kept
# below, older ones are dropped.
# Usage: run_bench.sh BUILD_DIR RESULTS_FILE
set -eu
build=$1
results=$2
runs=${BENCH_RUNS:-11}
bin="$build/bin"
work="$build/bench-data"
mkdir -p "$work"
# Scratch files of the runs stay in the build tree; grep as the goals say.
export MEASURE_OUTPUT="$work/measure-output" TMPDIR="$work" LC_ALL=C

table=$(mktemp)
goals=$(mktemp)
trap 'rm -f "$table" "$goals"' EXIT
{
    echo "| file | run | CPU s | wall s | x wc -l | x grep | peak KiB |"
    echo "|---|---|---|---|---|---|---|"
} >"$table"
{
    echo "| goal | measured | at most | holds |"
    echo "|---|---|---|---|"
} >"$goals"

# row LABEL CPU WALL PEAK: a row of the table, with the ratios to the
# references of the file when it has them.
row() {
    awk -v f="$file_label" -v n="$1" -v c="$2" -v w="$3" -v p="$4" -v r="$wc_cpu" \
        -v g="$grep_cpu" 'BEGIN {
            printf "| %s | %s | %.4f | %.4f | ", f, n, c, w
            if (r > 0) printf "%.2f | %.2f ", c / r, c / g; else printf "| "
            printf "| %d |\n", p }' >>"$table"
}

# run LABEL COMMAND...: measures the command, adds its row; sets cpu and peak.
run() {
    label=$1
    shift
    set -- $("$bin/measure" "$runs" "$@")
    cpu=$1
    peak=$3
    row "$label" "$@"
}

# goal TEXT MEASURED BOUND: the ratio MEASURED against its bound.
goal() {
    awk -v t="$1" -v m="$2" -v b="$3" \
        'BEGIN { printf "| %s | %.2f | %.2f | %s |\n", t, m, b, m <= b ? "yes" : "NO" }' >>"$goals"
}

over() {
    awk -v a="$1" -v b="$2" 'BEGIN { printf "%.4f", a / b }'
}

for megabytes in 1 10 100; do
    mkdir -p "$work/$megabytes"
    base="$work/$megabytes/nodelist"
    list="$base.352"
    set -- $("$bin/generate_nodelist" $((megabytes * 1000000)) "$list")
    net=$1
    node=$2
    large=$3
    file_label="$megabytes MB"
    wc_run=$("$bin/measure" "$runs" wc -l "$list")
    grep_run=$("$bin/measure" "$runs" grep -c '^Host' "$list")
    wc_cpu=${wc_run%% *}
    grep_cpu=${grep_run%% *}
    row "wc -l" $wc_run
    row "grep -c '^Host'" $grep_run
    run "lumo -q $net (raw)" "$bin/lumo" -q -i "$base" "$net"
    run "lumo -q -f $net" "$bin/lumo" -q -f -i "$base" "$net"
    run "pinta -q $net/$node" "$bin/pinta" -q -i "$base" "$net/$node"
    run "lumo -q 32767:1 (full scan)" "$bin/lumo" -q -i "$base" 32767:1
    scan_cpu=$cpu
    for search in "wanda quill:wanda_quill:1 in 5000" "pat rowan:pat_rowan:1 in 100" \
        "citrus:citrus:1 in 12"; do
        text=${search%%:*}
        rest=${search#*:}
        grep_text=${rest%%:*}
        share=${rest#*:}
        run "grep -i -c $grep_text" grep -i -c "$grep_text" "$list"
        search_grep=$cpu
        run "pinta -q -n '$text' ($share)" "$bin/pinta" -q -n "$text" -i "$base"
        [ "$megabytes" = 100 ] &&
            goal "pinta -n '$text' ($share) over grep -i -c, 100 MB" "$(over "$cpu" "$search_grep")" 1.0
        # What writing the lines found costs grep, beside counting them.
        if [ "$share" = "1 in 12" ]; then
            run "grep -i $grep_text (its lines written)" grep -i "$grep_text" "$list"
        fi
    done
    run "lumo -q $large (raw, 2000 nodes)" "$bin/lumo" -q -i "$base" "$large"
    raw_cpu=$cpu
    run "lumo -q -j $large" "$bin/lumo" -q -j -i "$base" "$large"
    case $megabytes in
    1) json_peak_small=$peak ;;
    100) json_peak_large=$peak ;;
    esac
    [ "$megabytes" = 10 ] || goal "lumo -j over raw, $megabytes MB" "$(over "$cpu" "$raw_cpu")" 2.0
    # The node lines of every binkp system beside every entry as JSON: the
    # same reading, less written for each.
    run "pinta -q -j -n '' (every entry)" "$bin/pinta" -q -j -n '' -i "$base"
    every_json_cpu=$cpu
    run "kelvra-binkd -q (every binkp system)" "$bin/kelvra-binkd" -q -i "$base"
    [ "$megabytes" = 100 ] &&
        goal "kelvra-binkd over pinta -j -n '', 100 MB" "$(over "$cpu" "$every_json_cpu")" 1.0
    if [ "$megabytes" = 100 ]; then
        goal "full scan over wc -l, 100 MB" "$(over "$scan_cpu" "$wc_cpu")" 1.2
        goal "full scan over grep -c '^Host', 100 MB" "$(over "$scan_cpu" "$grep_cpu")" 0.45
    fi
done
goal "lumo -j peak KiB from 1 MB to 100 MB, over 256 KiB" \
    "$(over $((json_peak_large - json_peak_small)) 256)" 1.0

# This week's 1 MB list beside the 52 weekly ZIP archives of the year before,
# against the same lookup beside no archive.
weeks="$work/weeks"
alone="$work/alone"
rm -rf "$weeks" "$alone"
mkdir -p "$weeks" "$alone"
"$bin/make_weekly_lists" "$work/1/nodelist.352" "$weeks"
cp "$weeks/nodelist.352" "$alone/"
set -- $("$bin/generate_nodelist" 1000000 /dev/null)
file_label="1 MB, 52 ZIPs"
wc_cpu=0
grep_cpu=0
run "pinta -q $1/$2, the plain list alone" "$bin/pinta" -q -i "$alone/nodelist" "$1/$2"
alone_cpu=$cpu
run "pinta -q $1/$2, 52 weekly ZIPs beside it" "$bin/pinta" -q -i "$weeks/nodelist" "$1/$2"
goal "lookup beside 52 weekly ZIPs over the plain list alone" "$(over "$cpu" "$alone_cpu")" 3.0

# A weekly nodediff of a few hundred changes applied to the 1 MB and the
# 100 MB list, against copying the list.
for megabytes in 1 100; do
    update="$work/update-$megabytes"
    rm -rf "$update"
    mkdir -p "$update"
    cp "$work/$megabytes/nodelist.352" "$update/"
    "$bin/generate_nodediff" "$update/nodelist.352" "$update/nodediff.359"
    file_label="$megabytes MB update"
    wc_cpu=0
    run "cp of the list" \
        sh -c "rm -f '$update/copy.352' && cp '$update/nodelist.352' '$update/copy.352'"
    cp_cpu=$cpu
    run "kelvra-update -q" \
        sh -c "rm -f '$update/nodelist.359' && '$bin/kelvra-update' -q -i '$update/nodelist'"
    case $megabytes in
    1) update_peak_small=$peak ;;
    100) goal "kelvra-update over cp, 100 MB" "$(over "$cpu" "$cp_cpu")" 2.0 ;;
    esac
done
update_peak_large=$peak
goal "kelvra-update peak KiB from 1 MB to 100 MB, over 256 KiB" \
    "$(over $((peak - update_peak_small)) 256)" 1.0

# The same 100 MB list with every entry changed in one nodediff: the changes
# are counted as they are found, so the memory grows by a constant at most
# (the two address tables of a second walk, 4 MiB, made once a nodediff
# has more changes than may wait at once).
every="$work/update-every"
rm -rf "$every"
mkdir -p "$every"
cp "$work/100/nodelist.352" "$every/"
"$bin/generate_nodediff" "$every/nodelist.352" "$every/nodediff.359" every
file_label="100 MB update, every entry changed"
run "kelvra-update -q" \
    sh -c "rm -f '$every/nodelist.359' && '$bin/kelvra-update' -q -i '$every/nodelist'"
goal "kelvra-update peak KiB, every entry changed over a few hundred, 100 MB, over 8192 KiB" \
    "$(over $((peak - update_peak_large)) 8192)" 1.0

# A packed 100 MB list, read as it stands in a gzip file, beside zcat | wc -l.
packed="$work/packed"
mkdir -p "$packed"
gzip -c "$work/100/nodelist.352" >"$packed/nodelist.gz"
file_label="100 MB gzip"
wc_cpu=0
run "zcat \\\\| wc -l" sh -c "zcat '$packed/nodelist.gz' | wc -l"
zcat_cpu=$cpu
run "lumo -q 32767:1 (full scan)" "$bin/lumo" -q -i "$packed/nodelist" 32767:1
goal "packed full scan over zcat \\\\| wc -l, 100 MB" "$(over "$cpu" "$zcat_cpu")" 1.2

# Ten years of weekly lists of 30,000 entries, about 1.5 % of them changed
# each week, as ZIP archives filed by year: kelvra-history add of the whole
# archive beside pinta -j -n '' over each of the same lists (each alone in
# a directory of its own), the store's size beside one list's bytes and
# those of the lines changed, a node's history beside pinta's lookup in the
# newest list, and the newest week's changes beside kelvra-update -n -v
# making that week. Taking the archive is measured once after a warm-up
# (BENCH_HISTORY_RUNS=N for more).
archive="$work/archive"
each="$work/archive-each"
update="$work/archive-update"
store="$work/history.sqlite"
rm -rf "$archive" "$each" "$update"
mkdir -p "$each"
"$bin/generate_nodelist" 3150000 "$work/archive-base.txt" >/dev/null
set -- $("$bin/make_weekly_lists" --archive "$work/archive-base.txt" "$archive" 520 15)
first_bytes=$1
changed_bytes=$2
history_node=$3
mv "$archive/update" "$update"
# The archive's names sort as its weeks come, year by year.
week=0
for list in $(cd "$archive" && find "$(pwd)" -type f | sort); do
    week=$((week + 1))
    mkdir "$each/$week"
    ln -s "$list" "$each/$week/"
done
file_label="520 weekly lists"
wc_cpu=0
grep_cpu=0
every_runs=$runs
runs=${BENCH_HISTORY_RUNS:-1}
run "pinta -q -j -n '' over each list" \
    sh -c "for list in '$each'/*; do '$bin/pinta' -q -j -n '' -i \"\$list/\" || exit 1; done"
each_cpu=$cpu
run "kelvra-history add -q (every list)" \
    sh -c "rm -f '$store' && exec '$bin/kelvra-history' add -q -d '$store' '$archive'"
runs=$every_runs
goal "kelvra-history add over pinta -j -n '' over each list, 520 lists" "$(over "$cpu" "$each_cpu")" 3.0
goal "kelvra-history add peak KiB over 64 MiB" "$(over "$peak" 65536)" 1.0
store_bytes=$(wc -c <"$store")
goal "kelvra-history store over one list and the lines changed" \
    "$(over "$store_bytes" $((first_bytes + changed_bytes)))" 3.0
run "pinta -q $history_node, the newest list" "$bin/pinta" -q -i "$each/$week/" "$history_node"
lookup_cpu=$cpu
run "kelvra-history node $history_node" "$bin/kelvra-history" node -d "$store" "$history_node"
goal "kelvra-history node over pinta in the newest list" "$(over "$cpu" "$lookup_cpu")" 3.0
run "kelvra-update -q -n -v (the newest week)" "$bin/kelvra-update" -q -n -v -i "$update/nodelist"
made_cpu=$cpu
run "kelvra-history changes (the newest week)" "$bin/kelvra-history" changes -d "$store"
goal "kelvra-history changes over kelvra-update -n -v, the newest week" \
    "$(over "$cpu" "$made_cpu")" 3.0

# Start-up: the usage alone, against grep -c on an empty file.
example="$(cd "$(dirname "$0")/.." && pwd)/examples/nodelist"
empty="$work/empty"
: >"$empty"
file_label="example"
wc_cpu=0
run "grep -c x (an empty file)" grep -c x "$empty"
empty_cpu=$cpu
run "lumo -h" "$bin/lumo" -h
goal "lumo -h over grep -c on an empty file" "$(over "$cpu" "$empty_cpu")" 1.0
run "pinta -h" "$bin/pinta" -h
goal "pinta -h over grep -c on an empty file" "$(over "$cpu" "$empty_cpu")" 1.0
run "lumo -q 2:240" "$bin/lumo" -q -i "$example" 2:240
run "pinta -q 2:240/5" "$bin/pinta" -q -i "$example" 2:240/5

previous=""
[ -f "$results" ] && previous=$(awk '/^Benchmark run of/ { n++ } n == 1' "$results")
{
    echo "Benchmark run of $(date -u '+%Y-%m-%d %H:%M UTC') on $(uname -m), $(nproc) cores,"
    echo "$(sed -n 's/^model name[^:]*: //p' /proc/cpuinfo | head -n 1);"
    echo "median of $runs runs after one warm-up, files in the page cache; the ratios"
    echo "are of CPU time (user and system), measured in this run."
    echo
    cat "$goals"
    echo
    cat "$table"
    if [ -n "$previous" ]; then
        echo
        echo "$previous"
    fi
} >"$results.new"
mv "$results.new" "$results"
awk '/^Benchmark run of/ { n++ } n == 1' "$results"
