#!/usr/bin/env bash
# Installs what is missing, builds, and starts Loomset with the given paths.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build"
bin="$root/build/bin"

# Whether a window can be shown here; answers at once, never waits for a display.
has_display() {
    case "${QT_QPA_PLATFORM:-}" in
        offscreen* | minimal*) return 1 ;;
        "" | xcb* | wayland*) ;;
        *) return 0 ;;  # another platform the user chose (eglfs, vnc, ...)
    esac
    [[ -n "${WAYLAND_DISPLAY:-}" ]] && return 0
    [[ -n "${DISPLAY:-}" ]] || return 1
    # A DISPLAY left over from a closed session: ask the server, briefly.
    if command -v xdpyinfo >/dev/null; then
        timeout 3 xdpyinfo >/dev/null 2>&1 || return 1
    fi
}

if ! has_display; then
    echo "loomset: no display to open the window on (DISPLAY/WAYLAND_DISPLAY unset or not answering); the command-line programs need none: $bin/loomset-convert --help" >&2
    exit 1
fi
exec "$bin/loomset" "$@"
