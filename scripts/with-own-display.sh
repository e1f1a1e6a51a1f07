#!/usr/bin/env bash
# Runs a command in an X server of its own, with a user folder of its own. Window tests that run
# side by side would otherwise share one pointer, one keyboard focus and one settings folder:
# a test's simulated drag would reach another test's window.
set -uo pipefail

dir=$(mktemp -d "${TMPDIR:-/tmp}/plantora-display.XXXXXX")
server=
cleanup() {
    if [ -n "$server" ]; then
        kill "$server" 2>/dev/null
        wait "$server" 2>/dev/null
    fi
    rm -rf "$dir"
}
trap cleanup EXIT

# The server picks a free display itself and names it once it accepts clients, so parallel
# starts cannot race for one number.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$dir/display" 2>"$dir/server.log" &
server=$!
for _ in $(seq 200); do
    [ -s "$dir/display" ] && break
    if ! kill -0 "$server" 2>/dev/null; then
        break
    fi
    sleep 0.05
done
display=$(head -n 1 "$dir/display" 2>/dev/null)
if [ -z "$display" ]; then
    echo "with-own-display: the X server did not start" >&2
    cat "$dir/server.log" >&2
    exit 1
fi

mkdir -p "$dir/user"
DISPLAY=":$display" PLANTORA_USER_HOME="$dir/user" "$@"
