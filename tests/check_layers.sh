#!/bin/sh
# Dependencies point down only: textscan/ below platform/, platform/ below
# lib/, lib/ below common/, common/ below lumo/, pinta/ and kelvra-update/.
# No #include of a folder names a header of a folder above it.
# Usage: check_layers.sh SOURCE_DIR
set -u
source=$1
failures=0
headers_of() {
    for dir in "$@"; do
        ls "$source/$dir" | grep '\.h$'
    done
}
check() {
    folder=$1
    shift
    for header in $(headers_of "$@"); do
        found=$(grep -n "#include \"$header\"" "$source/$folder"/*.cpp "$source/$folder"/*.h 2>/dev/null)
        if [ -n "$found" ]; then
            echo "FAIL: $folder/ reaches up for $header:"
            echo "$found"
            failures=$((failures + 1))
        fi
    done
}
check textscan platform lib common lumo pinta kelvra-update
check platform lib common lumo pinta kelvra-update
check lib common lumo pinta kelvra-update
check common lumo pinta kelvra-update
[ "$failures" -eq 0 ] && echo "every include points down"
[ "$failures" -eq 0 ]
