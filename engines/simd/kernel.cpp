/*
 * Asks the CPU which instruction sets it offers and settles once per process on the kernel to run.
 * The choice rests on the enumerators' order, narrowest first, which the lists here repeat.
 */
#include "engines/simd/kernel.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace loomset::engines::simd {

const char* kernel_name(Kernel kernel) {
    switch (kernel) {
        case Kernel::generic:
            return "generic";
        case Kernel::avx2:
            return "avx2";
        case Kernel::avx512:
            return "avx512";
    }
    return "unknown";
}

bool cpu_has(Kernel kernel) {
#if defined(__x86_64__) && defined(__GNUC__)
    // Needed when a static initialiser gets here before the CPU data is set up; repeated calls are
    // harmless.
    __builtin_cpu_init();
    switch (kernel) {
        case Kernel::generic:
            return true;
        case Kernel::avx2:
            return __builtin_cpu_supports("avx2");
        case Kernel::avx512:
            return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
    }
    return false;
#else
    return kernel == Kernel::generic;
#endif
}

bool cpu_has_avx512_vbmi() {
#if defined(__x86_64__) && defined(__GNUC__)
    __builtin_cpu_init();
    return cpu_has(Kernel::avx512) && __builtin_cpu_supports("avx512vbmi");
#else
    return false;
#endif
}

std::vector<Kernel> supported_kernels() {
    std::vector<Kernel> kernels;
    for (Kernel kernel : {Kernel::generic, Kernel::avx2, Kernel::avx512})
        if (cpu_has(kernel)) kernels.push_back(kernel);
    return kernels;
}

Kernel active_kernel() {
    static const Kernel kernel = [] {
        // Never empty: generic is supported on every platform.
        Kernel widest = supported_kernels().back();
        const char* value = std::getenv("LOOMSET_KERNEL");
        const std::string_view name = value != nullptr ? value : "";
        // A request can only narrow: "avx512" where avx2 is the widest gives min(avx512, avx2) =
        // avx2. An unset or unknown name matches none and leaves the widest.
        for (Kernel k : {Kernel::generic, Kernel::avx2, Kernel::avx512})
            if (name == kernel_name(k)) return std::min(k, widest);
        return widest;
    }();
    return kernel;
}

}  // namespace loomset::engines::simd
