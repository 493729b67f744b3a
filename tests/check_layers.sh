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
found=$(cd "$source" && for room in $rooms $programs; do
    [ -d "$room" ] && find "$room" -name '*.cpp' -o -name '*.h'
done)
# Every file of the rooms, then, for each, its quoted includes: one awk
# reads them all, resolving each include against the files there are.
printf '%s\n' "$found" | (cd "$source" && awk -v rooms="$rooms" -v programs="$programs" '
function roomOf(path) { sub("/.*", "", path); return path }
function rankOf(room,    i) { return (room in rank) ? rank[room] : top }
# The path with its "." and ".." parts resolved, or "" when it leaves the tree.
function normal(path,    parts, count, out, n, i) {
    count = split(path, parts, "/")
    n = 0
    for (i = 1; i <= count; ++i) {
        if (parts[i] == "" || parts[i] == ".") continue
        if (parts[i] == "..") { if (n == 0) return ""; --n; continue }
        out[++n] = parts[i]
    }
    path = ""
    for (i = 1; i <= n; ++i) path = path (i > 1 ? "/" : "") out[i]
    return path
}
BEGIN {
    count = split(rooms, order, " ")
    for (i = 1; i <= count; ++i) rank[order[i]] = i
    top = count + 1
    split(programs, listed, " ")
    for (i in listed) isProgram[listed[i]] = 1
    searched = rooms " " programs " lib/private"
    searchCount = split(searched, search, " ")
}
{ exists[$0] = 1; files[++fileCount] = $0 }
END {
    failures = 0
    for (f = 1; f <= fileCount; ++f) {
        file = files[f]
        directory = file; sub("/[^/]*$", "", directory)
        from = roomOf(file)
        while ((getline line < file) > 0) {
            if (line !~ /^[ \t]*#[ \t]*include[ \t]*"/) continue
            included = line
            sub(/^[ \t]*#[ \t]*include[ \t]*"/, "", included)
            sub(/".*/, "", included)
            beside = normal(directory "/" included)
            matches = 0
            if (beside != "" && (beside in exists)) { target = beside; matches = 1 }
            else for (s = 1; s <= searchCount; ++s) {
                candidate = normal(search[s] "/" included)
                if (candidate != "" && (candidate in exists)) { target = candidate; ++matches }
            }
            if (matches != 1) {
                printf "FAIL: %s includes \"%s\", found %d times\n", file, included, matches
                ++failures
                continue
            }
            to = roomOf(target)
            if (to == from) continue
            if ((to in isProgram) || rankOf(to) >= rankOf(from)) {
                printf "FAIL: %s reaches up into %s/ for \"%s\"\n", file, to, included
                ++failures
            }
        }
        close(file)
    }
    if (failures == 0) print "every include points down"
    exit failures > 0
}')
