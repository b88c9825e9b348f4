/*
 * Turns an alignment into lower-cased bytes, first to measure its columns and then to build a
 * table of the selected ones. alignment_length has to succeed first, because the later steps read
 * every record up to that length through raw pointers. Its result goes to column_statistics, whose
 * gap counts kept_columns turns into ascending column indices, and those tell ComparisonTable what
 * to copy. Statistics and table share one folding rule, so ASCII case makes no difference in
 * either.
 */
#include "engines/stray_finder/character_table.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "library/util/error.h"

namespace loomset::engines::stray_finder {

namespace {

constexpr std::array<std::uint8_t, 256> make_fold_table() {
    std::array<std::uint8_t, 256> table{};
    for (std::size_t c = 0; c < 256; ++c) {
        table[c] = static_cast<std::uint8_t>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    }
    return table;
}

constexpr std::array<std::uint8_t, 256> kFold = make_fold_table();

// Lower-cases `n` bytes from `source` into `target`, 16 at a time (the table's rule as arithmetic).
void fold_row(const std::uint8_t* source, std::size_t n, std::uint8_t* target) {
    typedef std::uint8_t Bytes __attribute__((vector_size(16)));
    std::size_t c = 0;
    for (; c + 16 <= n; c += 16) {
        Bytes v;
        std::memcpy(&v, source + c, 16);
        // Unsigned bytes wrap, so one comparison tests both ends of the range: 'Z' gives 25 and
        // passes, 'a' gives 32 and fails, '-' (45 - 65) wraps to 236 and fails.
        const Bytes upper = (v - 'A') < 26;  // all ones where upper case
        v += upper & 32;
        std::memcpy(target + c, &v, 16);
    }
    // The tail shorter than 16 bytes goes through the table: for 20 bytes, the last 4.
    for (; c < n; ++c)
        target[c] = kFold[source[c]];
}

const std::uint8_t* bytes(const std::string& s) {
    return reinterpret_cast<const std::uint8_t*>(s.data());
}

}  // namespace

std::uint8_t fold_case(std::uint8_t c) {
    return kFold[c];
}

// The last record is the reference, so with lengths 10, 10, 9 the error names the first record,
// not the short one. Length 0 is accepted if all records share it.
std::size_t alignment_length(const InputSequence& input) {
    if (input.records.empty()) {
        throw ValueError("Marker '" + input.name + "' has no sequences to analyze.");
    }
    const InputRecord& last = input.records.back();
    const std::size_t length = last.sequence.size();
    for (const InputRecord& record : input.records) {
        if (record.sequence.size() != length) {
            throw ValueError("Sequences of marker '" + input.name + "' differ in length: '" + record.name +
                             "' has " + std::to_string(record.sequence.size()) + " characters, '" +
                             last.name + "' has " + std::to_string(length) + ".");
        }
    }
    return length;
}

ColumnStatistics column_statistics(const InputSequence& input, std::size_t length) {
    ColumnStatistics stats;
    stats.depth = input.records.size();
    stats.entropy.assign(length, 0.0);
    stats.gap_counts.assign(length, 0);
    const double depth = static_cast<double>(stats.depth);

    // Columns are counted a block at a time so the counters (32 KB) stay in the first-level
    // cache while every row passes over them. Only the characters that occur in the block are looked at
    // afterwards (in code order, the order of the sum), and their counters are cleared for the next block.
    constexpr std::size_t kColumns = 32;
    std::vector<std::uint32_t> counts(kColumns * 256, 0);
    std::array<std::uint8_t, 256> seen{};
    std::vector<std::size_t> present;
    for (std::size_t first = 0; first < length; first += kColumns) {
        const std::size_t width = std::min(kColumns, length - first);
        seen.fill(0);
        for (const InputRecord& record : input.records) {
            const std::uint8_t* row = bytes(record.sequence) + first;
            for (std::size_t c = 0; c < width; ++c) {
                const std::uint8_t code = kFold[row[c]];
                // Each column owns 256 adjacent counters, indexed by folded code.
                ++counts[c * 256 + code];
                seen[code] = 1;
            }
        }
        present.clear();
        for (std::size_t ch = 0; ch < 256; ++ch) {
            if (seen[ch]) present.push_back(ch);
        }
        for (std::size_t c = 0; c < width; ++c) {
            std::uint32_t* column = counts.data() + c * 256;
            // Read before the loop below, which clears this counter along with the others.
            stats.gap_counts[first + c] = column[static_cast<unsigned char>('-')];
            double sum = 0.0;  // over the characters in code order
            for (std::size_t ch : present) {
                // `present` covers the whole block, so a character may be missing from this
                // column. Its 0 * log2(0) would make the sum NaN.
                if (column[ch] == 0) continue;
                const double p = static_cast<double>(column[ch]) / depth;
                sum += p * std::log2(p);
                column[ch] = 0;
            }
            // Gaps count as a character here: A, a, C, - gives fractions 0.5, 0.25, 0.25 and an
            // entropy of 1.5 bits. A uniform column sums to 0, and the test keeps it from becoming
            // -0.0.
            stats.entropy[first + c] = sum == 0.0 ? 0.0 : -sum;
        }
    }
    return stats;
}

std::vector<std::size_t> kept_columns(const ColumnStatistics& stats, double gap_percent_cut) {
    const double cut = gap_percent_cut / 100.0;
    std::vector<std::size_t> kept;
    kept.reserve(stats.entropy.size());
    for (std::size_t c = 0; c < stats.entropy.size(); ++c) {
        // The cut is inclusive: at 20 percent with 10 records, 2 gaps stay and 3 are dropped.
        if (!(stats.gap_fraction(c) > cut)) kept.push_back(c);
    }
    return kept;
}

ComparisonTable::ComparisonTable(const InputSequence& input, const std::vector<std::size_t>& columns)
    : rows_(input.records.size()),
      columns_(columns.size()),
      stride_((columns.size() + kBlock - 1) / kBlock * kBlock) {
    // The zero fill supplies the row padding; 65 columns give a stride of 128, so 63 bytes stay
    // zero.
    data_.assign(rows_ * stride_, 0);
    // With strictly ascending indices, a last index of size - 1 means none was skipped: {0, 1, 2}
    // passes, {0, 2, 3} does not. The emptiness test must come first because back() needs an
    // element.
    const bool all = !columns.empty() && columns.back() + 1 == columns.size();
    for (std::size_t r = 0; r < rows_; ++r) {
        const std::uint8_t* source = bytes(input.records[r].sequence);
        std::uint8_t* target = data_.data() + r * stride_;
        if (all) {
            fold_row(source, columns_, target);
        } else {
            for (std::size_t c = 0; c < columns_; ++c)
                target[c] = kFold[source[columns[c]]];
        }
    }
}

}  // namespace loomset::engines::stray_finder
