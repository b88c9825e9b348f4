/*
 * Turns column letters into runs, relabels runs as rejected and expands them again into letters or
 * a mask. Only reject_short fuses blocks, so a list may hold adjacent blocks with the same letter.
 * No stage changes the total length, which lets reject_gaps find a block's columns by summing
 * lengths.
 */
#include "engines/colsieve/blocks.h"

#include <algorithm>

namespace loomset::engines::colsieve {

namespace {

constexpr char kRejected = letter(PositionVerdict::Rejected);

// The flag stays set while blocks are being rejected, so rejection runs on until a HighlyConserved
// block clears it. Rejected, Conserved, HighlyConserved, Conserved becomes Rejected, Rejected,
// HighlyConserved, Conserved.
void flank_pass(auto first, auto last) {
    bool after_rejected = false;  // the ends of the alignment do not count as rejected
    for (auto it = first; it != last; ++it) {
        if (it->letter != letter(ConservationDegree::HighlyConserved) && after_rejected) {
            it->letter = kRejected;
        } else {
            after_rejected = it->letter == kRejected;
        }
    }
}

}  // namespace

BlockList blocks_from_letters(std::string_view letters) {
    BlockList blocks;
    std::size_t i = 0;
    while (i < letters.size()) {
        std::size_t j = i + 1;
        while (j < letters.size() && letters[j] == letters[i])
            ++j;
        blocks.push_back({letters[i], j - i});
        i = j;
    }
    return blocks;
}

std::string letters_from_blocks(const BlockList& blocks) {
    std::string out;
    for (const auto& b : blocks)
        out.append(b.length, b.letter);
    return out;
}

BlockList reject_nonconserved(BlockList blocks, long long cp) {
    for (auto& b : blocks) {
        if (b.letter == letter(ConservationDegree::NonConserved) && static_cast<long long>(b.length) > cp) {
            b.letter = kRejected;
        }
    }
    return blocks;
}

BlockList reject_flanks(BlockList blocks) {
    flank_pass(blocks.begin(), blocks.end());
    flank_pass(blocks.rbegin(), blocks.rend());
    return blocks;
}

BlockList reject_short(const BlockList& blocks, long long min_length) {
    BlockList out;
    out.reserve(blocks.size());
    std::size_t run_start = 0;
    std::size_t run_length = 0;
    // Between adjacent Rejected blocks the run is empty and the insert copies nothing. Blocks of 3
    // and 4 columns make a run of 7: a min_length of 8 turns them into one Rejected block, 7 keeps
    // both.
    auto close_run = [&](std::size_t run_end) {
        if (run_length > 0 && static_cast<long long>(run_length) < min_length) {
            out.push_back({kRejected, run_length});
        } else {
            out.insert(out.end(), blocks.begin() + static_cast<std::ptrdiff_t>(run_start),
                       blocks.begin() + static_cast<std::ptrdiff_t>(run_end));
        }
        run_length = 0;
    };
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (blocks[i].letter == kRejected) {
            close_run(i);
            out.push_back(blocks[i]);
            run_start = i + 1;
        } else {
            run_length += blocks[i].length;
        }
    }
    // The last run has no Rejected block after it to close it.
    close_run(blocks.size());
    return out;
}

BlockList reject_gaps(BlockList blocks, const std::vector<std::size_t>& gappy_prefix) {
    std::size_t start = 0;
    for (auto& b : blocks) {
        const std::size_t end = start + b.length;
        // With only column 1 gappy the prefix starts 0, 0, 1, 1, so a block over columns 1 and 2
        // compares 1 with 0 and is rejected.
        if (b.letter == letter(ConservationDegree::NonConserved) && gappy_prefix[end] > gappy_prefix[start]) {
            b.letter = kRejected;
        }
        start = end;
    }
    return blocks;
}

std::string mask_from_blocks(const BlockList& blocks) {
    std::string mask;
    for (const auto& b : blocks) {
        mask.append(b.length, b.letter == kRejected ? kRejected : letter(PositionVerdict::Accepted));
    }
    return mask;
}

}  // namespace loomset::engines::colsieve
