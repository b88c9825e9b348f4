#!/usr/bin/env bash
# The program a user starts, driven with the keyboard alone on a real X display (Xvfb): the
# example files given on the command line, Alt+N through every page, the output format chosen
# by its mnemonic and the arrow keys, Alt+E, the destination typed into the file dialog, then
# Alt+X and Enter to quit. Checks the exported concatenated FASTA file and the exit code.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${LOOMSET_BUILD_DIR:-$root/build}
[[ "$build" = /* ]] || build="$root/$build"
program="$build/bin/loomset"
[[ -x "$program" ]] || { echo "keyboard-export: $program is not built" >&2; exit 1; }
command -v xdotool >/dev/null || { echo "keyboard-export: xdotool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
. "$root/scripts/lib/xvfb.sh"
start_xvfb

work=$(mktemp -d)
log="$work/trace.log"
cleanup() {
    [[ -n "${pid:-}" ]] && kill -9 "$pid" 2>/dev/null || true
    rm -rf "$work"
}
trap 'cleanup; kill "$XVFB_PID" 2>/dev/null || true' EXIT
fail() {
    echo "keyboard-export: $*" >&2
    sed 's/^/  | /' "$log" >&2
    exit 1
}

# The dialog starts in the working folder: run from a scratch one.
cd "$work"
LOOMSET_STEP_TRACE=1 "$program" "$root/examples/COI.fas" "$root/examples/16S.phy" "$root/examples/nuclear.zip" \
    >"$log" 2>&1 &
pid=$!

# Waits until the trace holds the line $1 (a step entered, "loaded").
wait_for() {
    local i
    for ((i = 0; i < 300; i++)); do
        grep -qx "$1" "$log" && return 0
        kill -0 "$pid" 2>/dev/null || fail "the program ended while waiting for \"$1\""
        sleep 0.1
    done
    fail "no \"$1\" within 30 s"
}
press() {
    xdotool key --clearmodifiers "$@"
    sleep 0.3
}

wait_for loaded
window=$(xdotool search --sync --name '^Loomset$' | head -n 1)
xdotool windowfocus --sync "$window"

# Alt+N until the Export page (pages with nothing to do pass on by themselves).
for ((i = 0; i < 12; i++)); do
    grep -qx "step export" "$log" && break
    press alt+n
done
wait_for "step export"

# "Output file format:" (Alt+F), one down from "Interleaved Nexus" to "Concatenated Fasta".
press alt+f
press Down
# Alt+E opens the save dialog with its name field focused: type the destination.
press alt+e
dialog=$(timeout 30 xdotool search --sync --name ' - Export$' | head -n 1) || fail "no save dialog after Alt+E"
xdotool windowfocus --sync "$dialog"
press ctrl+a
xdotool type --delay 20 "$work/dataset.fas"
press Return
wait_for "step done"

out="$work/dataset.fas"
[[ -f "$out" ]] || fail "no file at $out"
samples=$(grep -c '^>' "$out")
((samples == 6)) || fail "expected 6 samples in $out, found $samples"
lengths=$(awk '/^>/ { if (seq != "") print length(seq); seq = ""; next } { seq = seq $0 } END { print length(seq) }' "$out" | sort -u | wc -l)
((lengths == 1)) || fail "the rows of $out differ in length"

# Without a window manager nobody hands the focus back when the file dialog closes: do what one
# would.
xdotool windowfocus --sync "$window"
press alt+x
press Return
wait_exit "$pid"
[[ -n "$status" ]] || fail "still running 10 s after Exit"
[[ "$status" == 0 ]] || fail "quit with exit code $status"
pid=""
echo "keyboard-export: examples/ exported to concatenated FASTA with the keyboard alone ($samples samples), quit cleanly"
