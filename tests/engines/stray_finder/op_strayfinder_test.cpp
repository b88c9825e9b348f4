/*
 * Runs the operation on small markers and checks what it stores under each name: the rejected
 * sample ids, or a text when the run fails. Console output goes to a sink that drops it.
 */
#include <gtest/gtest.h>

#include "engines/stray_finder/op_strayfinder.h"
#include "library/util/output.h"

namespace loomset::engines {
namespace {

class Discard : public OutputSink {
public:
    void write(std::string_view) override {}
};

// Ids count from 1, so "s5" is the fifth sequence.
GeneSeries gene(const std::string& name, std::vector<std::optional<std::string>> sequences) {
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < sequences.size(); ++i)
        ids.push_back("s" + std::to_string(i + 1));
    return GeneSeries(Series::seqids(name, std::move(ids), std::move(sequences)));
}

using Rejected = std::vector<std::string>;

TEST(OpStrayfinder, RecordsRejectedSamplesOrTheFailurePerMarker) {
    auto guard = redirect(std::make_shared<Discard>());
    OpStrayfinder op(20.0);
    EXPECT_EQ(op.get("iqr").as_real(), 20.0);

    auto odd = gene("COI", {"ACGTACGT", "ACGTACGT", "ACGTACGT", "ACGTACGT", "ACGTACGA"});
    auto out = op.call(odd);
    // Comparing pointers shows that the result shares the input's sequences and does not copy or
    // filter them.
    EXPECT_EQ(out->column().sequences_ptr().get(), odd.column().sequences_ptr().get());
    EXPECT_EQ(std::get<Rejected>(op.outliers.at("COI")), Rejected{"s5"});

    // Lengths 4 and 2 cannot be compared, yet the call returns and leaves a message in place of a
    // list.
    op.call(gene("16S", {"ACGT", "AC"}));
    ASSERT_TRUE(std::holds_alternative<std::string>(op.outliers.at("16S")));
    EXPECT_FALSE(std::get<std::string>(op.outliers.at("16S")).empty());

    op.call(gene("COI", {"ACGT", "acgt", "ACGT"}));  // the later pass of a marker wins
    EXPECT_EQ(std::get<Rejected>(op.outliers.at("COI")), Rejected{});
}

}  // namespace
}  // namespace loomset::engines
