#!/bin/sh
# Dependencies point down only, room by room: textscan/ below platform/,
# platform/ below lib/ (lib/private/ with it), lib/ below program/, program/
# below display/, display/ below nodelist/, nodelist/ below output/, output/
# below the programs, which never reach into one another. Every quoted
# #include of a room is resolved as the compiler resolves it (beside the
# file first, then in each room's directory, however the line is spaced and
# whatever path it names), and the room of the file it finds must be the
# includer's own or one below it. An include that finds no file of a room,
# or more than one, fails too.
# Usage: check_layers.sh SOURCE_DIR
set -u
source=$(cd "$1" && pwd)
rooms="textscan platform lib program display nodelist output"
programs="lumo pinta kelvra-update kelvra-binkd kelvra-history"
failures=0

# rank ROOM: its place from the bottom; the programs share the top one.
rank() {
    i=0
    for room in $rooms; do
        [ "$room" = "$1" ] && { echo "$i"; return; }
        i=$((i + 1))
    done
    echo "$i"
}

# roomOf PATH: the room a file of the tree lies in.
roomOf() {
    relative=${1#"$source"/}
    echo "${relative%%/*}"
}

# resolve FILE INCLUDED: the file an include finds, or "" (a line on
# standard output per file found).
resolve() {
    beside=$(dirname "$1")/$2
    if [ -f "$beside" ]; then
        realpath -m "$beside"
        return
    fi
    for room in $rooms $programs lib/private; do
        [ -f "$source/$room/$2" ] && realpath -m "$source/$room/$2"
    done
}

for room in $rooms $programs; do
    [ -d "$source/$room" ] || continue
    for file in $(find "$source/$room" -name '*.cpp' -o -name '*.h'); do
        sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file" |
            while read -r included; do
                found=$(resolve "$file" "$included")
                count=$(printf '%s\n' "$found" | grep -c .)
                if [ "$count" -ne 1 ]; then
                    echo "FAIL: ${file#"$source"/} includes \"$included\", found $count times"
                    continue
                fi
                to=$(roomOf "$found")
                from=$(roomOf "$file")
                [ "$to" = "$from" ] && continue
                is_program=$(echo " $programs " | grep -c " $to ")
                if [ "$is_program" -eq 1 ] || [ "$(rank "$to")" -ge "$(rank "$from")" ]; then
                    echo "FAIL: ${file#"$source"/} reaches up into $to/ for \"$included\""
                fi
            done
    done
done >"${TMPDIR:-/tmp}/layers.$$"
if [ -s "${TMPDIR:-/tmp}/layers.$$" ]; then
    cat "${TMPDIR:-/tmp}/layers.$$"
    failures=$(wc -l <"${TMPDIR:-/tmp}/layers.$$")
fi
rm -f "${TMPDIR:-/tmp}/layers.$$"
[ "$failures" -eq 0 ] && echo "every include points down"
[ "$failures" -eq 0 ]
