#!/bin/sh
# Runs the tests of each build directory given as NAME=DIR with ctest, then
# prints one line per suite and a last line with the whole run's counts: a
# test that did not run (skipped) is counted as such, never as passed.
# Usage: run_suites.sh JOBS NAME=DIR ...
set -u
jobs=$1
shift
summary=$(mktemp)
trap 'rm -f "$summary"' EXIT
total_passed=0
total_skipped=0
total_failed=0
for suite in "$@"; do
    name=${suite%%=*}
    dir=${suite#*=}
    log="$dir/suite.log"
    (cd "$dir" && ctest --output-on-failure -j "$jobs") >"$log" 2>&1
    status=$?
    cat "$log"
    line=$(sed -n 's/.*tests passed, \([0-9]*\) tests failed out of \([0-9]*\).*/\1 \2/p' "$log" | tail -n 1)
    failed=${line% *}
    all=${line#* }
    if [ -z "$line" ]; then
        failed=1
        all=1
    elif [ "$status" -ne 0 ] && [ "$failed" -eq 0 ]; then
        failed=1
    fi
    # ctest counts a test that did not run (a skip) among those passed.
    skipped=$(grep -c '^[[:space:]]*[0-9]* - .* (Skipped)$' "$log")
    passed=$((all - failed - skipped))
    total_passed=$((total_passed + passed))
    total_skipped=$((total_skipped + skipped))
    total_failed=$((total_failed + failed))
    echo "$name: $passed passed, $skipped skipped, $failed failed" >>"$summary"
done
echo
cat "$summary"
echo "$total_passed passed, $total_skipped skipped, $total_failed failed"
[ "$total_failed" -eq 0 ]
