#!/usr/bin/env bash
# Configures (once) and builds Loomset. Usage: scripts/build.sh [BUILD_DIR] [extra cmake options...]
# Incremental: a second run with nothing changed only checks timestamps.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build}
shift || true

if [[ ! -f "$build/build.ninja" ]] || (($# > 0)); then
    cmake -S "$root" -B "$build" -G Ninja "$@" >/dev/null
fi
cmake --build "$build" --parallel "$(nproc)"
