#!/bin/bash
# clang-tidy with its findings only: the "N warnings generated." lines it
# writes for the system headers it looked into are dropped, and the warning
# options only g++ knows are let be. Its status stays.
set -o pipefail
clang-tidy --extra-arg=-Wno-unknown-warning-option "$@" 2>&1 | grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$|^Suppressed [0-9]+ warnings|^Use -header-filter|^Use -system-headers'
status=${PIPESTATUS[0]}
exit "$status"
