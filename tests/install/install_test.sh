#!/bin/sh
# Installs into a temporary DESTDIR, builds the Debian package and unpacks
# it, and runs the installed programs from outside the build tree, without
# LD_LIBRARY_PATH, on the example nodelist. Also lints the man pages and
# loads the completion scripts.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR
set -u
build=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset LD_LIBRARY_PATH
failures=0
fail() {
    echo "FAIL: $1"
    failures=$((failures + 1))
}

cp "$source/examples/nodelist.352" "$source/examples/country.lst" "$work/"
# A directory without a country list of its own: pinta -c reads the one
# installed with it.
mkdir "$work/bare"
cp "$source/examples/nodelist.352" "$work/bare/"
expected_lumo='Host,241,Hamburg_Net,Hamburg_DE,Willi_Krause,49-40-555-0250,9600,CM,XA,V34'
expected_pinta='      Country: Germany'
expected_check='nodelist.352: CRC 05835 holds (lines ending in LF alone counted as CR LF)'
expected_binkd='node 2:240/12000@fidonet wannsee.example.de:24555'
expected_history='nodelist.352 (fidonet, 2026-12-18): 41 entries, 41 added, 0 removed, 0 changed
2026-12-18  NODELIST.352  added    2:240/12000@fidonet  Wannsee Lake BBS, Berlin DE, Jan Ostrowski'

# Runs the programs under root (a staged /usr) and checks what they write.
check_tree() {
    what=$1
    root=$2
    for program in lumo pinta kelvra-update kelvra-binkd kelvra-history; do
        [ -x "$root/usr/bin/$program" ] || fail "$what: no $program"
    done
    out=$(cd "$work" && "$root/usr/bin/lumo" -q 2:241 2>/dev/null | sed -n 2p)
    [ "$out" = "$expected_lumo" ] || fail "$what: lumo wrote \"$out\""
    out=$(cd "$work" && "$root/usr/bin/pinta" -q -c 2:241/1 2>/dev/null | grep Country)
    [ "$out" = "$expected_pinta" ] || fail "$what: pinta wrote \"$out\""
    out=$(cd "$work/bare" && "$root/usr/bin/pinta" -q -c 2:241/1 2>&1 | grep Country)
    [ "$out" = "$expected_pinta" ] || fail "$what: pinta without a list of its own wrote \"$out\""
    [ -f "$root/usr/share/kelvra/country.lst" ] || fail "$what: no installed country list"
    out=$(cd "$work/bare" && "$root/usr/bin/kelvra-update" -c 2>&1)
    [ "$out" = "$expected_check" ] || fail "$what: kelvra-update -c wrote \"$out\""
    out=$(cd "$work/bare" && "$root/usr/bin/kelvra-binkd" -q 2:240 2>&1 | sed -n 3p)
    [ "$out" = "$expected_binkd" ] || fail "$what: kelvra-binkd wrote \"$out\""
    rm -f "$work/bare/history.sqlite"
    out=$(cd "$work/bare" && "$root/usr/bin/kelvra-history" add -d history.sqlite 2>&1 &&
        "$root/usr/bin/kelvra-history" node -d history.sqlite 2:240/12000 2>&1)
    [ "$out" = "$expected_history" ] || fail "$what: kelvra-history wrote \"$out\""
    soname=no
    for link in "$root"/usr/lib/libkelvra.so.0 "$root"/usr/lib/*/libkelvra.so.0; do
        [ -L "$link" ] && soname=yes
    done
    [ "$soname" = yes ] || fail "$what: no SONAME link"
    [ -f "$root/usr/include/kelvra.h" ] || fail "$what: no header"
    [ -f "$root/usr/share/doc/kelvra/country.lst" ] || fail "$what: no example country list"
    for page in lumo pinta kelvra-update kelvra-binkd kelvra-history; do
        file="$root/usr/share/man/man1/$page.1.gz"
        if [ ! -f "$file" ]; then
            fail "$what: no man page $page.1.gz"
        elif [ -n "$(gzip -dc "$file" | groff -ww -z -man 2>&1)" ]; then
            fail "$what: man page $page.1 has warnings"
        fi
    done
    for program in lumo pinta kelvra-update kelvra-binkd kelvra-history; do
        function=_$(echo "$program" | tr - _)
        options="-h -i -q --help --version"
        [ "$program" = kelvra-history ] && options="-h --help --version" # then its verbs
        offered=$(bash -c ". '$root/usr/share/bash-completion/completions/$program' &&
            COMP_WORDS=($program -) && COMP_CWORD=1 && $function && echo \"\${COMPREPLY[*]}\"")
        for option in $options; do
            case " $offered " in
            *" $option "*) ;;
            *) fail "$what: $program completion does not offer $option: \"$offered\"" ;;
            esac
        done
    done
}

DESTDIR="$work/stage" cmake --install "$build" --prefix /usr >/dev/null || fail "cmake --install"
check_tree "DESTDIR install" "$work/stage"

if command -v dpkg-deb >/dev/null 2>&1; then
    if cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1; then
        for name in kelvra libkelvra0 libkelvra-dev; do
            deb=$(ls "$work"/package/${name}_*.deb 2>/dev/null)
            if [ -z "$deb" ]; then
                fail "package: no $name package"
                continue
            fi
            dpkg-deb -x "$deb" "$work/unpacked"
        done
        deb=$(ls "$work"/package/kelvra_*.deb)
        dpkg-deb -f "$deb" Depends | grep -q 'libkelvra0' || fail "package: no libkelvra0 dependency"
        check_tree "package" "$work/unpacked"
    else
        fail "cpack, which said:"
        cat "$work/cpack.log"
    fi
else
    echo "dpkg-deb is not installed: the package is not checked"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures install check(s) failed"
    exit 1
fi
echo "install checks passed"
