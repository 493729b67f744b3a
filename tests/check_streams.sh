#!/bin/sh
# Nothing is written to standard output or standard error around the
# terminal writer: every line on standard error goes through errorStream()
# (a failure through reportLine), every result through resultStream() or an
# -o file's stream. So no source of a room names stdout or stderr outside a
# string, calls printf, puts, putchar or perror, or writes to descriptor 1
# or 2, but the terminal writer itself and the library's load message
# (written before a program has any stream).
# Usage: check_streams.sh SOURCE_DIR
set -u
source=$(cd "$1" && pwd)
rooms="textscan platform lib program display nodelist output lumo pinta kelvra-update
       kelvra-binkd kelvra-history"
allowed="platform/terminal_output.cpp platform/module_name.cpp"
found=$(for room in $rooms; do
    [ -d "$source/$room" ] || continue
    find "$source/$room" -name '*.cpp' -o -name '*.h'
done | while read -r file; do
    relative=${file#"$source"/}
    case " $allowed " in *" $relative "*) continue ;; esac
    # Strings and comments aside, what the code itself names.
    sed -e 's/"\([^"\\]\|\\.\)*"//g' -e "s/'\\\\\\?.'//g" -e 's://.*$::' "$file" |
        grep -nE '(^|[^A-Za-z0-9_])(stdout|stderr|std::cout|std::cerr|std::clog)([^A-Za-z0-9_]|$)|(^|[^A-Za-z0-9_.>:])(std::)?(printf|vprintf|puts|putchar|perror)[[:space:]]*\(|(^|[^A-Za-z0-9_])(write|writeAll)[[:space:]]*\([[:space:]]*(STDOUT_FILENO|STDERR_FILENO|1|2)[[:space:]]*,' |
        sed "s|^|$relative:|"
done)
if [ -n "$found" ]; then
    echo "FAIL: written around the terminal writer:"
    echo "$found"
    exit 1
fi
echo "every write goes through the terminal writer or the result stream"
