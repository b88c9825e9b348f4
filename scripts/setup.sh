#!/usr/bin/env bash
# Installs the Debian packages Loomset needs, only those that are missing.
# Idempotent and quick when everything is there. Uses sudo when not run as root.
# --fuzz adds what the fuzzing build needs (clang and its libFuzzer and sanitizer runtimes).
set -euo pipefail

PACKAGES=(
    # build
    cmake ninja-build g++ pkg-config clang-format
    # core libraries
    libzip-dev libarchive-dev libutf8proc-dev nlohmann-json3-dev
    # allocator of the programs
    libmimalloc-dev
    # tests and benchmarks; the tests open our outputs in IQ-TREE, MrBayes and Biopython
    libgtest-dev googletest libbenchmark-dev zip unzip bzip2 xz-utils iqtree mrbayes python3-biopython
    # user interface
    qt6-base-dev qt6-svg-dev qt6-scxml-dev libgl-dev libfontconfig-dev
    # the real window under a private X display (smoke test, keyboard-only export, screenshots,
    # start-up benchmark)
    xvfb xauth x11-utils xdotool
    # outside engines
    mafft fasttree
    # the Debian package (CPack reads the programs' libraries with file and dpkg-shlibdeps),
    # and its test: the installed manual pages and desktop entry
    dpkg-dev file man-db desktop-file-utils
)
FUZZ_PACKAGES=(clang libclang-rt-14-dev)

for arg in "$@"; do
    case $arg in
        --fuzz) PACKAGES+=("${FUZZ_PACKAGES[@]}") ;;
        *) echo "setup.sh: unknown option $arg" >&2; exit 2 ;;
    esac
done

missing=()
for pkg in "${PACKAGES[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done

if ((${#missing[@]} == 0)); then
    exit 0
fi

echo "Installing missing packages: ${missing[*]}"
SUDO=()
if [[ $(id -u) -ne 0 ]]; then
    SUDO=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
