#!/bin/sh
# What a person sees: the programs run in a real terminal (tmux), their
# status line written in place and their boxes drawn with box glyphs under a
# UTF-8 locale.
set -u
lumo=$1
pinta=$2
if ! command -v tmux >/dev/null 2>&1; then
    echo "SKIP: tmux is not installed, so the terminal test cannot run"
    exit 77
fi

work=$(mktemp -d)
socket="kelvra-test-$$"
cleanup() {
    tmux -L "$socket" kill-server >/dev/null 2>&1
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

# Runs a command in a fresh 100x40 terminal and prints the screen when it ends.
screen_of() {
    rm -f "$work/done"
    tmux -L "$socket" -f /dev/null new-session -d -x 100 -y 40 \
        "cd '$work' && LANG=C.UTF-8 LC_ALL= $1; touch '$work/done'; sleep 60"
    for _ in $(seq 100); do
        [ -e "$work/done" ] && break
        sleep 0.1
    done
    tmux -L "$socket" capture-pane -p
    tmux -L "$socket" kill-server >/dev/null 2>&1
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

if [ "$failures" -ne 0 ]; then
    echo "$failures terminal check(s) failed"
    exit 1
fi
echo "terminal checks passed"
