#!/usr/bin/env bash
# Pictures of the window for the README, taken on a private X display (Xvfb): the About page
# at normal size and at scale factor 2, the Files page with examples/ loaded (and with two files
# that spell sample names two ways, with its sample names dialog), the Markers
# page after it, the two align pages, the two trim pages (Colsieve chosen), the Codons page, the
# Export page with each of its three option dialogs, the Done page after an export into a
# scratch folder with its validation, and a summary report opened from it.
# Usage: scripts/screenshots.sh [OUTPUT_DIR]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${LOOMSET_BUILD_DIR:-$root/build}
[[ "$build" = /* ]] || build="$root/$build"
out=${1:-$root/docs/screenshots}
"$root/scripts/setup.sh"
[[ -f "$build/build.ninja" ]] || cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target loomset >/dev/null
. "$root/scripts/lib/xvfb.sh"
start_xvfb 2560x2048x24
mkdir -p "$out"

shoot() {  # NAME [ENV...] [-- INPUT...]
    local name=$1 envs=()
    shift
    while (($#)) && [[ $1 != -- ]]; do
        envs+=("$1")
        shift
    done
    (($#)) && shift
    env "${envs[@]}" LOOMSET_SCREENSHOT="$out/$name.png" timeout 60 "$build/bin/loomset" "$@"
}
shoot about
shoot about-scale2 QT_SCALE_FACTOR=2
examples=("$root/examples/COI.fas" "$root/examples/16S.phy" "$root/examples/nuclear.zip")
shoot files -- "${examples[@]}"
shoot markers LOOMSET_SCREENSHOT_STEP=filter -- "${examples[@]}"
shoot align-options LOOMSET_SCREENSHOT_STEP=align_options LOOMSET_SCREENSHOT_CLICK=strategy_fftns1 -- "${examples[@]}"
shoot align-sets LOOMSET_SCREENSHOT_STEP=align_sets LOOMSET_SCREENSHOT_CLICK=strategy_fftns1,alignAll -- "${examples[@]}"
shoot trim-options LOOMSET_SCREENSHOT_STEP=trim_options LOOMSET_SCREENSHOT_CLICK=gblocks -- "${examples[@]}"
shoot trim-sets LOOMSET_SCREENSHOT_STEP=trim_sets LOOMSET_SCREENSHOT_CLICK=gblocks,trimAll -- "${examples[@]}"
shoot codons LOOMSET_SCREENSHOT_STEP=codons -- "${examples[@]}"
shoot export LOOMSET_SCREENSHOT_STEP=export -- "${examples[@]}"
# The Export page's three option dialogs, opened by their buttons (the tree options only once a
# tree box is checked).
shoot export-validation LOOMSET_SCREENSHOT_STEP=export LOOMSET_SCREENSHOT_CLICK=diagnoserConfig -- "${examples[@]}"
shoot export-exclusion LOOMSET_SCREENSHOT_STEP=export LOOMSET_SCREENSHOT_CLICK=exclusionConfig -- "${examples[@]}"
shoot export-trees LOOMSET_SCREENSHOT_STEP=export LOOMSET_SCREENSHOT_CLICK=phyloConcat,phyloConfig -- "${examples[@]}"
# The Files page with one sample spelled two ways in two files, and its sample names dialog.
frogs=$(mktemp -d)
printf '>Bufo_bufo\nACGTACGTAC\n>Rana_temporaria\nACGAACGTAC\n>Hyla_arborea\nACGAACGTTC\n' >"$frogs/COI.fas"
printf '>Bufo bufo\nGGCCAAT\n>Rana_temporaria\nGGCAAAT\n>hyla_arborea\nGGCTAAT\n' >"$frogs/16S.fas"
shoot files-similar -- "$frogs/COI.fas" "$frogs/16S.fas"
shoot sample-names LOOMSET_SCREENSHOT_CLICK=sampleNamesButton -- "$frogs/COI.fas" "$frogs/16S.fas"
rm -rf "$frogs"
scratch=$(mktemp -d)
shoot done LOOMSET_SCREENSHOT_STEP=done LOOMSET_SCREENSHOT_SAVE="$scratch/frogs.nex" -- "${examples[@]}"
rm -rf "$scratch"/*
# The per-sample summary report opened from the Done page.
shoot record LOOMSET_SCREENSHOT_STEP=done LOOMSET_SCREENSHOT_SAVE="$scratch/frogs.nex" \
    LOOMSET_SCREENSHOT_RECORD=by_taxon -- "${examples[@]}"
rm -rf "$scratch"
