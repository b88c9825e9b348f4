#!/usr/bin/env bash
# Builds the layers without Qt under AddressSanitizer and UndefinedBehaviorSanitizer and
# runs their tests.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${LOOMSET_ASAN_BUILD_DIR:-$root/build-asan}
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$build" -DLOOMSET_WERROR=ON -DLOOMSET_SANITIZE=ON -DLOOMSET_CORE_ONLY=ON \
    -DCMAKE_BUILD_TYPE=Debug
cd "$build"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --output-on-failure --timeout 1800 -j "$(nproc)"
