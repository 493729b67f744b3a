#!/bin/bash
# What a person sees: the programs run in a real terminal (tmux), their
# status line written in place and their boxes drawn with box glyphs under a
# UTF-8 locale.
set -u
lumo=$1
pinta=$2
update=$3
if ! command -v tmux >/dev/null 2>&1; then
    echo "SKIP: tmux is not installed, so the terminal test cannot run"
    exit 77
fi

work=$(mktemp -d)
socket="kelvra-test-$$"
screens=0
cleanup() {
    for number in $(seq "$screens"); do
        tmux -L "$socket-$number" kill-server >/dev/null 2>&1
    done
    rm -rf "$work"
}
trap cleanup EXIT

# Zones 1 and 3 and nets 100 and 250 are passed before 2:270 is found, so
# their numbers are shown and overwritten in place.
printf '%s\r\n' \
    ';A Terminal test nodelist' \
    'Zone,1,One,Here,Sysop,1-555-0001,9600' \
    'Host,100,Net,Here,Sysop,1-555-0100,9600' \
    'Zone,3,Three,There,Sysop,3-555-0003,9600' \
    'Host,250,Net,There,Sysop,3-555-0250,9600' \
    'Zone,2,Two,Far,Sysop,2-555-0002,9600' \
    'Host,250,Net,Far,Sysop,2-555-0250,9600' \
    'Host,270,Net_270,Far,Host_Sysop,49-555-0270,9600,CM' \
    ',17,Seventeen_BBS,Far,Node_Sysop,49-555-0217,9600,CM,XA' \
    ';' >"$work/nodelist.123"
printf '49 Germany\n' >"$work/country.lst"

failures=0
fail() {
    echo "FAIL: $1"
    failures=$((failures + 1))
}

# Runs a command in a fresh terminal (100x40, or the size given as $2 and
# $3) and prints the screen, its scrollback included, when it ends. Each
# screen has a tmux server of its own, so that none meets one still ending.
screen_of() {
    screens=$((screens + 1))
    server="$socket-$screens"
    rm -f "$work/done"
    for _ in 1 2 3 4 5; do
        tmux -L "$server" -f /dev/null new-session -d -x "${2:-100}" -y "${3:-40}" \
            "cd '$work' && LANG=C.UTF-8 LC_ALL= TERM=xterm $1; touch '$work/done'; sleep 60" \
            2>>"$work/tmux-errors" && break
        echo "tmux new-session failed, trying again" >>"$work/tmux-errors"
        sleep 0.5
    done
    for _ in $(seq 300); do
        [ -e "$work/done" ] && break
        sleep 0.1
    done
    tmux -L "$server" capture-pane -p -S -200
    tmux -L "$server" kill-server >/dev/null 2>&1
}

expect_line() {
    if ! printf '%s\n' "$2" | grep -qxF -- "$3"; then
        fail "$1: no line \"$3\" on the screen"
        printf '%s\n' "$2"
    fi
}

screen=$(screen_of "'$lumo' 2:270")
expect_line "lumo status line" "$screen" \
    " >>> NODELIST.123 <<<  Hunting for Zone 2: Fnd!  Hunting for Host 270: Fnd!"
expect_line "lumo banner top" "$screen" \
    " ┌───────────────────────────────────────────────────────────────────────────┐"
expect_line "lumo banner row" "$screen" \
    " │ lumo/2 0.91        Quorvane                                               │"
expect_line "lumo listing" "$screen" ",17,Seventeen_BBS,Far,Node_Sysop,49-555-0217,9600,CM,XA"

screen=$(screen_of "'$lumo' -q -f 2:270")
expect_line "lumo table top" "$screen" \
    "┌─────────────────────────────────────────────────────────────────────────────┐"
expect_line "lumo table row" "$screen" \
    "│  17│Seventeen BBS        │Far    │Node Sysop           │    49-555-0217│9600│"
expect_line "lumo table footer" "$screen" \
    "│                               2 Systems Found                               │"

screen=$(screen_of "'$pinta' -c 2:270/17")
expect_line "pinta status line" "$screen" \
    " >>> NODELIST.123 <<<  Hunting for Zone 2: Fnd!  Hunting for Host 270: Fnd!"
expect_line "pinta banner row" "$screen" \
    " │ pinta/2 0.91       Quorvane                                               │"
expect_line "pinta report" "$screen" "      Address: 2:270/17"
expect_line "pinta country" "$screen" "      Country: Germany"
expect_line "pinta flags" "$screen" "        Flags: CM,XA"

# Many nets are passed before the one hunted, so that many numbers are
# written in place.
{
    printf '%s\r\n' ';A Terminal test nodelist' 'Zone,2,Two,Far,Sysop,2-555-0002,9600'
    for net in $(seq 1000 1400); do
        printf 'Host,%s,Net,Far,Sysop,2-555-0000,9600\r\n,1,Node,Far,Sysop,2-555-0001,9600\r\n' "$net"
    done
    printf '%s\r\n' 'Host,2480,Big_Net,Far,Sysop,2-555-2480,9600'
    for node in $(seq 1 387); do
        printf ',%s,Node,Far,Sysop,2-555-0001,9600\r\n' "$node"
    done
} >"$work/big.200"

# Standard error elsewhere: no number is left on the screen, the count stays whole.
screen=$(screen_of "'$lumo' -i big 2:2480 2>err.txt | wc -l")
expect_line "stderr redirected: the count" "$screen" "389"
if printf '%s\n' "$screen" | grep -q '^[0-9]*[0-9][0-9][0-9][0-9]$' ; then
    fail "stderr redirected: digits left on the screen"
    printf '%s\n' "$screen"
fi
screen=$(screen_of "'$lumo' -i big 2:2480 2>/dev/null | head -n 2; echo MARK")
expect_line "stderr to /dev/null: the listing starts clean" "$screen" \
    "Host,2480,Big_Net,Far,Sysop,2-555-2480,9600"
expect_line "stderr to /dev/null: the prompt's line" "$screen" "MARK"

# The numbers are written in place, and the columns of a long one that
# "Fnd!" or "NtFnd" do not cover are blanked: no digit is left behind.
printf 'Zone,2\r\nHost,12345,A\r\nHost,99999,B\r\n' >"$work/five.300"
screen=$(screen_of "'$lumo' -i five 2:99999 >/dev/null")
expect_line "five digits in place" "$screen" \
    " >>> FIVE.300 <<<  Hunting for Zone 2: Fnd!  Hunting for Host 99999: Fnd!"
printf 'Zone,2\r\nHost,100001,A\r\nHost,123456,B\r\n' >"$work/six.300"
screen=$(screen_of "'$lumo' -i six 2:123456 >/dev/null; '$lumo' -i six 2:654321 >/dev/null")
expect_line "six digits under Fnd!" "$screen" \
    " >>> SIX.300 <<<  Hunting for Zone 2: Fnd!  Hunting for Host 123456: Fnd!"
expect_line "six digits under NtFnd" "$screen" \
    " >>> SIX.300 <<<  Hunting for Zone 2: Fnd!  Hunting for Host 654321: NtFnd"

# The in-place numbers never scroll the screen nor stay behind: with them
# and without them (TERM=dumb) the screens end the same, since every number
# has four digits and Fnd! covers it. In a narrow pane with the cursor on
# the bottom row, the status line itself wraps there.
fill='seq 30;'
for size in "100 40" "60 12" "47 12" "69 12" "68 12"; do
    set -- $size
    with=$(screen_of "$fill '$lumo' -i big -q 2:9 >/dev/null; '$lumo' -i big 2:1400 >/dev/null" "$1" "$2")
    without=$(screen_of "$fill TERM=dumb '$lumo' -i big -q 2:9 >/dev/null; TERM=dumb '$lumo' -i big 2:1400 >/dev/null" "$1" "$2")
    if [ "$with" != "$without" ]; then
        fail "a ${1}x${2} pane: the in-place numbers changed the screen"
        diff <(printf '%s\n' "$without") <(printf '%s\n' "$with")
    fi
done

# A background job is not stopped for the display (tostop) and writes none,
# standard error on the terminal or elsewhere.
screen=$(screen_of "stty tostop; '$lumo' -i big -o out.txt 2:2480 2>err.txt & wait \$!; echo status=\$?; wc -l < out.txt")
expect_line "background job with tostop: finished" "$screen" "status=0"
expect_line "background job with tostop: its listing" "$screen" "389"
screen=$(screen_of "stty tostop; '$lumo' -i big -o out.txt 2:2480 & wait \$!; echo status=\$?; wc -l < out.txt")
expect_line "background job with tostop on the terminal: finished" "$screen" "status=0"
expect_line "background job with tostop on the terminal: its listing" "$screen" "389"

# A failure begins a line of its own, never glued to the status line.
screen=$(screen_of "'$pinta' -i nodelist.123 2:270/17 >/dev/full; echo status=\$?")
expect_line "an error on its own line: the status line" "$screen" \
    " >>> NODELIST.123 <<<  Hunting for Zone 2: Fnd!  Hunting for Host 270: Fnd!"
expect_line "an error on its own line" "$screen" "standard output: No space left on device"
expect_line "an error on its own line: the status" "$screen" "status=3"

# From cron or with a log: standard error holds the failures alone.
screen=$(screen_of "'$lumo' -i big 2:2480 >/dev/null 2>log.txt; wc -c < log.txt; '$lumo' -i missing 2:1 2>>log.txt; cat log.txt")
expect_line "a log of standard error: nothing on success" "$screen" "0"
expect_line "a log of standard error: the failure" "$screen" "No matching nodelist found"

# The window narrowed during a long hunt: the numbers shown after it are cut
# at its new edge, so nothing scrolls and no row of digits is left.
seq 100000 499999 | sed 's/.*/Host,&,N,F,S,P,9600\r/' >"$work/long.body"
{ printf 'Zone,2\r\n'; cat "$work/long.body"; printf 'Host,500000,Last\r\n'; } >"$work/long.100"
screens=$((screens + 1))
server="$socket-$screens"
rm -f "$work/done"
tmux -L "$server" -f /dev/null new-session -d -x 100 -y 12 \
    "cd '$work' && LANG=C.UTF-8 LC_ALL= TERM=xterm '$lumo' -i long 2:500000 >/dev/null; touch '$work/done'; sleep 60" \
    2>>"$work/tmux-errors"
sleep 0.3
tmux -L "$server" resize-window -x 50 -y 12 2>>"$work/tmux-errors"
for _ in $(seq 300); do
    [ -e "$work/done" ] && break
    sleep 0.1
done
screen=$(tmux -L "$server" capture-pane -p -S -2000)
tmux -L "$server" kill-server >/dev/null 2>&1
if printf '%s\n' "$screen" | grep -qE '^[0-9 ]+$'; then
    fail "a narrowed window: a row of digits"
    printf '%s\n' "$screen"
fi
if [ "$(printf '%s\n' "$screen" | grep -c .)" -gt 12 ]; then
    fail "a narrowed window: the screen scrolled"
    printf '%s\n' "$screen"
fi

# A search over several lists: each list's status follows the last one's on
# the row, cut at the row's end as the in-place numbers are, never wrapping.
mkdir "$work/several"
for network in alpha bravo charlie delta; do
    printf '%s\r\n' ";A $network Nodelist for Friday, December 18, 2026 -- Day number 352 : 1" \
        'Zone,7,Zone,Here,Sysop,1-555-0001,9600' >"$work/several/$network.352"
done
screen=$(screen_of "cd several && '$pinta' -n nothing_like_it; echo MARK" 80 12)
expect_line "several lists: the status line cut at the row's end" "$screen" \
    ' >>> ALPHA.352 <<<  Searching for "nothing_like_it":  >>> BRAVO.352 <<<  Search'
expect_line "several lists: the count after it" "$screen" "0 systems found"

# The terminal's modes stay as they were: lumo piped into less, left with q,
# twenty times over, changes nothing that stty shows.
screens=$((screens + 1))
server="$socket-$screens"
tmux -L "$server" -f /dev/null new-session -d -x 100 -y 40 \
    "cd '$work' && LANG=C.UTF-8 LC_ALL= TERM=xterm bash --norc --noprofile" 2>>"$work/tmux-errors"
tmux -L "$server" send-keys "stty -a > modes.before" Enter
for run in $(seq 20); do
    tmux -L "$server" send-keys "'$lumo' -i big -f 2:2480 | less" Enter
    sleep 0.3
    tmux -L "$server" send-keys q
    sleep 0.1
    tmux -L "$server" send-keys "stty -a > modes.$run" Enter
done
sleep 0.3
for run in $(seq 20); do
    if ! cmp -s "$work/modes.before" "$work/modes.$run"; then
        fail "lumo | less, run $run: the terminal's modes changed"
        diff "$work/modes.before" "$work/modes.$run"
    fi
done
tmux -L "$server" kill-server >/dev/null 2>&1

# The prompt comes back on a line of its own.
screen=$(screen_of "'$lumo' -i big 9:1; echo MARK")
expect_line "not found: the status line" "$screen" \
    " >>> BIG.200 <<<  Hunting for Zone 9: NtFnd"
expect_line "not found: a clean line after it" "$screen" "MARK"
screen=$(screen_of "'$lumo' -i big -o x.txt 2:1000; echo MARK")
expect_line "listing to a file: a clean line after the status" "$screen" "MARK"

# Under the C locale the boxes are code page 437 bytes, no UTF-8 glyphs.
screen=$(screen_of "LC_ALL=C '$lumo' -i nodelist.123 -q -f 2:270 >/dev/null; LC_ALL=C '$lumo' -i nodelist.123 -q -f 2:270 | od -An -tx1 | head -n 2 | tail -n 1")
case "$screen" in
*"┌"*) fail "C locale: UTF-8 box glyphs" ;;
esac
expect_line "C locale: code page 437 bytes" "$screen" \
    " c4 c4 c4 c4 c4 c4 c4 c4 c4 c4 c4 c4 c4 c4 c4 c4"

# kelvra-update shows how much of the old list it has read, in place,
# then "Done" there; the screen ends as without the in-place numbers. The
# lists' headers state the CRCs that kelvra-update -c computes for them.
mkdir "$work/update"
with_crc() { # FILE: its header given the CRC its lines have
    local computed
    computed=$(cd "$work/update" && "$update" -c -i "${1%.*}" 2>/dev/null | sed -n 's/.*computed \([0-9]*\).*/\1/p')
    sed -i "1s/: 00000/: $computed/" "$1"
}
{
    printf ';A Terminal test Nodelist for Friday, December 18, 2026 -- Day number 352 : 00000\r\n'
    printf 'Zone,2,Two,Far,Sysop,2-555-0002,9600\r\nHost,100,Net,Far,Sysop,2-555-0100,9600\r\n'
    seq 1 200000 | sed 's/.*/,&,Node,Far,Sysop,2-555-0001,9600,CM,XA,V34,IBN\r/'
} >"$work/update/old.352"
with_crc "$work/update/old.352"
{
    printf ';A Terminal test Nodelist for Friday, December 25, 2026 -- Day number 359 : 00000\r\n'
    tail -n +2 "$work/update/old.352"
    printf ',200001,Node,Far,Sysop,2-555-0001,9600\r\n'
} >"$work/update/new.359"
with_crc "$work/update/new.359"
{
    head -n 1 "$work/update/old.352"
    printf 'D1\r\nA1\r\n'
    head -n 1 "$work/update/new.359"
    printf 'C200002\r\nA1\r\n,200001,Node,Far,Sysop,2-555-0001,9600\r\n'
} >"$work/update/nodediff.359"
mv "$work/update/old.352" "$work/update/nodelist.352"
rm "$work/update/new.359"
screen=$(screen_of "cd update && '$update' -n; echo status=\$?" 200 40)
expect_line "kelvra-update status line" "$screen" \
    " >>> nodelist.352 <<<  Applying nodediff.359: Done"
expect_line "kelvra-update step" "$screen" \
    "$(cd "$work/update" && "$update" -n 2>&1 >/dev/null)"
expect_line "kelvra-update status" "$screen" "status=0"
without=$(screen_of "cd update && TERM=dumb '$update' -n; echo status=\$?" 200 40)
if [ "$screen" != "$without" ]; then
    fail "kelvra-update: the in-place numbers changed the screen"
    diff <(printf '%s\n' "$without") <(printf '%s\n' "$screen")
fi

if [ "$failures" -ne 0 ]; then
    [ -s "$work/tmux-errors" ] && cat "$work/tmux-errors"
    echo "$failures terminal check(s) failed"
    exit 1
fi
echo "terminal checks passed"
