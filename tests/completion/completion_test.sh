#!/bin/bash
# Drives the bash completion of both programs as bash does: COMP_WORDS and
# COMP_CWORD set, the function called, COMPREPLY and the options it asks of
# compopt checked. Usage: completion_test.sh SOURCE_DIR
set -u
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
touch country.lst countries.txt nodelist.352
failures=0
fail() {
    echo "FAIL: $1"
    failures=$((failures + 1))
}

# compopt works only inside a real completion; here it records what it is asked.
compopt() { asked+=" $*"; }

# complete PROGRAM WORD...: completes the last word; sets reply and asked.
complete_words() {
    local program=$1
    shift
    COMP_WORDS=("$program" "$@")
    COMP_CWORD=$#
    COMPREPLY=()
    asked=""
    "_$program"
    reply=$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd ' ')
}

expect() {
    # title, expected reply, whether nospace is asked (yes/no)
    [ "$reply" = "$2" ] || fail "$1: offered \"$reply\", not \"$2\""
    case "$asked" in
    *nospace*) spaced=no ;;
    *) spaced=yes ;;
    esac
    [ "$3" = yes ] && [ "$spaced" = yes ] && fail "$1: no -o nospace asked"
    [ "$3" = no ] && [ "$spaced" = no ] && fail "$1: -o nospace asked"
}

. "$source_dir/lumo/lumo.bash-completion"
. "$source_dir/pinta/pinta.bash-completion"
complete -p lumo >/dev/null || fail "lumo: no completion registered"
complete -p pinta >/dev/null || fail "pinta: no completion registered"

complete_words lumo -
expect "lumo options" "-f -h -i -j -o -q -s -tf -tt -x" no
complete_words lumo -t
expect "lumo -t" "-tf -tt" no
complete_words lumo -tf
expect "lumo -tf" "-tf" yes
complete_words lumo -tt
expect "lumo -tt" "-tt" yes
complete_words lumo -i node
expect "lumo -i file names" "nodelist.352" no
complete_words pinta -
expect "pinta options" "-c -h -i -j -n -q -s" no
complete_words pinta -n ber
expect "pinta -n takes a text" "" no
complete_words pinta -c
expect "pinta -c: the country list follows without a blank" \
    "-ccountries.txt -ccountry.lst -cnodelist.352" yes
complete_words pinta -ccou
expect "pinta -c with a name begun" "-ccountries.txt -ccountry.lst" yes
complete_words pinta -i nod
expect "pinta -i file names" "nodelist.352" no

if [ "$failures" -ne 0 ]; then
    echo "$failures completion check(s) failed"
    exit 1
fi
echo "completion checks passed"
