#!/bin/sh
# binkd itself reads the node lines that kelvra-binkd writes: `binkd -d`
# parses a minimal configuration that includes the file, prints every node
# it read with its hosts, one a line ("    2:5020/1@fidonet     own.example.org -,-,- f - -",
# the address cut to 20 characters), and exits without calling anyone. It
# must complain of nothing, and each node and its hosts must be those
# written. Skipped (77) where binkd is not installed.
# Usage: binkd_reads_test.sh KELVRA_BINKD
set -u
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
binkd=$(command -v binkd 2>/dev/null)
[ -z "$binkd" ] && [ -x /usr/sbin/binkd ] && binkd=/usr/sbin/binkd
if [ -z "$binkd" ]; then
    echo "binkd is not installed (.ci/deps check installs it): not checked against binkd"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/lists" "$work/inbound" "$work/outbound"
failures=0
fail() {
    echo "FAIL: $1"
    failures=$((failures + 1))
}

# Every host form, two networks, a Zone and a Region line that are one
# system, and a node listed 13 times whose joined hosts make a line of
# 1024 characters, the longest binkd reads whole.
{
    echo ';A FidoNet Nodelist for Friday, December 18, 2026 -- Day number 352'
    echo 'Zone,2,Europe,Brussels,Zone_Two,32-2-555-0002,9600,CM'
    echo 'Host,5020,Moscow_Net,Moscow,Host_Sysop,7-495-555-5020,9600,CM,IBN:host.example.org'
    echo ',1,Own,Moscow,S1,7-495-555-0001,9600,IBN:own.example.org'
    echo ',2,Port,Moscow,S2,7-495-555-0002,9600,IBN:own.example.org:24555'
    echo ',3,Every_INA,Moscow,S3,7-495-555-0003,9600,IBN:24556,INA:a.example.org,IP:b.example.org:2000'
    echo ',4,IPv6,Moscow,S4,7-495-555-0004,9600,IBN:[2001:db8::1],IBN:[2001:db8::2]:24555,IBN:2001:db8::3'
    echo ',5,Final_Dot,Moscow,S5,7-495-555-0005,9600,IBN,INA:evg33.ru.'
    echo ',6,bbs.example.com,Moscow,S6,7-495-555-0006,9600,IBN,IBN:24555'
    echo ',7,Phone,Moscow,S7,000-69-55-228-237,9600,IBN'
    echo ',8,Nothing,Moscow,S8,000-0-0-0-0,9600,IBN,IBN:24557'
    echo 'Pvt,9,Private,Moscow,S9,-Unpublished-,300,IBN:pvt.example.org'
    echo ',10,Both,Moscow,S10,7-495-555-0010,9600,IBN:own.example.org,IBN:24555,INA:a.example.org'
    awk 'BEGIN {
        for (i = 0; i < 13; i++) {
            letter = substr("abcdefghijklm", i + 1, 1)
            length_ = i < 12 ? 80 : 1001 - 12 * 81
            host = ""
            while (length(host) + 12 < length_)
                host = host (length(host) % 51 == 50 ? "." : letter)
            printf ",11,Long,Moscow,S11,7-495-555-0011,9600,IBN:%s.example.org\n", host
        }
    }'
} >"$work/lists/NODELIST.352"
{
    echo ';A fsxNet Nodelist for Friday, August 21, 2026 -- Day number 233'
    echo 'Zone,21,fsxNet,Dunedin,ZC,-Unpublished-,300,ICM,MO,INA:net1.example.nz,IBN:24556'
    echo 'Region,21,fsxNet_RC,Dunedin,RC,-Unpublished-,300,ICM,MO,INA:net1.example.nz,IBN'
    echo 'Host,1,Net_One,Auckland,H1,-Unpublished-,300,IBN:[2001:db8::21]:24555'
    echo ',100,Hundred,Auckland,S100,-Unpublished-,300,IBN,INA:h.example.nz'
} >"$work/lists/FSXNET.233"

(cd "$work/lists" && "$program" -q -o "$work/nodelist.inc") 2>"$work/said" ||
    fail "kelvra-binkd failed: $(cat "$work/said")"
[ "$(cat "$work/said")" = "$work/nodelist.inc: 15 systems, written" ] ||
    fail "kelvra-binkd said: $(cat "$work/said")"
long=$(awk 'length($0) == 1024' "$work/nodelist.inc" | wc -l)
[ "$long" -eq 1 ] || fail "no node line of 1024 characters was written"

cat >"$work/binkd.cfg" <<CONFIG
domain fidonet $work/outbound 2
domain fsxnet $work/outbound 21
address 2:5020/9999@fidonet
sysname "kelvra test"
sysop "Test Sysop"
location "Nowhere"
nodeinfo 115200,TCP,BINKP
iport 24554
oport 24554
inbound $work/inbound
include $work/nodelist.inc
CONFIG

"$binkd" -d "$work/binkd.cfg" >"$work/dump" 2>"$work/complaints"
status=$?
[ "$status" -eq 0 ] || fail "binkd -d ended with status $status"
[ -s "$work/complaints" ] && fail "binkd complained: $(cat "$work/complaints")"

# Each node binkd read, and each written, as "address hosts".
awk '/^node *$/ { nodes = 1; next }
     nodes && /^    / { print $1, $2; next }
     nodes { exit }' "$work/dump" | sort >"$work/read"
awk '/^node / { print substr($2, 1, 20), $3 }' "$work/nodelist.inc" | sort >"$work/written"
written=$(wc -l <"$work/written")
[ "$written" -eq 15 ] || fail "$written node lines written, not 15"
if ! cmp -s "$work/read" "$work/written"; then
    fail "binkd read other nodes than those written:"
    diff "$work/written" "$work/read"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures binkd check(s) failed"
    exit 1
fi
echo "binkd read the $written node lines as they were written"
