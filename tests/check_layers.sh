#!/bin/sh
# Dependencies point down only, room by room: textscan/ below platform/,
# platform/ below lib/, lib/ below program/, program/ below display/,
# display/ below nodelist/, nodelist/ below output/, output/ below the
# programs, which never reach into one another. No #include of a room names
# a header of a room above it or of another program.
# Usage: check_layers.sh SOURCE_DIR
set -u
source=$1
programs="lumo pinta kelvra-update kelvra-binkd kelvra-history"
failures=0
headers_of() {
    for dir in "$@"; do
        ls "$source/$dir" | grep '\.h$'
    done
}
# check ROOM OTHER...: ROOM includes no header of the OTHER rooms.
check() {
    folder=$1
    shift
    for header in $(headers_of "$@"); do
        found=$(grep -n "#include \"$header\"" "$source/$folder"/*.cpp "$source/$folder"/*.h 2>/dev/null)
        if [ -n "$found" ]; then
            echo "FAIL: $folder/ reaches for $header:"
            echo "$found"
            failures=$((failures + 1))
        fi
    done
}
set -- textscan platform lib program display nodelist output
while [ $# -gt 0 ]; do
    room=$1
    shift
    check "$room" "$@" $programs
done
for program in $programs; do
    check "$program" $(echo $programs | tr ' ' '\n' | grep -vx "$program")
done
[ "$failures" -eq 0 ] && echo "every include points down"
[ "$failures" -eq 0 ]
