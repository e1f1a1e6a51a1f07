#!/usr/bin/env bash
# Runs a command under valgrind and fails when it writes to or frees memory it does not own. Reads
# are not judged: the toolkit's libraries and glibc's vector string routines read past their
# blocks by design, and a CPU of another kind would bring other such reports.
set -uo pipefail
log=$(mktemp "${TMPDIR:-/tmp}/valgrind-writes.XXXXXX.xml")
trap 'rm -f "$log"' EXIT
valgrind --xml=yes --xml-file="$log" --num-callers=40 "$@"
status=$?
if grep -qE '<kind>(InvalidWrite|InvalidFree|MismatchedFree)</kind>' "$log"; then
    echo "valgrind-writes: a write to or a free of memory not owned:" >&2
    grep -A60 -E '<kind>(InvalidWrite|InvalidFree|MismatchedFree)</kind>' "$log" | grep -E '<kind>|<fn>|<file>|<line>' >&2
    exit 1
fi
exit $status
