#pragma once
// How every engine chooses the instruction set of its column and pair kernels: a kernel is
// compiled for some members of Kernel (functions with [[gnu::target]]), and the engine runs
// the one active_kernel() names, or the widest narrower one it has.

#include <vector>

namespace loomset::engines::simd {

// Narrowest first. avx512 means AVX-512 F and BW.
enum class Kernel { generic, avx2, avx512 };

// "generic", "avx2", "avx512".
const char* kernel_name(Kernel kernel);
// Whether this CPU runs the kernel.
bool cpu_has(Kernel kernel);
// AVX-512 VBMI (byte permutes across the whole register), which some avx512 kernels need too.
bool cpu_has_avx512_vbmi();
// The kernels this CPU runs, narrowest first.
std::vector<Kernel> supported_kernels();
// The widest kernel this CPU runs, or a narrower one named by the environment variable
// LOOMSET_KERNEL ("generic", "avx2" or "avx512"; read once), to measure the narrower kernels
// on a wider CPU.
Kernel active_kernel();

}  // namespace loomset::engines::simd
