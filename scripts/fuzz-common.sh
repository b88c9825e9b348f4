# Shared by scripts/fuzz-seeds.sh and bench/fuzz (sourced): builds the libFuzzer targets
# with clang into $fuzz_build and knows where each target's seeds are.
# Needs: $root (the source tree).

fuzz_build=${LOOMSET_FUZZ_BUILD_DIR:-$root/build-fuzz}
fuzz_targets=(detect_file detect_zip fasta phylip ali tab nexus_tokenizer nexus zip)

fuzz_setup_and_build() {
    "$root/scripts/setup.sh" --fuzz
    if [[ ! -f "$fuzz_build/build.ninja" ]]; then
        CC=clang CXX=clang++ cmake -S "$root" -B "$fuzz_build" -G Ninja -DLOOMSET_FUZZ=ON \
            -DLOOMSET_CORE_ONLY=ON -DLOOMSET_TESTS=OFF -DLOOMSET_WERROR=ON \
            -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    fi
    cmake --build "$fuzz_build" --target fuzz_targets --parallel "$(nproc)"
}

# The folders whose files seed a target: hand-made seeds, the examples, the real-world
# corpus (when present) and the inputs of earlier findings.
fuzz_seed_dirs() {
    local target=$1
    local corpus=${LOOMSET_CORPUS_DIR:-$root/../shared/corpus}
    local dirs=("$root/examples")
    [[ -d "$root/fuzz/seeds/$target" ]] && dirs+=("$root/fuzz/seeds/$target")
    [[ -d "$corpus" ]] && dirs+=("$corpus")
    [[ -d "$root/tests/data/fuzz/$target" ]] && dirs+=("$root/tests/data/fuzz/$target")
    printf '%s\n' "${dirs[@]}"
}

# libFuzzer options that a target needs beyond the defaults.
fuzz_options() {
    case $1 in
        nexus | nexus_tokenizer) echo "-dict=$root/fuzz/nexus.dict" ;;
    esac
}
