#!/usr/bin/env bash
# The program a user starts, on a real X display (Xvfb): it shows a window titled "Loomset"
# and quits cleanly, with exit code 0, when asked to (SIGTERM, as a session manager does).
# LOOMSET_PROGRAM names another program to check (an installed one, say) instead of the build's.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${LOOMSET_BUILD_DIR:-$root/build}
[[ "$build" = /* ]] || build="$root/$build"
program=${LOOMSET_PROGRAM:-$build/bin/loomset}
[[ -x "$program" ]] || { echo "smoke-window: $program is missing (not built, or not installed)" >&2; exit 1; }
. "$root/scripts/lib/xvfb.sh"
start_xvfb

log=$(mktemp)
"$program" >"$log" 2>&1 &
pid=$!
fail() {
    echo "smoke-window: $*" >&2
    sed 's/^/  | /' "$log" >&2
    kill -9 "$pid" 2>/dev/null || true
    rm -f "$log"
    exit 1
}

# The window, by its title, as the X server knows it.
shown=no
for ((i = 0; i < 300; i++)); do
    kill -0 "$pid" 2>/dev/null || fail "the program ended before showing its window"
    if xwininfo -root -tree 2>/dev/null | grep -q '"Loomset"'; then
        shown=yes
        break
    fi
    sleep 0.1
done
[[ $shown == yes ]] || fail "no window titled \"Loomset\" within 30 s"

kill -TERM "$pid"
wait_exit "$pid"
[[ -n "$status" ]] || fail "still running 10 s after SIGTERM"
[[ "$status" == 0 ]] || fail "quit with exit code $status"
rm -f "$log"
echo "smoke-window: $program: window \"Loomset\" shown on $DISPLAY, quit cleanly"
