// Operators piped onto streams: laziness, stream identity, and the writers' chain over
// real alignment files.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "library/formats/fasta.h"
#include "library/model/sanitize.h"
#include "library/model/sequence_utils.h"
#include "library/util/output.h"
#include "operator_test_helpers.h"
#include "support/test_support.h"

namespace loomset {
namespace {

using testing::make_gene;

// Discards whatever is written to it, so that output redirected here during the chain test does
// not reach the test log.
class NullOutput : public OutputSink {
public:
    void write(std::string_view) override {}
};

// A stream of `count` genes G0, G1, ... that counts how many genes were drawn from it.
GeneStream counting_stream(int count, int& drawn, std::optional<GeneStream::Source> source = std::nullopt) {
    // The position lives on the heap and is shared by copies of the lambda, so it survives this
    // function's return. The drawn counter, by contrast, is captured by reference and must outlive
    // the stream.
    auto next = std::make_shared<int>(0);
    return GeneStream(
        [count, next, &drawn]() -> std::optional<GeneSeries> {
            // The end is reported before anything is counted, and the position stays at count, so
            // further calls keep returning nullopt without changing drawn.
            if (*next == count) return std::nullopt;
            ++drawn;
            // The second sample is absent rather than empty, which gives later operators a row
            // without text to deal with.
            return make_gene("G" + std::to_string((*next)++), {{"s1", "acgt"}, {"s2", std::nullopt}});
        },
        std::move(source));
}

// Two counters watch the chain from both ends: drawn counts at the source, applied counts inside
// the chain ahead of the filter. Equal values show that genes travel one at a time instead of
// being collected between operators.
TEST(Piping, NothingIsDrawnBeforeTheConsumerAsks) {
    int drawn = 0;
    int applied = 0;
    GeneStream stream = counting_stream(4, drawn)
                            .pipe(OpCheckValid())
                            .pipe(OpApplyToGene([&](const GeneSeries& g) -> std::optional<GeneSeries> {
                                ++applied;
                                return g;
                            }))
                            .pipe(OpSequenceCase(TextCase::Upper))
                            .pipe(OpFilterGenes(GeneNameSet{"G1", "G3"}))
                            .pipe(OpMakeUniform("-"));
    EXPECT_EQ(drawn, 0);
    EXPECT_EQ(applied, 0);
    // One gene asked for: the source is drawn up to the first gene that passes the filter.
    auto first = stream.next();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name(), "G1");
    // G1 was "acgt" and an absent text. The case operator makes the first "ACGT", and the uniform
    // step fills the absent row with four padding characters to match its length.
    EXPECT_EQ(testing::texts(first->column()), (std::vector<std::string>{"ACGT", "----"}));
    // G0 was drawn and applied, then dropped by the filter; G1 was the second draw.
    EXPECT_EQ(drawn, 2);
    EXPECT_EQ(applied, 2);
    EXPECT_EQ(stream.next()->name(), "G3");
    // G2 is dropped on the way to G3, which brings the count from 2 to 4.
    EXPECT_EQ(drawn, 4);
    EXPECT_FALSE(stream.next());
    // Asking again after the end must give the end again, not an error or a restart.
    EXPECT_FALSE(stream.next());
}

TEST(Piping, GenesKeepTheIdentityOfTheirInput) {
    int drawn = 0;
    GeneStream source =
        counting_stream(2, drawn, GeneStream::Source{FileType::File, FileFormat::Fasta, PathLike{}});
    // Taken before any operator is piped on, so the comparison is with the identity of the bare
    // source.
    const auto id = source.id();
    GeneStream piped = source.pipe(OpSanitizeGeneNames()).pipe(OpIndexMerge("taxon", "_"));
    EXPECT_EQ(piped.id(), id);
    for (const auto& gene : piped) {
        // Both the stream information and its source are optional, so each is asserted before it
        // is dereferenced.
        ASSERT_TRUE(gene.stream);
        EXPECT_EQ(gene.stream->id, id);
        ASSERT_TRUE(gene.stream->source);
        EXPECT_EQ(gene.stream->source->format, FileFormat::Fasta);
    }
    EXPECT_EQ(drawn, 2);
}

// The chain the gene writers build, over real aligned FASTA files: every operator runs,
// and the result is what an export must hold.
TEST(Piping, WriterChainOverRealAlignments) {
    const auto corpus = testing::corpus_dir();
    if (corpus.empty()) GTEST_SKIP() << "corpus not on this machine";
    std::vector<GeneSeries> genes;
    for (const char* file :
         {"phangorn/woodmouse.fasta", "phangorn/H3N2_NA_20.fasta", "dendropy/bad_names.fasta"})
        genes.push_back(fasta::gene_from_path(corpus / file));
    // A negative frame gives OpReverseNegativeReadingFrames and OpPadReadingFrames something to
    // do. It is set before the copy below, so the originals carry it too.
    genes[0].reading_frame = -2;
    const auto originals = genes;

    auto sink = std::make_shared<NullOutput>();
    auto guard = redirect(sink);
    // Held by shared pointer because charsets() is read after the run; the stream works on this
    // same instance.
    auto extract = std::make_shared<OpExtractCharsets>();
    // The order matters. Spaces go before validation, index levels are merged before lengths are
    // made uniform, and reversal comes before frame padding, which adds characters in front.
    // Charsets come last, so that they measure the final lengths.
    GeneStream stream = GeneStream(genes)
                            .pipe(OpTranslateSequences(CharTranslation{{' ', std::nullopt}}))
                            .pipe(OpCheckValid())
                            .pipe(OpTranslateMissing("?"))
                            .pipe(OpTranslateGap("-"))
                            .pipe(OpSequenceCase(TextCase::Upper))
                            .pipe(OpSanitizeGeneNames())
                            .pipe(OpSanitizeSpeciesNames())
                            .pipe(OpDropEmpty())
                            .pipe(OpIndexMerge())
                            .pipe(OpMakeUniform("-"))
                            .pipe(OpReverseNegativeReadingFrames())
                            .pipe(OpPadReadingFrames())
                            .pipe(extract);
    std::vector<GeneSeries> out;
    for (auto& gene : stream)
        out.push_back(gene);
    // Also makes it valid to compare out[g] with originals[g], since no gene may have been
    // dropped.
    ASSERT_EQ(out.size(), 3U);
    // Charset positions count from 1 and run on through the genes: each starts where the previous
    // one ended, as if the alignments were joined.
    long position = 1;
    for (std::size_t g = 0; g < out.size(); ++g) {
        const auto& gene = out[g];
        EXPECT_EQ(gene.name(), sanitize(originals[g].name()));
        EXPECT_EQ(gene.missing, "?");
        EXPECT_TRUE(has_uniform_length(gene.column()));
        EXPECT_EQ(gene.column().levels(), std::vector<std::string>{"seqid"});
        std::set<std::string> keys;
        for (std::size_t row = 0; row < gene.column().size(); ++row) {
            const auto& id = *gene.column().key(row)[0];
            // Sanitizing a cleaned name must change nothing.
            EXPECT_EQ(id, sanitize(id));
            EXPECT_FALSE(id.empty());
            keys.insert(id);
            for (char c : gene.column().text(row))
                EXPECT_TRUE(c == '-' || c == '?' || (c >= 'A' && c <= 'Z')) << gene.name() << " " << c;
        }
        // A smaller set would mean that two samples were given the same identifier by sanitizing
        // or merging.
        EXPECT_EQ(keys.size(), gene.column().size());
        EXPECT_EQ(extract->charsets()[g].position, position);
        EXPECT_EQ(extract->charsets()[g].length, static_cast<long>(gene.column().text(0).size()));
        position += extract->charsets()[g].length;
    }
    // The reverse-strand gene came out forward, padded to whole codons in front.
    EXPECT_EQ(out[0].reading_frame, 1);
    const std::string raw(originals[0].column().text(0));
    std::string upper = reverse_complement(raw);
    // Builds the expected text without the operators: n and N become the missing character, the
    // rest is uppercased. The cast to unsigned char is needed because toupper is undefined for
    // negative values.
    for (char& c : upper)
        c = (c == 'n' || c == 'N') ? '?' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Frame -2 reversed becomes frame 2, which leaves one base ahead of the first whole codon. Two
    // missing characters complete it to three and bring the frame to 1.
    EXPECT_EQ(out[0].column().text(0), "??" + upper);
    // The inputs are untouched.
    for (std::size_t g = 0; g < genes.size(); ++g)
        EXPECT_EQ(genes[g].column(), originals[g].column());
}

}  // namespace
}  // namespace loomset
