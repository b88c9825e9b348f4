/*
 * Checks the search for stop codons on both strands and the reading of a frame's last codon. A
 * reference built on plain strings and the genetic code descriptions runs beside the mask-based
 * functions on random sequences and must agree with them; hand-worked cases then fix the
 * conventions. Positions count from 0 in the stored text on both strands, while codons of negative
 * frames are given as read on the reverse strand.
 */
#include "library/codons/stop_codons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>

#include "library/codons/genetic_code.h"
#include "library/codons/reading_combinations.h"
#include "library/util/error.h"

namespace loomset {
namespace {

using F = ReadingFrame;

CodonMask standard_stops() {
    return GeneticCode(1).stop_mask();
}

// --- A plain reference, written straight from the rules with strings, for random checks ---

std::string upper(std::string s) {
    for (auto& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Case is kept, since last_codon returns letters as stored. A character outside the eight listed,
// such as a gap or N, is only moved: T-AC becomes GT-A.
std::string reverse_complement(std::string_view s) {
    std::string out(s.rbegin(), s.rend());
    for (auto& c : out) {
        const std::string from = "ACGTacgt", to = "TGCAtgca";
        if (auto p = from.find(c); p != std::string::npos) c = to[p];
    }
    return out;
}

std::set<std::string> stops_from_table(int id) {
    const std::string bases = "TCAG";
    const auto& marks = gc_descriptions().at(id).sncbieaa;
    std::set<std::string> out;
    // The 64 marks follow the codons in TCAG order, first base slowest: i = 10 gives T (10 / 16 =
    // 0), A (10 / 4 % 4 = 2) and A (10 % 4 = 2), so TAA.
    for (int i = 0; i < 64; ++i) {
        if (marks[i] == '*') out.insert({bases[i / 16], bases[i / 4 % 4], bases[i % 4]});
    }
    return out;
}

std::vector<StopCodonHit> reference_hits(std::string_view s, const std::set<std::string>& stops,
                                         bool reverse) {
    std::vector<StopCodonHit> out;
    const std::size_t n = s.size();
    for (std::size_t i = 0; i + 3 <= n; ++i) {
        const std::string codon =
            upper(reverse ? reverse_complement(s.substr(i, 3)) : std::string(s.substr(i, 3)));
        if (!stops.count(codon)) continue;
        // Forward frames count from the start, reverse ones from the end: in 11 letters, CTA at 7
        // has 11 - 10 = 1 letter after it, so 1 % 3 + 1 = 2 and the frame is -2.
        const int frame = reverse ? -static_cast<int>((n - (i + 3)) % 3 + 1) : static_cast<int>(i % 3 + 1);
        out.push_back({codon, static_cast<F>(frame), i});
    }
    return out;
}

std::optional<std::string> reference_last_codon(std::string_view s, int frame) {
    const std::string text = frame > 0 ? std::string(s) : reverse_complement(s);
    const std::size_t o = static_cast<std::size_t>(std::abs(frame) - 1), n = text.size();
    if (n < o + 3) return std::nullopt;
    // Drops an incomplete codon at the end: 10 letters in +1 leave 10 % 3 = 1 over, so end is 9
    // and the codon starts at 6.
    const std::size_t end = n - (n - o) % 3;
    return text.substr(end - 3, 3);
}

ReadingCombinations reference_combinations_unknown(std::string_view s) {
    ReadingCombinations out;
    for (int id : genetic_code_tables().ids) {
        const auto stops = stops_from_table(id);
        std::map<F, int> per_frame;
        for (bool reverse : {false, true}) {
            for (const auto& hit : reference_hits(s, stops, reverse))
                ++per_frame[hit.frame];
        }
        for (F frame : kSixFrames) {
            // A frame without hits counts as 0, as operator[] creates its entry. One stop is still
            // allowed; two rule the frame out for this table.
            if (per_frame[frame] < 2) out.insert({GeneticCode(id), frame});
        }
    }
    return out;
}

TEST(StopCodons, AgreeWithAPlainReferenceOnRandomSequences) {
    // The seed is fixed and the engine's output is set by the C++ standard, so a failing sequence
    // comes back on the next run.
    std::mt19937 random(20240601);
    const std::string alphabet = "ACGTACGTacgt-N?t";
    for (int round = 0; round < 3000; ++round) {
        std::string s(random() % 40, 'A');
        for (auto& c : s)
            c = alphabet[random() % alphabet.size()];
        SCOPED_TRACE(s);
        const int id = genetic_code_tables().ids[random() % genetic_code_tables().ids.size()];
        const auto stops = stops_from_table(id);
        const auto mask = GeneticCode(id).stop_mask();
        ASSERT_EQ(detect_stop_codons(s, mask), reference_hits(s, stops, false));
        ASSERT_EQ(detect_reverse_stop_codons(s, mask), reference_hits(s, stops, true));
        for (F frame : kSixFrames)
            ASSERT_EQ(last_codon(s, frame), reference_last_codon(s, value(frame)));
        // Done in 300 of the 3000 rounds, as the reference scans both strands again for every
        // table.
        if (round % 10 == 0) {
            ASSERT_EQ(detect_reading_combinations(s), reference_combinations_unknown(s));
        }
    }
}

TEST(StopCodons, StandardExampleOnBothStrands) {
    // ATG TAA CCT AG: TAA at 3 (+1), TAG at 8 (+3); CTA at 7 is TAG on the reverse strand (-2).
    EXPECT_EQ(detect_stop_codons("ATGTAACCTAG", standard_stops()),
              (std::vector<StopCodonHit>{{"TAA", F::P1, 3}, {"TAG", F::P3, 8}}));
    EXPECT_EQ(detect_reverse_stop_codons("ATGTAACCTAG", standard_stops()),
              (std::vector<StopCodonHit>{{"TAG", F::N2, 7}}));
}

TEST(StopCodons, CaseGapsAndOverlaps) {
    // Lower case counts and is reported in upper case.
    EXPECT_EQ(detect_stop_codons("ccTaA", standard_stops()), (std::vector<StopCodonHit>{{"TAA", F::P3, 2}}));
    // A codon split by a gap is no stop; gaps are not skipped.
    EXPECT_TRUE(detect_stop_codons("TA-A", standard_stops()).empty());
    EXPECT_TRUE(detect_reverse_stop_codons("TT-A", standard_stops()).empty());
    // Overlapping stops all count: TAG at 0 and AGA at 1 in the vertebrate mitochondrial code.
    EXPECT_EQ(detect_stop_codons("TAGA", GeneticCode(2).stop_mask()),
              (std::vector<StopCodonHit>{{"TAG", F::P1, 0}, {"AGA", F::P2, 1}}));
    // U is not T.
    EXPECT_TRUE(detect_stop_codons("UAA", standard_stops()).empty());
}

// A reverse hit gets its frame from the letters after it. A stop at the very end has none, so it
// is in -1 whatever the length; 3 to 6 letters cover all remainders by three.
TEST(StopCodons, StopEndingTheSequenceIsInFrameMinusOne) {
    for (const std::string s : {"TTA", "CTTA", "GGTTA", "ACGTTA", "gcctta"}) {
        const auto hits = detect_reverse_stop_codons(s, standard_stops());
        ASSERT_EQ(hits.size(), 1U) << s;
        EXPECT_EQ(hits[0].codon, "TAA");
        EXPECT_EQ(hits[0].frame, F::N1) << s;
    }
}

TEST(LastCodon, BothStrands) {
    struct Case {
        const char* sequence;
        F frame;
        std::optional<std::string> codon;
    };
    const Case cases[] = {
        {"ATGAAATAA", F::P1, "TAA"},
        {"ATGAAATAAC", F::P1, "TAA"},
        {"ATGAAATAACG", F::P1, "TAA"},
        {"CATGAAATAA", F::P2, "TAA"},
        {"GCATGTAA", F::P3, "TAA"},
        {"AT", F::P1, std::nullopt},
        {"ATG", F::P2, std::nullopt},
        {"ATGA", F::P2, "TGA"},
        {"ATGAA", F::P3, "GAA"},
        // Negative frames read from the start of the stored text, reverse complemented.
        {"TTACCC", F::N1, "TAA"},
        {"tTaCCCG", F::N1, "GtA"},
        {"TTACCCG", F::N2, "TAA"},
        {"ttaCCCGG", F::N3, "taa"},
        {"-TAC", F::N1, "GTA"},
        {"T-AC", F::N1, "GT-"},
        {"AC", F::N1, std::nullopt},
        {"", F::N3, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(last_codon(c.sequence, c.frame), c.codon) << c.sequence << " " << label(c.frame);
    }
    // Unknown has the value 0, which gives neither strand nor offset. It must throw, as nullopt
    // already means a sequence too short for the frame.
    EXPECT_THROW(last_codon("ATGAAA", F::Unknown), ValueError);
}

}  // namespace
}  // namespace loomset
