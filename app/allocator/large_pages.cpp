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
//
// The settings take effect from here on. The main thread's first segment was mapped while
// the C++ runtime started, before them, so it is marked for huge pages here as well: the
// main thread builds the joined tables in it.

#include <mimalloc.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Marks the anonymous mapping that holds `address` for transparent huge pages. A hint only:
// nothing happens where the system offers none.
void advise_huge_pages(const void* address) {
    std::FILE* maps = std::fopen("/proc/self/maps", "re");
    if (maps == nullptr) return;
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    char* line = nullptr;
    std::size_t capacity = 0;
    while (::getline(&line, &capacity, maps) > 0) {
        // start-end perms offset device inode [name]
        unsigned long start = 0, end = 0, inode = 0;
        char perms[8] = {};
        int name_at = 0;
        if (std::sscanf(line, "%lx-%lx %7s %*s %*s %lu %n", &start, &end, perms, &inode, &name_at) < 4)
            continue;
        if (at < start || at >= end) continue;
        const bool unnamed = line[name_at] == '\0' || line[name_at] == '\n';
        if (inode == 0 && unnamed && std::strcmp(perms, "rw-p") == 0)
            ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
        break;
    }
    std::free(line);
    std::fclose(maps);
}

const bool large_pages = [] {
    mi_option_set_enabled_default(mi_option_large_os_pages, true);
    mi_option_set_default(mi_option_eager_commit_delay, 0);
    if (mi_option_is_enabled(mi_option_large_os_pages)) {
        void* probe = mi_malloc(64);  // lands in the main thread's current segment
        advise_huge_pages(probe);
        mi_free(probe);
    }
    return true;
}();

}  // namespace
