#!/usr/bin/env bash
# The Debian package as a user meets it: built by CPack from the build folder, installed with
# apt-get, its window started and quit on a private X display (Xvfb), the examples converted by
# the installed loomset-convert, the engines run by the installed loomset-worker, its manual
# pages and desktop entry found; then removed again. Exits non-zero on any failure, and removes
# the package and its temporary files whatever happens.
# Reuses the build folder (LOOMSET_BUILD_DIR, build/ by default) when it holds a full build
# without sanitizers; configures one (without the tests) when there is none.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${LOOMSET_BUILD_DIR:-$root/build}
[[ "$build" = /* ]] || build="$root/$build"

say() { echo "package-test: $*"; }
fail() {
    echo "package-test: $*" >&2
    exit 1
}
# Runs a command with its output in $work/LOG, shown only when it fails.
# Usage: quietly LOG WHAT COMMAND...
quietly() {
    local log=$work/$1 what=$2
    shift 2
    "$@" >"$log" 2>&1 || {
        sed 's/^/  | /' "$log" >&2
        fail "$what failed"
    }
}

SUDO=()
if [[ $(id -u) -ne 0 ]]; then
    SUDO=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive

work=$(mktemp -d)
installed=no
cleanup() {
    if [[ $installed == yes ]]; then
        "${SUDO[@]}" apt-get remove -y -qq loomset >/dev/null 2>&1 || echo "package-test: could not remove the package loomset" >&2
    fi
    rm -rf "$work"
}
trap cleanup EXIT

"$root/scripts/setup.sh"

# The package holds the programs as built: a core-only or sanitizer build cannot make it.
if [[ -f "$build/CMakeCache.txt" ]]; then
    for option in LOOMSET_CORE_ONLY LOOMSET_SANITIZE LOOMSET_TSAN LOOMSET_FUZZ; do
        if grep -q "^$option:BOOL=ON$" "$build/CMakeCache.txt"; then
            fail "$build is configured with $option=ON; a package needs a full build without sanitizers (set LOOMSET_BUILD_DIR to another folder)"
        fi
    done
else
    cmake -S "$root" -B "$build" -G Ninja -DLOOMSET_WERROR=ON -DLOOMSET_TESTS=OFF >/dev/null
fi

# Builds what is out of date (nothing, after scripts/test.sh), then the package.
quietly package.log "cmake --build $build --target package" \
    cmake --build "$build" --target package --parallel "$(nproc)"
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
deb="$build/loomset_${version}_$(dpkg --print-architecture).deb"
[[ -s "$deb" ]] || fail "no package $deb after the build"
say "built $deb ($(du -k "$deb" | cut -f1) KiB)"

# What the package declares: the libraries the programs link (read by dpkg-shlibdeps) and the
# engines they start.
depends=$(dpkg-deb --field "$deb" Depends)
for needed in mafft fasttree libqt6widgets6 libqt6svg6 libzip4 libarchive13 libutf8proc2 libmimalloc2.0; do
    grep -Eq "(^|, )$needed( |,|$)" <<<"$depends" || fail "the package does not depend on $needed: Depends: $depends"
done
contents=$(dpkg-deb --contents "$deb" | awk '{print $6}')
for file in /usr/bin/loomset /usr/bin/loomset-convert /usr/bin/loomset-worker \
    /usr/share/loomset/resources/genetic_codes.json /usr/share/applications/loomset.desktop \
    /usr/share/icons/hicolor/scalable/apps/loomset.svg /usr/share/man/man1/loomset.1.gz \
    /usr/share/man/man1/loomset-convert.1.gz /usr/share/man/man1/loomset-worker.1.gz; do
    grep -qx "\.$file" <<<"$contents" || fail "$deb holds no $file"
done

# apt reads a local package as its own unprivileged user: give it a copy it can read.
chmod 755 "$work"
cp "$deb" "$work/"
chmod 644 "$work/$(basename "$deb")"
installed=yes
quietly install.log "apt-get install ./$(basename "$deb")" \
    "${SUDO[@]}" apt-get install -y -qq --reinstall "$work/$(basename "$deb")"
[[ $(dpkg-query -W -f='${Status}' loomset) == "install ok installed" ]] || fail "loomset is not installed after apt-get install"
say "installed $(dpkg-query -W -f='${Package} ${Version}' loomset)"

# The installed programs, run as a user runs them: from elsewhere, finding their resources
# under /usr/share/loomset and the engines where Debian puts them.
unset LOOMSET_RESOURCES LOOMSET_WORKER LOOMSET_FASTTREE MAFFT_BINARIES
cd "$work"
LOOMSET_PROGRAM=/usr/bin/loomset bash "$root/scripts/smoke-window.sh"

for example in COI.fas 16S.phy nuclear.zip; do
    name=${example%.*}
    quietly convert.log "/usr/bin/loomset-convert examples/$example to nexus" \
        /usr/bin/loomset-convert "$root/examples/$example" "$work" "$name" file nexus
    [[ -s "$work/$name.nex" ]] || fail "/usr/bin/loomset-convert wrote no $work/$name.nex"
    [[ $(head -c 6 "$work/$name.nex") == "#NEXUS" ]] || fail "$work/$name.nex is not a NEXUS file"
done
for marker in rag1 tyr; do
    grep -qi "charset $marker" "$work/nuclear.nex" || fail "$work/nuclear.nex has no character set $marker"
done
say "/usr/bin/loomset-convert: examples/COI.fas, 16S.phy and nuclear.zip converted to NEXUS"

quietly mafft.log "/usr/bin/loomset-worker mafft examples/COI.fas" \
    /usr/bin/loomset-worker mafft "$root/examples/COI.fas" --save "$work/COI.aligned.fas"
[[ $(grep -c '^>' "$work/COI.aligned.fas") == 6 ]] || fail "$work/COI.aligned.fas does not hold the 6 samples of COI"
/usr/bin/loomset-worker fasttree -nt -quiet "$work/COI.aligned.fas" >"$work/COI.tre" 2>"$work/fasttree.log" || {
    sed 's/^/  | /' "$work/fasttree.log" >&2
    fail "/usr/bin/loomset-worker fasttree on $work/COI.aligned.fas failed"
}
[[ $(head -c 1 "$work/COI.tre") == "(" ]] || fail "$work/COI.tre is not a tree"
say "/usr/bin/loomset-worker: COI aligned with MAFFT, its tree computed with FastTree"

for program in loomset loomset-convert loomset-worker; do
    page=$(man -w "$program" 2>/dev/null) || fail "man -w $program finds no manual page"
    [[ $page == /usr/share/man/man1/$program.1.gz ]] || fail "man -w $program finds $page, not the package's page"
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null) ||
        fail "man cannot show $page: $warnings"
    [[ -z $warnings ]] || fail "$page: $warnings"
done
say "manual pages: $(man -w loomset loomset-convert loomset-worker | tr '\n' ' ')"

entry=/usr/share/applications/loomset.desktop
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$entry" || fail "$entry does not validate"
    say "$entry validates"
else
    say "desktop-file-validate is not installed: $entry not validated"
fi
exec_program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
[[ $(command -v "$exec_program") == /usr/bin/loomset ]] || fail "$entry starts $exec_program, not /usr/bin/loomset"
icon=$(sed -n 's/^Icon=//p' "$entry")
[[ -f /usr/share/icons/hicolor/scalable/apps/$icon.svg ]] || fail "the icon $icon of $entry is not in the hicolor theme"

cd "$root"
quietly remove.log "apt-get remove loomset" "${SUDO[@]}" apt-get remove -y -qq loomset
installed=no
[[ ! -e /usr/bin/loomset && ! -e $entry ]] || fail "apt-get remove loomset left its files behind"
say "removed loomset; all checks passed"
