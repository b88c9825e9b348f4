// Linked into every program (not into the test runners under sanitizers): the programs
// allocate through mimalloc, which replaces malloc and operator new process-wide.
//
// Why: a dataset is held as hundreds of thousands of separately allocated sequence texts
// (each about a kilobyte). glibc's allocator spends much of a large concatenation sorting
// its bins for such requests, and the kernel much of the rest faulting in 4 KiB pages one
// by one. mimalloc's size classes make each allocation cheap, and 2 MiB pages (transparent
// huge pages, where the system offers them) cut the page faults by a factor of 512.
// mimalloc otherwise commits the first segment of each thread page by page, on demand, which
// takes those pages out of the huge ones: the reader threads hold most of a dataset, so every
// segment is committed whole. Both settings are defaults: MIMALLOC_LARGE_OS_PAGES=0 or
// MIMALLOC_EAGER_COMMIT_DELAY=1 in the environment still restore mimalloc's own.

#include <mimalloc.h>

namespace {

const bool large_pages = [] {
    mi_option_set_enabled_default(mi_option_large_os_pages, true);
    mi_option_set_default(mi_option_eager_commit_delay, 0);
    return true;
}();

}  // namespace
