#!/bin/bash
# clang-tidy with its findings only: the "N warnings generated." lines it
# writes for the system headers it looked into are dropped. Its status stays.
set -o pipefail
clang-tidy "$@" 2>&1 | grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$|^Suppressed [0-9]+ warnings|^Use -header-filter|^Use -system-headers'
status=${PIPESTATUS[0]}
exit "$status"
