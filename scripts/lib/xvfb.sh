# Sourced by the scripts that need a display without a screen: starts a private Xvfb on a free
# display number, exports DISPLAY, and stops it when the calling script exits.
# Usage: start_xvfb [WIDTHxHEIGHTxDEPTH]

start_xvfb() {
    local screen=${1:-1280x1024x24} fdfile
    command -v Xvfb >/dev/null || {
        echo "Xvfb is not installed (scripts/setup.sh installs it)" >&2
        return 1
    }
    fdfile=$(mktemp)
    # -displayfd: Xvfb picks a free display and writes its number once it accepts clients.
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$fdfile" 2>/dev/null &
    XVFB_PID=$!
    # Qt wants a private runtime folder; a display without a session has none.
    if [[ -z "${XDG_RUNTIME_DIR:-}" ]]; then
        XDG_RUNTIME_DIR=$(mktemp -d)
        export XDG_RUNTIME_DIR
        XVFB_RUNTIME_DIR=$XDG_RUNTIME_DIR
    fi
    trap 'kill "$XVFB_PID" 2>/dev/null || true; wait "$XVFB_PID" 2>/dev/null || true; [[ -z "${XVFB_RUNTIME_DIR:-}" ]] || rm -rf "$XVFB_RUNTIME_DIR"' EXIT
    local i
    for ((i = 0; i < 100; i++)); do
        [[ -s "$fdfile" ]] && break
        sleep 0.05
    done
    if [[ ! -s "$fdfile" ]]; then
        rm -f "$fdfile"
        echo "Xvfb did not start" >&2
        return 1
    fi
    export DISPLAY=":$(head -n1 "$fdfile")"
    rm -f "$fdfile"
    unset WAYLAND_DISPLAY
    export QT_QPA_PLATFORM=xcb
}

# Waits up to ten seconds for the program started in the background as $1 to end and sets
# `status` to its exit code, or to nothing when it is still running (run it in the script's own
# shell, not in $(...): only the parent can wait for the program).
wait_exit() {
    local pid=$1 i
    status=""
    for ((i = 0; i < 100; i++)); do
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid" && status=0 || status=$?
            return 0
        fi
        sleep 0.1
    done
}
