#!/usr/bin/env bash
# Installs what is missing, builds, and starts Loomset with the given paths.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build"
bin="$root/build/bin"

if [[ -x "$bin/loomset" ]]; then
    exec "$bin/loomset" "$@"
fi

# The window is not there yet: say what can be used.
cat <<MSG
Loomset is built in $bin.
The wizard window is not part of this build yet. Available now:
MSG
for program in loomset-convert loomset-worker; do
    [[ -x "$bin/$program" ]] && echo "  $bin/$program --help"
done
echo "  $bin/library_tests   (the core's tests; scripts/test.sh runs them all)"
echo "Example data to try: $root/examples/"
