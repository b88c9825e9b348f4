#!/usr/bin/env bash
# Runs every fuzz target once over its seeds and the inputs of earlier findings (no
# mutation): fast, and a crash, sanitizer report or round-trip loss fails the run.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/fuzz-common.sh"
fuzz_setup_and_build

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
LOOMSET_FUZZ_SCRATCH=$(mktemp -d "$(test -d /dev/shm && echo /dev/shm || echo /tmp)/loomset_fuzz.XXXXXX")
export LOOMSET_FUZZ_SCRATCH
trap 'rm -rf "$LOOMSET_FUZZ_SCRATCH"' EXIT
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
failed=()
for target in "${fuzz_targets[@]}"; do
    mapfile -t dirs < <(fuzz_seed_dirs "$target")
    mapfile -t files < <(find "${dirs[@]}" -type f ! -name '*.md' | sort)
    log=$(mktemp)
    # Given files (not folders), libFuzzer runs each one once and exits.
    if "$fuzz_build/bin/fuzz_$target" -timeout=30 "${files[@]}" >"$log" 2>&1; then
        echo "fuzz_$target: ${#files[@]} inputs, no finding"
    else
        echo "fuzz_$target: FAILED"
        grep -E 'FINDING|ERROR|runtime error|Running:' "$log" | tail -n 5
        failed+=("$target")
    fi
    rm -f "$log"
done
((${#failed[@]} == 0)) || { echo "Fuzz seed run failed: ${failed[*]}"; exit 1; }
