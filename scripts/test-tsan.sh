#!/usr/bin/env bash
# Builds the tests of the parts that run on several threads (ReadAhead, WorkerThread, Process)
# under ThreadSanitizer and runs them. Only that runner and the child programs it starts are
# built, so this stays quick.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${LOOMSET_TSAN_BUILD_DIR:-$root/build-tsan}
"$root/scripts/setup.sh"
if [[ ! -f "$build/build.ninja" ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DLOOMSET_WERROR=ON -DLOOMSET_TSAN=ON -DLOOMSET_TESTS=ON >/dev/null
fi
cmake --build "$build" --parallel "$(nproc)" --target threads_tests
cd "$build"
# The sanitizer's options and suppressions (tests/tsan-qt.supp) are set on the test itself.
ctest --output-on-failure --timeout 1800 -R '^threads_tests$'
