#!/usr/bin/env bash
# Runs each test of a GoogleTest program in a process and an X server of its own, as ctest runs
# the window suite, JOBS at a time, and fails when one fails or a sanitizer reports anything.
# usage: run-tests-apart.sh PROGRAM [JOBS] [FILTER]
# DEADLINE (seconds since the epoch) bounds the run: no test starts after it and a test still
# running then is stopped; those tests count as not run, not as failed, unless a sanitizer had
# already reported in one. ORDER (extended regular expressions separated by spaces) runs the tests
# matching the first expression first, then those of the next, the rest after them. TIMES names a
# file that gets a line "seconds exit-status test" for each test run.
set -uo pipefail

program=$1
jobs=${2:-$(nproc)}
filter=${3:-*}
here=$(cd "$(dirname "$0")" && pwd)
logs=$(mktemp -d "${TMPDIR:-/tmp}/plantora-tests.XXXXXX")
trap 'rm -rf "$logs"' EXIT

# A suite line ends with a dot; its tests follow indented, a parameter's comment after them.
"$program" --gtest_list_tests --gtest_filter="$filter" | awk -v order="${ORDER:-}" '
    BEGIN   { ranks = split(order, pattern, " ") }
    /^[^ ]/ { suite = $1; next }
    /^  /   {
        name = suite $1
        rank = ranks
        for (i = 1; i <= ranks; i++)
            if (name ~ pattern[i]) { rank = i - 1; break }
        printf "%d %d %s\n", rank, NR, name
    }' | sort -n -k1,1 -k2,2 | cut -d" " -f3 >"$logs/tests"
count=$(wc -l <"$logs/tests")
if [ "$count" -eq 0 ]; then
    echo "run-tests-apart: no test matches $filter" >&2
    exit 1
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export PROGRAM="$program" HERE="$here" LOGS="$logs" DEADLINE="${DEADLINE:-}" TIMES="${TIMES:-}"
# Each test's log is kept under its name; a failed or reporting test leaves its name in failed,
# one the deadline kept from running or ended leaves it in unrun.
xargs -P "$jobs" -I{} bash -c '
    name={}
    log="$LOGS/$(echo "$name" | tr "/" "_").log"
    limit=600
    if [ -n "$DEADLINE" ]; then
        left=$((DEADLINE - $(date +%s)))
        if [ $left -le 0 ]; then
            echo "$name" >>"$LOGS/unrun"
            exit 0
        fi
        [ $left -lt $limit ] && limit=$left
    fi
    start=$(date +%s)
    timeout $limit "$HERE/with-own-display.sh" "$PROGRAM" --gtest_filter="$name" >"$log" 2>&1
    status=$?
    [ -n "$TIMES" ] && echo "$(($(date +%s) - start)) $status $name" >>"$TIMES"
    if grep -qE "runtime error:|ERROR: AddressSanitizer|ERROR: LeakSanitizer" "$log"; then
        echo "$name" >>"$LOGS/failed"
        echo "FAILED $name (exit $status, a sanitizer report)"
    elif [ $status -eq 124 ] && [ -n "$DEADLINE" ] && [ $(date +%s) -ge "$DEADLINE" ]; then
        echo "$name" >>"$LOGS/unrun"
        echo "NOT RUN $name (stopped at the deadline)"
    elif [ $status -ne 0 ]; then
        echo "$name" >>"$LOGS/failed"
        echo "FAILED $name (exit $status)"
    fi' <"$logs/tests"

failed=0
unrun=0
[ -s "$logs/failed" ] && failed=$(wc -l <"$logs/failed")
[ -s "$logs/unrun" ] && unrun=$(wc -l <"$logs/unrun")
if [ "$failed" -gt 0 ]; then
    while read -r name; do
        echo "===== $name"
        tail -n 80 "$logs/$(echo "$name" | tr "/" "_").log"
    done <"$logs/failed"
fi
if [ "$unrun" -gt 0 ]; then
    echo "run-tests-apart: the deadline left $unrun of $count tests not run:"
    sed 's/^/    /' "$logs/unrun"
fi
echo "run-tests-apart: $((count - failed - unrun)) passed, $failed failed, $unrun skipped"
[ "$failed" -eq 0 ]
