#!/bin/sh
# The programs need the C library and kelvra alone: libarchive and terminfo
# are loaded when needed, and nothing pulls in the C++ or GCC run-time
# libraries (a popcount, a guarded static or an exception would); the
# history store's SQLite is kelvra-history's own. Skipped for a sanitizer
# build, whose run-time libraries are its own.
# Usage: check_program_needs.sh PROGRAM...
set -u
failures=0
for program in "$@"; do
    needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
    case "$needed" in
    *libasan* | *libubsan*) exit 77 ;;
    esac
    for library in $needed; do
        case "$(basename "$program"):$library" in
        *:libc.so.6 | *:libkelvra.so.0 | kelvra-history:libsqlite3.so.0) ;;
        *)
            echo "FAIL: $(basename "$program") needs $library"
            failures=$((failures + 1))
            ;;
        esac
    done
done
[ "$failures" -eq 0 ] && echo "the programs need libc and kelvra alone (kelvra-history SQLite too)"
[ "$failures" -eq 0 ]
