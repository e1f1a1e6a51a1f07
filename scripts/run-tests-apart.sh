#!/usr/bin/env bash
# Runs each test of a GoogleTest program in a process and an X server of its own, as ctest runs
# the window suite, JOBS at a time, and fails when one fails or a sanitizer reports anything.
# usage: run-tests-apart.sh PROGRAM [JOBS] [FILTER]
set -uo pipefail

program=$1
jobs=${2:-$(nproc)}
filter=${3:-*}
here=$(cd "$(dirname "$0")" && pwd)
logs=$(mktemp -d "${TMPDIR:-/tmp}/plantora-tests.XXXXXX")
trap 'rm -rf "$logs"' EXIT

# A suite line ends with a dot; its tests follow indented, a parameter's comment after them.
"$program" --gtest_list_tests --gtest_filter="$filter" | awk '
    /^[^ ]/ { suite = $1; next }
    /^  /   { print suite $1 }' >"$logs/tests"
count=$(wc -l <"$logs/tests")
if [ "$count" -eq 0 ]; then
    echo "run-tests-apart: no test matches $filter" >&2
    exit 1
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export PROGRAM="$program" HERE="$here" LOGS="$logs"
# Each test's log is kept under its name; a failed or reporting test leaves its name in failed.
xargs -P "$jobs" -I{} bash -c '
    name={}
    log="$LOGS/$(echo "$name" | tr "/" "_").log"
    timeout 600 "$HERE/with-own-display.sh" "$PROGRAM" --gtest_filter="$name" >"$log" 2>&1
    status=$?
    if [ $status -ne 0 ] || grep -qE "runtime error:|ERROR: AddressSanitizer|ERROR: LeakSanitizer" "$log"; then
        echo "$name" >>"$LOGS/failed"
        echo "FAILED $name (exit $status)"
    fi' <"$logs/tests"

if [ -s "$logs/failed" ]; then
    while read -r name; do
        echo "===== $name"
        tail -n 80 "$logs/$(echo "$name" | tr "/" "_").log"
    done <"$logs/failed"
    echo "run-tests-apart: $(wc -l <"$logs/failed") of $count tests failed" >&2
    exit 1
fi
echo "run-tests-apart: all $count tests passed"
