#!/bin/bash
# Drives the bash completion of every program as bash does: COMP_WORDS and
# COMP_CWORD set, the function called, COMPREPLY and the options it asks of
# compopt checked. Then checks that every option a program's usage lists is
# offered by its completion and described in its man page.
# Usage: completion_test.sh SOURCE_DIR LUMO PINTA KELVRA_UPDATE KELVRA_BINKD KELVRA_HISTORY
set -u
source_dir=$1
shift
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
    "_${program//-/_}"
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
. "$source_dir/kelvra-update/kelvra-update.bash-completion"
. "$source_dir/kelvra-binkd/kelvra-binkd.bash-completion"
. "$source_dir/kelvra-history/kelvra-history.bash-completion"
for program in lumo pinta kelvra-update kelvra-binkd kelvra-history; do
    complete -p "$program" >/dev/null || fail "$program: no completion registered"
done

complete_words lumo -
expect "lumo options" "--help --version -f -h -i -j -o -q -s -tf -tt -x" no
complete_words lumo -t
expect "lumo -t" "-tf -tt" no
complete_words lumo -tf
expect "lumo -tf" "-tf" yes
complete_words lumo -tt
expect "lumo -tt" "-tt" yes
complete_words lumo -i node
expect "lumo -i file names" "nodelist.352" no
complete_words pinta -
expect "pinta options" "--help --version -c -h -i -j -n -p -q -s" no
complete_words pinta -n ber
expect "pinta -n takes a text" "" no
complete_words pinta -c
expect "pinta -c: the country list follows without a blank" \
    "-ccountries.txt -ccountry.lst -cnodelist.352" yes
complete_words pinta -ccou
expect "pinta -c with a name begun" "-ccountries.txt -ccountry.lst" yes
complete_words pinta -i nod
expect "pinta -i file names" "nodelist.352" no
complete_words pinta -p cou
expect "pinta -p file names" "countries.txt country.lst" no
complete_words kelvra-update -
expect "kelvra-update options" "--help --version -c -d -h -i -j -k -n -q -v" no
complete_words kelvra-update -k ''
expect "kelvra-update -k takes a count" "1 2 3 4" no
complete_words kelvra-update -i nod
expect "kelvra-update -i file names" "nodelist.352" no
complete_words kelvra-update -q
expect "kelvra-update -q takes nothing" "-q" no
complete_words kelvra-binkd -
expect "kelvra-binkd options" "--help --version -f -h -i -o -q" no
complete_words kelvra-binkd -o cou
expect "kelvra-binkd -o file names" "countries.txt country.lst" no
complete_words kelvra-binkd -i nod
expect "kelvra-binkd -i file names" "nodelist.352" no
complete_words kelvra-binkd 2:5020
expect "kelvra-binkd takes addresses" "" no
complete_words kelvra-history ''
expect "kelvra-history verbs" "--help --version -h add changes list node stats sysop" no
complete_words kelvra-history ch
expect "kelvra-history a verb begun" "changes" no
complete_words kelvra-history changes -
expect "kelvra-history changes options" "--help --version -d -f -h -j -t" no
complete_words kelvra-history changes -f ''
expect "kelvra-history changes -f takes a date" "" no
complete_words kelvra-history add -
expect "kelvra-history add options" "--help --version -d -f -h -q" no
complete_words kelvra-history add nod
expect "kelvra-history add paths" "nodelist.352" no
complete_words kelvra-history node -d cou
expect "kelvra-history -d file names" "countries.txt country.lst" no

# The options of each program's usage (as "-i", "-tf"; a verb's, after it)
# and --help, --version.
usage_options() {
    "$@" --help | sed -n 's/^    \(-[a-z]*\).*/\1/p'
    echo --help
    echo --version
}

# check_options PROGRAM_PATH [VERB]: the usage's options (a verb's) offered
# and described.
check_options() {
    program_path=$1
    shift
    program=$(basename "$program_path")
    complete_words "$program" "$@" -
    offered=" $reply "
    page=$(sed 's/\\-/-/g' "$source_dir/$program/$program.1")
    options=$(usage_options "$program_path" "$@")
    case "$options" in
    -[a-z]*) ;;
    *) fail "$program: no options in its usage" ;;
    esac
    for option in $options; do
        case "$offered" in
        *" $option "*) ;;
        *) fail "$program: completion does not offer $option" ;;
        esac
        case "$page" in
        *"$option"*) ;;
        *) fail "$program: man page does not describe $option" ;;
        esac
    done
}

for program_path in "$@"; do
    case $(basename "$program_path") in
    kelvra-history)
        for verb in add node changes sysop list stats; do
            check_options "$program_path" "$verb"
        done ;;
    *) check_options "$program_path" ;;
    esac
done

if [ "$failures" -ne 0 ]; then
    echo "$failures completion check(s) failed"
    exit 1
fi
echo "completion checks passed"
