#!/usr/bin/env bash
# Runs a QtTest program under Wine and shows its results: they may not reach a redirected
# standard output under Wine, so the program writes them to a file, shown here; the program's
# exit status is the test's.
# Usage: run_qtest.sh PROGRAM.exe [TEST FUNCTIONS...]
set -uo pipefail
program=$1
shift
results=$(mktemp --suffix=.txt)
trap 'rm -f "$results"' EXIT
timeout 900 wine "$program" -o "Z:${results//\//\\},txt" "$@" >/dev/null 2>&1
status=$?
cat "$results"
exit $status
