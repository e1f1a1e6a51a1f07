#!/usr/bin/env bash
# CI's run of the window suite over the window layer built with AddressSanitizer and
# UndefinedBehaviorSanitizer (what `make test-sanitize-ui` runs whole), as far as CI's time allows.
# A sanitizer report or a failing test fails; time running out does not: the log names the tests
# it left.
# usage: ci-sanitize-ui.sh BUILD START
#   BUILD  the configured build folder that `make test` built
#   START  when CI began, in seconds since the epoch
# CI_MINUTES overrides the minutes the whole CI run may take.
set -uo pipefail

build=$1
start=$2
here=$(cd "$(dirname "$0")" && pwd)
cores=$(nproc)

# The whole run must end within 30 minutes on 8 cores and within 75 on 2, where the build takes
# about four times as long; between those the time goes as one over the cores. A few minutes are
# kept back from each bound.
minutes=${CI_MINUTES:-$((12 + 112 / cores))}
[ -z "${CI_MINUTES:-}" ] && [ "$minutes" -lt 26 ] && minutes=26
[ -z "${CI_MINUTES:-}" ] && [ "$minutes" -gt 68 ] && minutes=68
deadline=$((start + minutes * 60))
left() { echo $((deadline - $(date +%s))); }

# `make test` has built the instrumented window layer (the sanitized window tests of
# tests/asan-ui link it), so what is left to build is a link; a run that cannot give the tests a
# few minutes is not begun.
needed=240
if [ "$(left)" -lt "$needed" ]; then
    spare=$(left)
    [ "$spare" -lt 0 ] && spare=0
    echo "sanitize-ui: skipped, $spare s left of the $minutes min CI may take and $needed s needed"
    exit 0
fi

echo "sanitize-ui: building tests_ui_sanitized with $(left) s left of the $minutes min CI may take"
timeout "$(left)" cmake --build "$build" -j "$cores" --target tests_ui_sanitized
status=$?
if [ $status -eq 124 ]; then
    echo "sanitize-ui: skipped, the build of tests_ui_sanitized outlasted the time left"
    exit 0
elif [ $status -ne 0 ]; then
    echo "sanitize-ui: the build of tests_ui_sanitized failed" >&2
    exit $status
fi

# The journeys first, then the tests that open and close windows and dialogs, then the rest.
echo "sanitize-ui: running the window suite, $cores at a time, for at most $(left) s"
DEADLINE=$deadline \
    ORDER='^Journey ^(DocumentWindow|MainFrame|MainFrameMends|Startup|Splash|WorkspaceRestore|ViewSwitchWindow|ViewsInFrame|PageViewInFrame|Views/ViewSwitchKeys|CatalogDialogsWindowTest|OptionsSheetWindowTest|DesignRuleCheckDialog|FindComponentDlgTest)\.' \
    "$here/run-tests-apart.sh" "$build/tests_ui_sanitized" "$cores"
