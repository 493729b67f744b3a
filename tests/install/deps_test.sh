#!/bin/sh
# .ci/deps names the package of a command that a profile needs and the
# machine lacks: here `file`, which CPack's Debian generator runs, left out
# of the command path. An `id` that answers for another user makes the
# script print its apt-get line instead of installing as root would.
# Usage: deps_test.sh SOURCE_DIR
set -u
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# Every command of the path but file, each first of its name.
mkdir "$work/bin"
printf '#!/bin/sh\necho 1000\n' >"$work/bin/id"
chmod +x "$work/bin/id"
old_ifs=$IFS
IFS=:
for dir in $PATH; do
    for command in "$dir"/*; do
        name=${command##*/}
        [ "$name" = file ] && continue
        [ -f "$command" ] && [ -x "$command" ] && [ ! -e "$work/bin/$name" ] &&
            ln -s "$command" "$work/bin/$name"
    done
done
IFS=$old_ifs

for profile in check package all; do
    said=$(PATH="$work/bin" "$source/.ci/deps" "$profile" 2>&1)
    status=$?
    line=$(printf '%s\n' "$said" | tail -n 1)
    case "$status $line " in
    "1 "*"apt-get install -y"*" file "*) ;;
    *)
        echo "FAIL: .ci/deps $profile without file (status $status) said:"
        printf '%s\n' "$said"
        failures=$((failures + 1))
        ;;
    esac
done

if [ "$failures" -ne 0 ]; then
    echo "$failures deps check(s) failed"
    exit 1
fi
echo "deps checks passed"
