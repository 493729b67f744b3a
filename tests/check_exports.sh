#!/bin/sh
# The library exports exactly its nine C names and its private entry.
set -eu
library=$1
expected='BUF
CLEAN
FINDNODELIST
GETNUMBER
NOISYMODE
REMOVEEXT
STRISNUMERIC
STRTOUPPER
VALIDADDRESS
kelvra_private'
actual=$(nm -D --defined-only "$library" | awk '{print $NF}' | sed 's/@.*//' | sort)
if [ "$actual" != "$expected" ]; then
    printf 'exported names differ:\n%s\n' "$actual" >&2
    exit 1
fi
soname=$(readelf -d "$library" | sed -n 's/.*(SONAME).*\[\(.*\)\].*/\1/p')
case $soname in
libkelvra.so.*) ;;
*) echo "unexpected SONAME: $soname" >&2; exit 1 ;;
esac
echo "libkelvra exports its nine names and its private entry, SONAME $soname"
