/*
 * Checks the parser of the genetic code JSON against small documents assembled from text, so that
 * broken syntax and wrong kinds can be written as easily as good input. The helpers nest: eaa()
 * and seaa() make single fields, table() wraps fields in an object, good() makes a complete table
 * and tables() wraps the elements in the top-level document. The fault test compares whole
 * messages and thereby fixes the order of the checks; the others look at the indexes built from
 * accepted tables and at loading from disk.
 */
#include <gtest/gtest.h>

#include <string>

#include "library/codons/genetic_code_tables.h"
#include "library/util/error.h"
#include "support/test_support.h"

namespace loomset {
namespace {

// One letter per codon, bases in T, C, A, G order with the first slowest. The index is 16 * first
// + 4 * second + third: TAA is 0 + 8 + 2 = 10, where the first '*' stands.
const std::string kEaa = "FFLLSSSSYY**CC*WLLLLPPPPHHQQRRRRIIIMTTTTNNKKSSRRVVVVAAAADDEEGGGG";
// Uses the same codon order. The '*' at 10, 11 and 14 are TAA, TAG and TGA, and the stop indexes
// are built from this string, not from kEaa.
const std::string kSeaa = "---M------**--*----M---------------M----------------------------";

// A table object with the fields given raw (JSON text), in the order given.
std::string table(const std::string& fields) {
    return "{" + fields + "}";
}
// The elements go in as raw text, so a caller supplies the commas between them and can leave a
// trailing one on purpose.
std::string tables(const std::string& elements) {
    return R"({"Genetic_code_tables": [)" + elements + "]}";
}
std::string eaa(const std::string& text = kEaa) {
    return R"("ncbieaa": ")" + text + R"(")";
}
std::string seaa(const std::string& text = kSeaa) {
    return R"("sncbieaa": ")" + text + R"(")";
}
// Name and id both follow from the argument: good(5) is named T5 with id 5. Since nothing else
// varies, good(0) has the zero id as its single fault.
std::string good(int id) {
    return table(R"("name": "T)" + std::to_string(id) + R"(", "id": )" + std::to_string(id) + ", " + eaa() +
                 ", " + seaa());
}

// Starts the messages about one element or field; faults of the whole document and a zero id are
// worded without it.
const std::string kPrefix = "In genetic_codes.json, in 'Genetic_code_tables' ";

// One faulty document: `what` labels the failure output, `json` is the input and `message` is the
// complete text expected.
struct BrokenCase {
    const char* what;
    std::string json;
    std::string message;
};

TEST(GeneticCodeLoader, EveryFaultHasItsMessage) {
    // Most rows hold one fault. The id 99999999999 exceeds a 32-bit int and must be refused as not
    // an int instead of wrapping. The two length rows lie on either side of 64: substr(1) leaves
    // 63 letters and the added dash makes 65. In the "first bad table wins" row the first table
    // passes, the second lacks its id, and the 5 after it, also a fault, must not be the one
    // reported.
    const BrokenCase cases[] = {
        {"empty file", "", "genetic_codes.json is not a valid JSON"},
        {"truncated", R"({"Genetic_code_tables": [)", "genetic_codes.json is not a valid JSON"},
        {"trailing comma", tables(good(1) + ","), "genetic_codes.json is not a valid JSON"},
        {"invalid UTF-8", tables(table("\"name\": \"\xff\", \"id\": 1, " + eaa() + ", " + seaa())),
         "genetic_codes.json is not a valid JSON"},
        {"array at top", "[" + good(1) + "]", "genetic_codes.json is not a dictionary"},
        {"string at top", R"("Genetic_code_tables")", "genetic_codes.json is not a dictionary"},
        {"no tables key", R"({"tables": []})", "genetic_codes.json is missing 'Genetic_code_tables' field"},
        {"tables is an object", R"({"Genetic_code_tables": {}})",
         "In genetic_codes.json 'Genetic_code_tables' is not an array"},
        {"element is a number", tables("1"), kPrefix + "one of the values is not a dictionary"},
        {"second element is a list", tables(good(1) + ", []"),
         kPrefix + "one of the values is not a dictionary"},
        {"name missing", tables(table(R"("id": 1, )" + eaa() + ", " + seaa())),
         kPrefix + "the field 'name' of one of the values is missing"},
        {"name not text", tables(table(R"("name": 1, "id": 1, )" + eaa() + ", " + seaa())),
         kPrefix + "the field 'name' of one of the values is not an str"},
        {"id missing", tables(table(R"("name": "x", )" + eaa() + ", " + seaa())),
         kPrefix + "the field 'id' of one of the values is missing"},
        {"id text", tables(table(R"("name": "x", "id": "1", )" + eaa() + ", " + seaa())),
         kPrefix + "the field 'id' of one of the values is not an int"},
        {"id real", tables(table(R"("name": "x", "id": 1.5, )" + eaa() + ", " + seaa())),
         kPrefix + "the field 'id' of one of the values is not an int"},
        {"id beyond int", tables(table(R"("name": "x", "id": 99999999999, )" + eaa() + ", " + seaa())),
         kPrefix + "the field 'id' of one of the values is not an int"},
        {"id null", tables(table(R"("name": "x", "id": null, )" + eaa() + ", " + seaa())),
         kPrefix + "the field 'id' of one of the values is not an int"},
        {"ncbieaa missing", tables(table(R"("name": "x", "id": 1, )" + seaa())),
         kPrefix + "the field 'ncbieaa' of one of the values is missing"},
        {"ncbieaa not text", tables(table(R"("name": "x", "id": 1, "ncbieaa": 64, )" + seaa())),
         kPrefix + "the field 'ncbieaa' of one of the values is not an str"},
        {"sncbieaa missing", tables(table(R"("name": "x", "id": 1, )" + eaa())),
         kPrefix + "the field 'sncbieaa' of one of the values is missing"},
        {"sncbieaa not text", tables(table(R"("name": "x", "id": 1, )" + eaa() + R"(, "sncbieaa": ["*"])")),
         kPrefix + "the field 'sncbieaa' of one of the values is not an str"},
        {"id 0", tables(table(R"("name": "x", "id": 0, )" + eaa() + ", " + seaa())),
         "In genetic_codes.json, a table has an invalid 'id' 0"},
        {"ncbieaa short", tables(table(R"("name": "x", "id": 1, )" + eaa(kEaa.substr(1)) + ", " + seaa())),
         kPrefix + "the field 'ncbieaa' of all of the values should be 64 bytes"},
        {"sncbieaa long", tables(table(R"("name": "x", "id": 1, )" + eaa() + ", " + seaa(kSeaa + "-"))),
         kPrefix + "the field 'sncbieaa' of all of the values should be 64 bytes"},
        {"abbr_name not text",
         tables(table(R"("name": "x", "abbr_name": 0, "id": 1, )" + eaa() + ", " + seaa())),
         kPrefix + "the optional field 'abbr_name' of one of the values is not an str"},
        {"unknown key",
         tables(table(R"("name": "x", "id": 1, )" + eaa() + ", " + seaa() + R"(, "start": 1)")),
         kPrefix + "one of the values has an unknown field 'start'"},
        // The checks run in a fixed order; the first fault wins.
        {"name before id", tables(table(R"("id": 0)")),
         kPrefix + "the field 'name' of one of the values is missing"},
        {"kinds before id 0", tables(table(R"("name": "x", "id": 0, "ncbieaa": 1)")),
         kPrefix + "the field 'ncbieaa' of one of the values is not an str"},
        {"id 0 before lengths", tables(table(R"("name": "x", "id": 0, "ncbieaa": "", "sncbieaa": "")")),
         "In genetic_codes.json, a table has an invalid 'id' 0"},
        {"ncbieaa before sncbieaa", tables(table(R"("name": "x", "id": 1, "ncbieaa": "", "sncbieaa": "")")),
         kPrefix + "the field 'ncbieaa' of all of the values should be 64 bytes"},
        {"first bad table wins", tables(good(1) + ", " + table(R"("name": "x")") + ", 5"),
         kPrefix + "the field 'id' of one of the values is missing"},
    };
    for (const auto& c : cases) {
        // Names the row in a failure, since the rows share the same assertions.
        SCOPED_TRACE(c.what);
        try {
            parse_genetic_codes(c.json);
            // Reached only when the parser accepted the document, which must count as a failure.
            ADD_FAILURE() << "no error for: " << c.json;
        } catch (const GeneticCodeError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
            EXPECT_STREQ(e.kind(), "GeneticCodeError");
        }
    }
}

TEST(GeneticCodeLoader, ReadsTablesAndTheirOptionalShortName) {
    // The second table differs in its start and stop string: 63 dashes put the only '*' at index
    // 63, which is GGG (48 + 12 + 3). Its id is negative, which is allowed; zero is the refused
    // value.
    const auto loaded = parse_genetic_codes(
        tables(table(R"("name": "Standard", "abbr_name": "SGC0", "id": 1, )" + eaa() + ", " + seaa()) + ", " +
               table(R"("name": "Other", "id": -4, )" + eaa() + ", " + seaa(std::string(63, '-') + "*"))));
    EXPECT_EQ(loaded.ids, (std::vector<int>{1, -4}));
    const auto& standard = loaded.descriptions.at(1);
    EXPECT_EQ(standard.name, "Standard");
    EXPECT_EQ(standard.abbr_name, "SGC0");
    EXPECT_EQ(standard.ncbieaa, kEaa);
    EXPECT_EQ(standard.sncbieaa, kSeaa);
    // A missing short name is kept as absent, not as an empty string.
    EXPECT_EQ(loaded.descriptions.at(-4).abbr_name, std::nullopt);
    // The masks go by position in ids, not by id: entry 0 belongs to table 1 and entry 1 to table
    // -4.
    EXPECT_EQ(loaded.stop_masks[0].codons(), (std::vector<std::string>{"TAA", "TAG", "TGA"}));
    // The amino acid string of this table still has '*' at TAA, TAG and TGA, so GGG alone shows
    // which string decides.
    EXPECT_EQ(loaded.stop_masks[1].codons(), (std::vector<std::string>{"GGG"}));
    EXPECT_EQ(loaded.stop_codons.at("GGG"), (std::set<int>{-4}));
    EXPECT_EQ(loaded.stop_codons.at("TAA"), (std::set<int>{1}));
    EXPECT_EQ(loaded.stop_codons_set, (std::set<std::string>{"GGG", "TAA", "TAG", "TGA"}));
    // The set is sorted, while ids keeps the order of the document.
    EXPECT_EQ(loaded.table_set, (std::set<int>{-4, 1}));
}

TEST(GeneticCodeLoader, RepeatedIdKeepsFirstPlaceAndLastDescription) {
    // Id 5 comes first and last with 2 between them; the later entry has no stops, so leftovers of
    // the earlier one would show.
    const auto loaded = parse_genetic_codes(
        tables(good(5) + ", " + good(2) + ", " +
               table(R"("name": "again", "id": 5, )" + eaa() + ", " + seaa(std::string(64, '-')))));
    EXPECT_EQ(loaded.ids, (std::vector<int>{5, 2}));
    EXPECT_EQ(loaded.descriptions.at(5).name, "again");
    // Position 0 still belongs to id 5, but its mask now comes from the last entry.
    EXPECT_TRUE(loaded.stop_masks[0].empty());
    // Table 2 keeps the TAA entry alive, so at() finds it; id 5 must have been taken out of it.
    EXPECT_FALSE(loaded.stop_codons.at("TAA").count(5));
}

TEST(GeneticCodeLoader, EmptyListAndOtherTopLevelKeysAreAccepted) {
    // An extra key is ignored at the top level, though inside a table it is an error.
    const auto loaded = parse_genetic_codes(R"({"version": 4, "Genetic_code_tables": []})");
    EXPECT_TRUE(loaded.ids.empty());
    EXPECT_TRUE(loaded.stop_codons_set.empty());
}

TEST(GeneticCodeLoader, LoadsFromAPath) {
    testing::TempDir dir;
    const auto path = dir.write("genetic_codes.json", tables(good(3)));
    EXPECT_EQ(load_genetic_codes(path).ids, (std::vector<int>{3}));

    // The second table has the zero id, so the file is read and parsed before it is refused.
    const auto broken = dir.write("broken/genetic_codes.json", tables(good(1) + ", " + good(0)));
    // EXPECT_THROW checks the type and swallows the exception, so the inner handler checks the
    // text and throws it again.
    EXPECT_THROW(
        {
            try {
                load_genetic_codes(broken);
            } catch (const GeneticCodeError& e) {
                EXPECT_STREQ(e.what(), "In genetic_codes.json, a table has an invalid 'id' 0");
                throw;
            }
        },
        GeneticCodeError);

    // Neither the folder nor the file exists. That is reported as an OSError with the path in it,
    // not as a fault of the content.
    const auto missing = dir / "none" / "genetic_codes.json";
    try {
        load_genetic_codes(missing);
        ADD_FAILURE() << "no error for a missing file";
    } catch (const OSError& e) {
        EXPECT_NE(std::string(e.what()).find(missing.string()), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace loomset
