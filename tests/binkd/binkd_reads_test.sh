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

# reads FILE: binkd -d on a minimal configuration that includes FILE, with
# a domain line for each network as the file's own comments give it; binkd
# must complain of nothing and read each node written with its hosts.
reads() {
    {
        sed -n "s|^# domain \([^ ]*\) <outbound> \([0-9]*\)\$|domain \1 $work/outbound \2|p" "$1"
        cat <<CONFIG
address 2:5020/9999@fidonet
sysname "kelvra test"
sysop "Test Sysop"
location "Nowhere"
nodeinfo 115200,TCP,BINKP
iport 24554
oport 24554
inbound $work/inbound
include $1
CONFIG
    } >"$work/binkd.cfg"
    "$binkd" -d "$work/binkd.cfg" >"$work/dump" 2>"$work/complaints"
    status=$?
    [ "$status" -eq 0 ] || fail "$1: binkd -d ended with status $status"
    [ -s "$work/complaints" ] && fail "$1: binkd complained: $(cat "$work/complaints")"
    # Each node binkd read, and each written, as "address hosts".
    awk '/^node *$/ { nodes = 1; next }
         nodes && /^    / { print $1, $2; next }
         nodes { exit }' "$work/dump" | sort >"$work/read"
    awk '/^node / { print substr($2, 1, 20), $3 }' "$1" | sort >"$work/written"
    if ! cmp -s "$work/read" "$work/written"; then
        fail "$1: binkd read other nodes than those written:"
        diff "$work/written" "$work/read"
    fi
}

reads "$work/nodelist.inc"
written=$(grep -c '^node ' "$work/nodelist.inc")
[ "$written" -eq 15 ] || fail "$written node lines written, not 15"

# Lists written to break the file: a flag cut by the line's 255
# characters, numbers past the 32-bit range, hosts that name this machine,
# domains that binkd refuses (a first character other than a letter) and
# those it takes at their edges (32 characters, "_", "-" and digits after
# the first), net and node 0, a network without "*".
mkdir "$work/hostile"
cut=$(awk 'BEGIN { line = ",1,Cut,"; while (length(line) < 206) line = line "x"
                   printf "%s,S1,7-495-555-0001,9600,IBN:own.example.org,IBN:fido.example.org\n", line }')
{
    echo ';A FidoNet Nodelist for Friday, December 18, 2026 -- Day number 352'
    echo 'Zone,2,Europe,Brussels,Zone_Two,32-2-555-0002,9600,CM'
    echo 'Host,5020,Moscow_Net,Moscow,Host_Sysop,7-495-555-5020,9600,CM'
    echo "$cut"
    echo ',2,Loopback,Moscow,S2,7-495-555-0002,9600,IBN:127.0.0.1:25,IBN:[::1]:22,IBN:0.0.0.0,IBN:::'
    echo ',3,Phone,Moscow,S3,000-127-0-0-1,9600,IBN,INA:224.0.0.1'
    echo ',4294967297,A1,Moscow,S4,7-495-555-0004,9600,IBN:a1.example.org'
    echo ',2147483648,A2,Moscow,S5,7-495-555-0005,9600,IBN:a2.example.org'
    echo ',2147483647,A3,Moscow,S6,7-495-555-0006,9600,IBN:a3.example.org'
    echo 'Host,0,Net_Zero,Moscow,H0,7-495-555-0000,9600,IBN:zero.example.org'
    echo ',0,Node_Zero,Moscow,S0,7-495-555-0007,9600,IBN:node0.example.org' # 2:0/0 again
    echo 'Zone,0,Zone_Zero,Nowhere,Z0,7-495-555-0008,9600,IBN:zone0.example.org'
} >"$work/hostile/NODELIST.352"
network() { # STEM: a list of one system in zone 21 under STEM.233
    {
        echo ';A Other Nodelist for Friday, August 21, 2026 -- Day number 233'
        echo "Zone,21,Other,Here,Z,-Unpublished-,300,IBN:$2.example.org"
        echo 'Host,1,Net,Here,H,-Unpublished-,300,IBN'
    } >"$work/hostile/$1.233"
}
for stem in 1net _x -x 9z 123; do network "$stem" refused; done
for stem in a_b-9 x- a1234567890123456789012345678901; do network "$stem" taken; done
(cd "$work/hostile" && "$program" -q -o "$work/hostile.inc") 2>"$work/said"
status=$?
[ "$status" -eq 0 ] || fail "kelvra-binkd over hostile lists ended with status $status: $(cat "$work/said")"
for said in "2:5020/1@fidonet: its last flag (IBN) is cut" "2:5020/4294967297@fidonet: no address" \
    "2:5020/2@fidonet: ::1 names no remote system" '1net.233: its domain "1net" is none'; do
    grep -qF "$said" "$work/said" || fail "kelvra-binkd did not say \"$said\": $(cat "$work/said")"
done
grep -E 'fido\.examp|127\.0\.0\.1|::1|0\.0\.0\.0|224\.|a1\.|a2\.|refused' "$work/hostile.inc" &&
    fail "a host that the lists do not name whole, or that names no remote system, was written"
grep -qF "node 2:5020/2147483647@fidonet a3.example.org" "$work/hostile.inc" ||
    fail "2:5020/2147483647 was not written"
reads "$work/hostile.inc"
hostile=$(grep -c '^node ' "$work/hostile.inc")
[ "$hostile" -eq 9 ] || fail "$hostile node lines written from the hostile lists, not 9"

if [ "$failures" -ne 0 ]; then
    echo "$failures binkd check(s) failed"
    exit 1
fi
echo "binkd read the $written and $hostile node lines as they were written"
