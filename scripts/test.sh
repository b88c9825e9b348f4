#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, and runs every test.
# Exits non-zero on any failure.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${LOOMSET_BUILD_DIR:-$root/build}
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$build" -DLOOMSET_WERROR=ON -DLOOMSET_TESTS=ON
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 1800 -j "$(nproc)"
