#!/usr/bin/env bash
# The reports of a sanitizer build's run: every program of the build writes each report to a file
# of its own in one folder (cmake/sanitizer/SanitizerDefaults.cpp), the test programs, the real
# program the X11 tests start and the tests rerun as an ordinary user alike.
#   sanitizer-reports.sh clear DIR   empties DIR before a run (made writable for every user, sticky)
#   sanitizer-reports.sh check DIR   prints every report in DIR and fails when there is one
set -euo pipefail
action=${1:?usage: $0 clear|check DIR}
dir=${2:?usage: $0 clear|check DIR}
case $action in
  clear)
    rm -rf "$dir"
    mkdir -p "$dir"
    chmod 1777 "$dir"
    ;;
  check)
    shopt -s nullglob
    reports=("$dir"/*)
    if [ ${#reports[@]} -eq 0 ]; then
      echo "no sanitizer reports in $dir"
      exit 0
    fi
    for report in "${reports[@]}"; do
      echo "==== ${report##*/}"
      cat "$report"
    done
    echo "${#reports[@]} sanitizer report(s) in $dir" >&2
    exit 1
    ;;
  *)
    echo "usage: $0 clear|check DIR" >&2
    exit 2
    ;;
esac
