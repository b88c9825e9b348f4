// What the NEXUS writer does with characters that NEXUS takes as punctuation: a sequence
// holding one is refused (it would cut the matrix), a missing or gap character is quoted.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/formats/format_error.h"
#include "library/formats/nexus.h"
#include "nexus_test_helpers.h"
#include "support/test_support.h"

namespace loomset {
namespace {

using testing::nexus_gene;
using testing::stream_of;

TEST(NexusWriterPunctuation, SequenceThatWouldCutTheMatrixIsRefused) {
    for (const std::string sequence : {"A;C", "A[C", "A]C", "A'C", "A C", "A\tC", "A\nC"}) {
        testing::TempDir dir;
        auto gene = nexus_gene("G", {"s1", "s2"}, {"ACG", sequence});
        try {
            nexus::stream_to_path(stream_of({gene}), dir / "out.nex");
            ADD_FAILURE() << "wrote " << sequence;
        } catch (const FormatError& e) {
            EXPECT_NE(std::string(e.what()).find("sample 's2' in gene 'G'"), std::string::npos) << e.what();
        }
    }
}

TEST(NexusWriterPunctuation, MissingAndGapCharactersReadBack) {
    testing::TempDir dir;
    auto gene = nexus_gene("G", {"s1"}, {"AC"});
    gene.missing = ";";
    gene.gap = "=";
    nexus::stream_to_path(stream_of({gene}), dir / "out.nex");
    EXPECT_NE(testing::read_file(dir / "out.nex").find("Missing=';' Gap='='"), std::string::npos)
        << testing::read_file(dir / "out.nex");
    auto frame = nexus::dataframe_from_path(dir / "out.nex");
    auto back = frame.to_stream().next();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->missing, ";;");
    EXPECT_EQ(back->gap, "==");
}

}  // namespace
}  // namespace loomset
