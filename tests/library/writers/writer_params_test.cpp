// The writers' declared parameters, construction values and shown parameters, and the
// registry: the export page builds its editors from exactly these declarations.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "library/model/text_enums.h"
#include "writer_test_helpers.h"

namespace loomset {
namespace {

using testing::Thrown;
using testing::thrown_by;

// The expected side of a parameter declaration, kept as plain data so that it can be compared
// piece by piece with a field of the writer's table. The type is held as text because it is
// matched against the name of the field's type.
struct Declared {
    std::string label;
    std::string doc;
    std::string type;
    std::vector<std::pair<Value, std::string>> list;  // value and shown text; empty: any
    Value value;                                      // the declared default
};

// Holds the keys whose declaration is the same in whichever writer uses them, so a change to a
// label, text or default here applies to all those writers. The defaults are the declared ones,
// which can differ from what a freshly built writer holds; construction_values covers those.
const std::map<std::string, Declared>& declarations() {
    static const std::map<std::string, Declared> table = {
        {"case",
         {"Nucleotide Case",
          "Transform all nucleotides to UPPERCASE/lowercase.",
          "TextCase",
          {{TextCase::Unchanged, "Unchanged"},
           {TextCase::Upper, "Uppercase"},
           {TextCase::Lower, "Lowercase"}},
          TextCase::Unchanged}},
        {"padding",
         {"Padding",
          "Used when making sequence length uniform \nor filling empty sequences.",
          "str",
          {{"-", "-"}, {"?", "?"}, {"*", "*"}, {"N", "N"}, {"n", "n"}, {"", "Unpadded"}},
          "-"}},
        {"translate_missing",
         {"Missing",
          "Character used to indicate a missing nucleotide.\nEnforced globally.",
          "str",
          {{"", "Unchanged"}, {"?", "?"}, {"N", "N"}, {"n", "n"}},
          ""}},
        {"translate_gap",
         {"Gap",
          "Character used to indicate a sequence gap.\nEnforced globally.",
          "str",
          {{"", "Unchanged"}, {"-", "-"}, {"*", "*"}},
          ""}},
        {"sanitize",
         {"Sanitize names",
          "Replace unusual characters from species and gene names,\neither by an underscore or a similar "
          "ASCII "
          "character.",
          "bool",
          {},
          true}},
        {"drop_empty",
         {"Drop Empty Sequences",
          "Exclude all taxa that consist only of gaps and missing data.",
          "bool",
          {},
          true}},
        {"justification",
         {"Justification",
          "Text justification for the species names.",
          "Justification",
          {{Justification::Left, "Left"},
           {Justification::Right, "Right"},
           {Justification::Center, "Center"},
           {Justification::NoJust, "None"}},
          Justification::Left}},
        {"separator",
         {"Separator",
          "Used to separate species names and sequence data.",
          "str",
          {{" ", "Space"}, {"\t", "Tab"}},
          " "}},
        {"adjust_frames",
         {"Adjust reading frames",
          "Genes with negative reading frames are reverse-complemented.\nPad coding sequences to start with "
          "first "
          "codon position.",
          "bool",
          {},
          true}},
        {"include_full_markers_with_codons",
         {"Include full markers with codons",
          "Include the full marker definition for markers \nthat have codon subsets defined via reading "
          "frames.",
          "bool",
          {},
          false}},
        {"sequence_prefix",
         {"Sequence Prefix", "Added to the beginning of all sequence names.", "str", {}, "sequence_"}},
        {"spreadsheet",
         {"Spreadsheet Compatibility",
          "Coding sequences starting with \"-\" will start with \"N\" instead",
          "bool",
          {},
          false}},
    };
    return table;
}

// The IQ-TREE and PartitionFinder declarations of their own keys.
const Declared kIQTreeAlignment{
    "Alignment File",
    "The name for the PHYLIP alignment file.\nThe NEXUS configuration file will have "
    "the same base name.",
    "str",
    {},
    "alignment.phy"};
// Differs from the IQ-TREE declaration in its doc text alone. PartitionFinder has a separate key
// for the configuration name, so nothing is said here about a shared base name.
const Declared kPFAlignment{
    "Alignment File", "The name for the PHYLIP alignment file.", "str", {}, "alignment.phy"};
const Declared kCfgFile{"Configuration File",
                        "The name for the PartitionFinder configuration file.",
                        "str",
                        {},
                        "partition_finder.cfg"};

// Groups the writers that have the same parameters. A kind can cover several formats and output
// types, as Gene does for FASTA, PHYLIP and Ali.
enum class Kind { Gene, Nexus, Tab, PartitionFinder, IQTree };

// Both lists are compared in order. They are kept apart because the shown parameters may come in
// another order than the declared ones, or leave some of them out.
struct KindSpec {
    std::vector<std::string> declared;
    std::vector<std::string> shown;
};

// These five keys open the declared list of every kind, in this order.
const std::vector<std::string> kBase = {"case", "padding", "translate_missing", "translate_gap", "sanitize"};

// Works on a copy of kBase and appends to it, so the keys of a writer come after the shared ones,
// in the order given.
std::vector<std::string> base_and(std::vector<std::string> more) {
    auto keys = kBase;
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
}

// Tab is the one kind whose two lists hold different keys: padding is declared through the shared
// base but is not shown. For the others the shown list is a reordering of the declared one. The
// table is built on the first call, when kBase has already been initialised.
const std::map<Kind, KindSpec>& kinds() {
    static const std::map<Kind, KindSpec> table = {
        {Kind::Gene,
         {base_and({"drop_empty"}),
          {"case", "padding", "translate_missing", "translate_gap", "drop_empty", "sanitize"}}},
        {Kind::Nexus,
         {base_and({"justification", "separator", "adjust_frames", "include_full_markers_with_codons"}),
          {"case", "padding", "translate_missing", "translate_gap", "justification", "separator",
           "include_full_markers_with_codons", "adjust_frames", "sanitize"}}},
        {Kind::Tab,
         {base_and({"sequence_prefix", "spreadsheet"}),
          {"sequence_prefix", "case", "translate_missing", "translate_gap", "sanitize", "spreadsheet"}}},
        {Kind::PartitionFinder,
         {base_and({"adjust_frames", "alignment", "cfg_file"}),
          {"alignment", "cfg_file", "case", "padding", "translate_missing", "translate_gap", "adjust_frames",
           "sanitize"}}},
        {Kind::IQTree,
         {base_and({"adjust_frames", "alignment", "include_full_markers_with_codons"}),
          {"alignment", "case", "padding", "translate_missing", "translate_gap",
           "include_full_markers_with_codons", "adjust_frames", "sanitize"}}},
    };
    return table;
}

// The format alone decides the kind, so a folder, an archive and a single file of one format must
// have the same parameters. A format not named here counts as Gene; a new writer with other
// parameters needs its own branch, or it is compared with the wrong lists.
Kind kind_of(FileType type, FileFormat format) {
    if (format == FileFormat::Nexus) return Kind::Nexus;
    if (format == FileFormat::Tab) return Kind::Tab;
    if (format == FileFormat::PartitionFinder) return Kind::PartitionFinder;
    if (format == FileFormat::IQTree) return Kind::IQTree;
    (void)type;
    return Kind::Gene;
}

// Handles first the two keys that are not in the shared table. The alignment key depends on the
// kind, since its doc text differs between the two partition writers. The returned reference stays
// valid because the declarations have static storage.
const Declared& declaration(Kind kind, const std::string& key) {
    if (key == "alignment") return kind == Kind::IQTree ? kIQTreeAlignment : kPFAlignment;
    if (key == "cfg_file") return kCfgFile;
    // A key without a declaration makes at() throw std::out_of_range, so a parameter newly added
    // to a layout cannot pass unchecked.
    return declarations().at(key);
}

// (missing, gap, padding) right after construction.
std::vector<std::string> construction_values(FileFormat format) {
    // Ali uses '*' for gaps and for padding alike, so that padded ends look the same as gaps. The
    // caller picks these values by index, so their order matters.
    if (format == FileFormat::Ali) return {"?", "*", "*"};
    return {"?", "-", "-"};
}

// Gives a text such as File/Nexus, which tells in a failure message which pass of the registry
// loops went wrong.
std::string label(FileType type, FileFormat format) {
    return std::string(member_name(type)) + "/" + std::string(member_name(format));
}

// The expected pairs are nine for the three gene formats with three output types, two single-file
// formats, and two partition formats as folder and archive: 9 + 2 + 4 = 15.
TEST(WriterRegistry, FifteenWritersEachRegisteredUnderItsOwnTypeAndFormat) {
    std::set<std::pair<FileType, FileFormat>> expected;
    for (auto format : {FileFormat::Fasta, FileFormat::Phylip, FileFormat::Ali}) {
        for (auto type : {FileType::File, FileType::Directory, FileType::ZipArchive})
            expected.emplace(type, format);
    }
    expected.emplace(FileType::File, FileFormat::Nexus);
    expected.emplace(FileType::File, FileFormat::Tab);
    for (auto format : {FileFormat::PartitionFinder, FileFormat::IQTree}) {
        expected.emplace(FileType::Directory, format);
        expected.emplace(FileType::ZipArchive, format);
    }
    std::set<std::pair<FileType, FileFormat>> registered;
    for (const auto& [type, formats] : writer_registry()) {
        for (const auto& [format, factory] : formats) {
            registered.emplace(type, format);
            // The lookup is used here instead of the factory, so get_writer is tested for each
            // registered pair. This instance lives to the end of the loop body, so the second one
            // cannot reuse its address and the pointer comparison below is meaningful.
            auto writer = get_writer(type, format);
            EXPECT_EQ(writer->type(), type) << label(type, format);
            EXPECT_EQ(writer->format(), format) << label(type, format);
            // Each call hands out a fresh instance.
            EXPECT_NE(get_writer(type, format).get(), writer.get());
        }
    }
    // Equality of the sets fails for a writer that is missing as well as for one that was not
    // expected.
    EXPECT_EQ(registered, expected);
    EXPECT_EQ(registered.size(), 15U);
}

TEST(WriterRegistry, UnknownPairsNameTheDescriptionsOfTypeAndFormat) {
    // The first three cases pair a type and a format that are both registered, but not with each
    // other. The last uses a format that no writer is registered for.
    const std::vector<std::tuple<FileType, FileFormat, std::string>> cases = {
        {FileType::Directory, FileFormat::Nexus, "No writer for Directory and Interleaved NEXUS"},
        {FileType::ZipArchive, FileFormat::Tab, "No writer for Zip Archive and Tab-separated Table"},
        {FileType::File, FileFormat::PartitionFinder, "No writer for Single File and PartitionFinder"},
        {FileType::File, FileFormat::ConcatFasta, "No writer for Single File and Concatenated FASTA file"},
    };
    for (const auto& [type, format, message] : cases) {
        // A plain try block is used because the type and format stored in the exception are
        // checked as well as its kind and message. If nothing is thrown, the line after the call
        // reports the failure.
        try {
            get_writer(type, format);
            ADD_FAILURE() << message;
        } catch (const WriterNotFound& e) {
            EXPECT_EQ(std::string(e.kind()), "WriterNotFound");
            EXPECT_EQ(std::string(e.what()), message);
            EXPECT_EQ(e.type, type);
            EXPECT_EQ(e.format, format);
        }
    }
    testing::TempDir dir;
    // Writing through the path function must fail with the same error, and before the output is
    // created, which the check on the path afterwards confirms.
    EXPECT_EQ(thrown_by([&] {
                  write_to_path(GeneStream(std::vector<GeneSeries>{}), dir / "x", FileType::Directory,
                                FileFormat::Tab);
              }),
              (Thrown{"WriterNotFound", "No writer for Directory and Tab-separated Table"}));
    EXPECT_FALSE(std::filesystem::exists(dir / "x"));
}

TEST(WriterParams, DeclaredFieldsConstructionValuesAndShownParameters) {
    for (const auto& [type, formats] : writer_registry()) {
        for (const auto& [format, factory] : formats) {
            SCOPED_TRACE(label(type, format));
            const Kind kind = kind_of(type, format);
            const KindSpec& layout = kinds().at(kind);
            auto writer = factory();

            // Keys are gathered into a vector so that their order is compared too, not just their
            // presence.
            std::vector<std::string> declared;
            for (const auto& field : writer->param_table().fields())
                declared.push_back(field.key());
            EXPECT_EQ(declared, layout.declared);

            for (const auto& field : writer->param_table().fields()) {
                SCOPED_TRACE(field.key());
                const Declared& want = declaration(kind, field.key());
                EXPECT_EQ(field.label(), want.label);
                EXPECT_EQ(field.doc(), want.doc);
                // This has to be an ASSERT, because the next line dereferences the type.
                ASSERT_TRUE(field.type());
                EXPECT_EQ(field.type()->name(), want.type);
                // The declared default is read from the field itself, so values set during
                // construction do not affect this check.
                EXPECT_EQ(field.default_value(), want.value);
                // A field without a list takes free values, and the list checks below are skipped
                // for it.
                EXPECT_EQ(field.list().empty(), want.list.empty());
                if (!want.list.empty()) {
                    EXPECT_TRUE(field.list().is_map());
                    // The sizes must agree before the loop indexes both sides, so a mismatch stops
                    // the test here instead of reading past the end.
                    ASSERT_EQ(field.list().values().size(), want.list.size());
                    for (std::size_t i = 0; i < want.list.size(); ++i) {
                        // Values and shown texts are parallel sequences: entry i of one belongs to
                        // entry i of the other, so a swapped pair fails even if both lists hold
                        // the right items.
                        EXPECT_EQ(field.list().values()[i], want.list[i].first) << i;
                        EXPECT_EQ(field.list().texts()[i], want.list[i].second) << i;
                    }
                }
            }

            std::vector<std::string> shown;
            // The group holds what an editor would display, which is why its keys are compared
            // with the shown list and not with the declared one.
            auto group = writer->params();
            EXPECT_EQ(group->key(), "root");
            for (const auto& child : *group)
                shown.push_back(param_key(child));
            EXPECT_EQ(shown, layout.shown);

            // Construction values, and update() putting the declared defaults back.
            auto values = construction_values(format);
            // These reads have to come before update(), which overwrites the values. An Ali
            // writer, for example, starts with '*' as padding and has '-' after the call.
            EXPECT_EQ(writer->get("translate_missing"), Value(values[0]));
            EXPECT_EQ(writer->get("translate_gap"), Value(values[1]));
            EXPECT_EQ(writer->get("padding"), Value(values[2]));
            writer->update();
            for (const auto& key : layout.declared)
                EXPECT_EQ(writer->get(key), declaration(kind, key).value) << key;
        }
    }
}

TEST(WriterParams, ValuesOutsideTheListAreRefusedWhenSetAndEditsReachTheWriter) {
    auto writer = get_writer(FileType::File, FileFormat::Nexus);
    // Several of these values are valid for a different key: '-' is a gap but not a missing
    // character, and '?' the reverse. The last two fail on their type, a Justification for a
    // TextCase and a text for a bool; sanitize has no list that could refuse it.
    for (const auto& [key, value] : std::vector<std::pair<std::string, Value>>{{"padding", "x"},
                                                                               {"padding", "--"},
                                                                               {"translate_missing", "-"},
                                                                               {"translate_gap", "?"},
                                                                               {"separator", ","},
                                                                               {"case", Justification::Left},
                                                                               {"sanitize", "yes"}}) {
        EXPECT_EQ(thrown_by([&] { writer->set(key, value); }).kind, "ValueError") << key;
    }
    // Two refused values were set on padding above, and it still holds its construction value, so
    // a failed set leaves the field as it was.
    EXPECT_EQ(writer->get("padding"), Value("-"));
    // The editors change the writer's own fields.
    writer->params()->set("separator", "\t");
    EXPECT_EQ(writer->get("separator"), Value("\t"));
    // Parameters that are declared but not shown are kept.
    auto tab = get_writer(FileType::File, FileFormat::Tab);
    // A caller that needs to know whether a writer has a parameter must ask the writer, because
    // the group lacks those that are not shown.
    EXPECT_FALSE(tab->params()->contains("padding"));
    EXPECT_TRUE(tab->has_param("padding"));
}

}  // namespace
}  // namespace loomset
