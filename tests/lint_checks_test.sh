#!/bin/sh
# The checks of the rooms catch what they are for: on a copy of the rooms,
# clean, each check passes; with one violation planted at a time, the check
# for it fails.
# Usage: lint_checks_test.sh SOURCE_DIR
set -u
source=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
rooms="textscan platform lib program display nodelist output lumo pinta kelvra-update
       kelvra-binkd kelvra-history"
copy() {
    rm -rf "$work/tree"
    mkdir "$work/tree"
    for room in $rooms; do
        [ -d "$source/$room" ] && cp -R "$source/$room" "$work/tree/"
    done
}
# expect CHECK STATUS TITLE: CHECK over the copy ends with STATUS (0 or not).
expect() {
    "$source/tests/$1" "$work/tree" >"$work/said" 2>&1
    status=$?
    if { [ "$2" = 0 ] && [ "$status" -ne 0 ]; } || { [ "$2" != 0 ] && [ "$status" -eq 0 ]; }; then
        echo "FAIL: $1 on $3 ended with $status:"
        cat "$work/said"
        failures=$((failures + 1))
    fi
}
# plant CHECK FILE LINE TITLE: LINE added to FILE of a fresh copy, CHECK fails.
plant() {
    copy
    printf '%s\n' "$3" >>"$work/tree/$2"
    expect "$1" 1 "$4"
}

copy
expect check_layers.sh 0 "the rooms as they are"
expect check_streams.sh 0 "the rooms as they are"
plant check_layers.sh nodelist/net_lines.cpp '#include "../output/entry_json.h"' \
    "a path into a room above"
plant check_layers.sh nodelist/net_lines.cpp '#  include   "entry_json.h"' \
    "an include spaced out"
plant check_layers.sh textscan/text_scan.h '#include "kelvra_private.h"' \
    "the library's private header below it"
plant check_layers.sh lumo/run_list.cpp '#include "run_lookup.h"' "another program's header"
plant check_layers.sh platform/text_input.cpp '#include "no_such_header.h"' \
    "a header that is no room's"
plant check_streams.sh nodelist/net_lines.cpp 'void planted() { std::fputs("x", stderr); }' \
    "a line written to stderr"
plant check_streams.sh pinta/name_search.cpp 'void planted() { std::printf("x"); }' \
    "printf"
plant check_streams.sh kelvra-update/run_update.cpp 'void planted() { write(1, "x", 1); }' \
    "a write to descriptor 1"
if [ "$failures" -ne 0 ]; then
    echo "$failures lint check(s) missed what they are for"
    exit 1
fi
echo "the lint checks catch every planted violation"
