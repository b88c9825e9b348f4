/*
 * Checks the genetic codes as the program sees them, using the real resource file instead of
 * made-up tables. The first test establishes which copy of the file is found and that it equals
 * the source one; the rest compare the loaded tables with values written out here. They look at
 * the same data from several sides: the member list, single codes, the choices with their labels,
 * and the index from stop codon to table ids.
 */
#include "library/codons/genetic_code.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "library/util/error.h"
#include "library/util/resources.h"
#include "support/test_support.h"

namespace loomset {
namespace {

namespace fs = std::filesystem;

// The NCBI table ids in the order NCBI lists them.
const std::vector<int> kNcbiIds = {1,  2,  3,  4,  5,  6,  9,  10, 11, 12, 13, 14, 15, 16,
                                   21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33};

// Unsets LOOMSET_RESOURCES for the scope, so the lookup must find the file by itself.
class NoResourceOverride {
public:
    // The value is copied before the variable is unset, because the pointer from getenv() may not
    // survive that.
    NoResourceOverride() {
        if (const char* value = std::getenv("LOOMSET_RESOURCES")) saved_ = value;
        ::unsetenv("LOOMSET_RESOURCES");
    }
    // A variable that was not set before stays unset.
    ~NoResourceOverride() {
        if (saved_) ::setenv("LOOMSET_RESOURCES", saved_->c_str(), 1);
    }

private:
    // Empty means the variable was not set, which differs from set to an empty string.
    std::optional<std::string> saved_;
};

TEST(GeneticCodeResource, FoundNextToTheExecutableNotInTheSourceTree) {
    // Must stay in scope for the lookup below, or a set variable could decide the result.
    NoResourceOverride guard;
    const fs::path found = get_resource("genetic_codes.json");
    EXPECT_EQ(fs::weakly_canonical(found),
              fs::weakly_canonical(executable_dir() / "resources" / "genetic_codes.json"));
    ASSERT_TRUE(fs::is_regular_file(found));

    const fs::path source =
        testing::data_dir().parent_path().parent_path() / "resources" / "genetic_codes.json";
    // The contents are equal, so only the paths can tell the two files apart; resolving them first
    // also exposes a link back to the source tree.
    EXPECT_NE(fs::weakly_canonical(found), fs::weakly_canonical(source));
    // The build copies the committed file unchanged.
    EXPECT_EQ(testing::read_file(found), testing::read_file(source));
}

TEST(GeneticCode, AllNcbiTablesLoadInFileOrder) {
    EXPECT_EQ(genetic_code_tables().ids, kNcbiIds);
    const auto members = GeneticCode::members();
    // One more than the tables, for Unknown, which comes first and shifts each table by one.
    ASSERT_EQ(members.size(), kNcbiIds.size() + 1);
    EXPECT_EQ(members.front(), GeneticCode::Unknown);
    for (std::size_t i = 0; i < kNcbiIds.size(); ++i) {
        const auto& code = members[i + 1];
        EXPECT_EQ(code.id(), kNcbiIds[i]);
        // The number in the name is the id less one, gaps included: id 9 is SGC8, although it is
        // the seventh table.
        EXPECT_EQ(code.name(), "SGC" + std::to_string(kNcbiIds[i] - 1));
        const auto& description = gc_descriptions().at(code.id());
        EXPECT_EQ(code.text(), description.name);
        EXPECT_EQ(description.ncbieaa.size(), 64U);
        EXPECT_EQ(description.sncbieaa.size(), 64U);
        EXPECT_FALSE(code.stops().empty()) << code.name();
    }
    EXPECT_EQ(TABLE_SET(), std::set<int>(kNcbiIds.begin(), kNcbiIds.end()));
}

TEST(GeneticCode, NamesTextsAndStopsOfKnownTables) {
    // Tables 11 and 23 have no short name in the file yet are still called SGC10 and SGC22, so
    // name() can't depend on that field.
    struct Case {
        int id;
        const char* name;
        const char* text;
        std::vector<std::string> stops;
        std::optional<std::string> abbr_name;
    };
    // Stop codons as NCBI publishes them, in T, C, A, G order, first base slowest.
    const Case cases[] = {
        {1, "SGC0", "Standard", {"TAA", "TAG", "TGA"}, "SGC0"},
        {2, "SGC1", "Vertebrate Mitochondrial", {"TAA", "TAG", "AGA", "AGG"}, "SGC1"},
        {11, "SGC10", "Bacterial, Archaeal and Plant Plastid", {"TAA", "TAG", "TGA"}, std::nullopt},
        {6, "SGC5", "Ciliate Nuclear; Dasycladacean Nuclear; Hexamita Nuclear", {"TGA"}, "SGC5"},
        {23, "SGC22", "Thraustochytrium Mitochondrial", {"TTA", "TAA", "TAG", "TGA"}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const GeneticCode code(c.id);
        EXPECT_EQ(code.name(), c.name);
        EXPECT_EQ(code.text(), c.text);
        EXPECT_EQ(code.stops(), c.stops);
        EXPECT_EQ(gc_descriptions().at(c.id).abbr_name, c.abbr_name);
    }
}

TEST(GeneticCode, UnknownAndInvalidIds) {
    // A default-made code and one made from 0 are both Unknown, a valid value with no stops; other
    // ids without a table throw.
    const GeneticCode unknown;
    EXPECT_EQ(unknown, GeneticCode::Unknown);
    EXPECT_EQ(unknown.id(), 0);
    EXPECT_EQ(unknown.name(), "Unknown");
    EXPECT_EQ(unknown.text(), "Unknown");
    EXPECT_TRUE(unknown.stops().empty());
    EXPECT_EQ(GeneticCode(0), GeneticCode::Unknown);
    // 7 and 8 were withdrawn by NCBI; 34 does not exist.
    for (int id : {7, 8, 34, -1})
        EXPECT_THROW(GeneticCode{id}, ValueError) << id;
    EXPECT_LT(GeneticCode(1), GeneticCode(2));
}

TEST(GeneticCode, ChoicesOfTheCodonsStep) {
    const auto choices = genetic_code_choices();
    ASSERT_EQ(choices.size(), kNcbiIds.size() + 1);
    EXPECT_EQ(choices[0].first, GeneticCode::Unknown);
    EXPECT_EQ(choices[0].second, "Unknown");
    EXPECT_EQ(choices[1].second, "SGC0: Standard");
    EXPECT_EQ(choices[2].second, "SGC1: Vertebrate Mitochondrial");
    // Position and id part after 6: with 7 and 8 absent, ids 9, 10 and 11 take places 7, 8 and 9.
    EXPECT_EQ(choices[9].first, GeneticCode(11));
    EXPECT_EQ(choices[9].second, "SGC10: Bacterial, Archaeal and Plant Plastid");
}

TEST(GeneticCode, StopCodonIndex) {
    // Maps a codon to the ids of the tables where it is a stop, the reverse of stops().
    const auto& index = STOP_CODONS();
    EXPECT_EQ(index.at("AGA"), (std::set<int>{2}));
    EXPECT_EQ(index.at("TCA"), (std::set<int>{22}));
    // TAA is a stop nearly everywhere, but not where it reads as Gln, Tyr or Glu.
    for (int id : {1, 2, 11, 33 - 1})
        EXPECT_TRUE(index.at("TAA").count(id)) << id;
    for (int id : {6, 14, 27, 29, 30, 33})
        EXPECT_FALSE(index.at("TAA").count(id)) << id;
    // The union over the tables: a codon belongs here even if a single table stops at it, as with
    // TCA.
    EXPECT_EQ(STOP_CODONS_SET(), (std::set<std::string>{"AGA", "AGG", "TAA", "TAG", "TCA", "TGA", "TTA"}));
    // Follows the index back to the codes: a table listed under a codon must have that codon among
    // its own stops.
    for (const auto& [codon, ids] : index) {
        EXPECT_TRUE(STOP_CODONS_SET().count(codon));
        for (int id : ids) {
            // Kept in a local so that begin() and end() come from the same container.
            const auto stops = GeneticCode(id).stops();
            EXPECT_NE(std::find(stops.begin(), stops.end(), codon), stops.end()) << codon << " " << id;
        }
    }
}

}  // namespace
}  // namespace loomset
