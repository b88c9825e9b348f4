/*
 * Keeps a set of bytes in two forms that must agree: a flag table for single lookups and a packed
 * member list from which the vector scans build their patterns. insert and erase update both. The
 * scans choose their path by the number of members, and the table handles the bytes left over
 * after the last full 16-byte block.
 */
#include "library/util/byte_set.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace loomset {

#if defined(__SSE2__)
namespace {

// One 16-byte pattern per member.
void fill_patterns(const std::uint8_t* members, std::size_t size, __m128i* patterns) {
    for (std::size_t k = 0; k < size; ++k)
        patterns[k] = _mm_set1_epi8(static_cast<char>(members[k]));
}

// The 16 bytes at `at` compared with every pattern: all ones where a byte is a member.
__m128i member_bytes(const char* at, const __m128i* patterns, std::size_t size) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    // patterns[0] is read without a test, so callers must rule out the empty set first.
    __m128i hit = _mm_cmpeq_epi8(block, patterns[0]);
    for (std::size_t k = 1; k < size; ++k)
        hit = _mm_or_si128(hit, _mm_cmpeq_epi8(block, patterns[k]));
    return hit;
}

}  // namespace
#endif

void ByteSet::insert(char c) {
    const auto b = static_cast<unsigned char>(c);
    // A duplicate would take a second slot; skipping it keeps size_ within the 256 slots of
    // members_.
    if (table_[b]) return;
    table_[b] = true;
    members_[size_++] = b;
}

void ByteSet::erase(char c) {
    const auto b = static_cast<unsigned char>(c);
    if (!table_[b]) return;
    table_[b] = false;
    auto* end = members_.data() + size_;
    // Later members move down one slot, so the list stays packed: {a, b, c} without b becomes {a,
    // c}.
    std::remove(members_.data(), end, b);
    --size_;
}

std::size_t ByteSet::find_in(std::string_view text) const {
    if (size_ == 0 || text.empty()) return std::string_view::npos;
    if (size_ == 1) {  // the C library's search is wider than ours
        const void* hit = std::memchr(text.data(), members_[0], text.size());
        return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text.data())
                   : std::string_view::npos;
    }
    std::size_t i = 0;
#if defined(__SSE2__)
    // wanted has room for kVectorMembers patterns, so a larger set must skip this block; i then
    // stays 0 and the table loop covers the whole text.
    if (size_ <= kVectorMembers) {
        __m128i wanted[kVectorMembers];
        fill_patterns(members_.data(), size_, wanted);
        for (; i + 16 <= text.size(); i += 16) {
            const __m128i hit = member_bytes(text.data() + i, wanted, size_);
            // Bit n of the mask belongs to byte n of the block, so the lowest set bit is the first
            // hit: bit 3 at i = 32 gives 35.
            if (const int mask = _mm_movemask_epi8(hit))
                return i + static_cast<std::size_t>(__builtin_ctz(mask));
        }
    }
#endif
    for (; i < text.size(); ++i)
        if (table_[static_cast<unsigned char>(text[i])]) return i;
    return std::string_view::npos;
}

std::size_t ByteSet::count_in(std::string_view text) const {
    if (size_ == 0) return 0;
    std::size_t count = 0;
    std::size_t i = 0;
#if defined(__SSE2__)
    if (size_ <= kVectorMembers) {
        __m128i wanted[kVectorMembers];
        fill_patterns(members_.data(), size_, wanted);
        const __m128i zero = _mm_setzero_si128();
        while (i + 16 <= text.size()) {
            // Byte counters: a hit compares as 0xFF, so subtracting it adds one; 255 blocks at
            // most before they are summed.
            __m128i counters = zero;
            // Keeps i + 16 within the text: for 40 bytes end is 25, so blocks start at 0 and 16
            // and the last 8 bytes go to the table loop.
            const std::size_t end = std::min(text.size() - 15, i + 255 * 16);
            for (; i < end; i += 16)
                counters = _mm_sub_epi8(counters, member_bytes(text.data() + i, wanted, size_));
            // Adds up the eight counters of each half into a 64-bit lane; the two lanes are then
            // summed.
            const __m128i sums = _mm_sad_epu8(counters, zero);
            count += static_cast<std::size_t>(_mm_cvtsi128_si64(sums)) +
                     static_cast<std::size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
        }
    }
#endif
    for (; i < text.size(); ++i)
        count += table_[static_cast<unsigned char>(text[i])];
    return count;
}

}  // namespace loomset
