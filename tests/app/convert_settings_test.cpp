// The values --set takes: every listed value of every writer's shown fields, spelled as
// --help shows it, names that value and no other.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "command_line.h"
#include "library/model/text_enums.h"
#include "library/util/error.h"
#include "library/writers/file_writer.h"
#include "library/writers/writer_registry.h"

namespace loomset {
namespace {

std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string word; in >> word;)
        out.push_back(word);
    return out;
}

TEST(ConvertSettings, EveryListedValueAsHelpSpellsIt) {
    std::size_t checked = 0;
    for (auto& [format_name, format, type, writer] : convert_cli::writers()) {
        auto params = writer->params();
        for (const auto& param : *params) {
            const auto* entry = std::get_if<std::shared_ptr<Field>>(&param);
            if (!entry || (*entry)->list().empty()) continue;
            const Field& field = **entry;
            SCOPED_TRACE(format_name + " (" + std::string(description(type)) + ") " + field.key());
            // "one of: A B (shown) C": each value's spelling, an enumeration member's
            // shown text in parentheses after its name.
            auto spelled = words(convert_cli::accepted_values(field));
            ASSERT_GE(spelled.size(), 2u);
            ASSERT_EQ(spelled[0] + " " + spelled[1], "one of:");
            std::size_t at = 2;
            for (const auto& value : field.list().values()) {
                ASSERT_LT(at, spelled.size()) << value.repr();
                std::vector<std::string> spellings{spelled[at++]};
                if (at < spelled.size() && spelled[at].front() == '(') {
                    const std::string& shown = spelled[at++];
                    spellings.push_back(shown.substr(1, shown.size() - 2));
                }
                for (const auto& text : spellings) {
                    Value parsed = convert_cli::parse_value(field, text);
                    EXPECT_EQ(parsed, value) << "'" << text << "' gave " << parsed.repr();
                    writer->set(field.key(), parsed);
                    EXPECT_EQ(writer->get(field.key()), value) << text;
                    ++checked;
                }
            }
            EXPECT_EQ(at, spelled.size()) << "help lists more than the field";
        }
    }
    EXPECT_GT(checked, 100u);
}

// Letter case is free only where it names one value.
TEST(ConvertSettings, OtherLetterCaseWhereUnambiguous) {
    auto padding = writer_params::padding();
    EXPECT_EQ(convert_cli::parse_value(padding, "n"), Value(std::string("n")));
    EXPECT_EQ(convert_cli::parse_value(padding, "N"), Value(std::string("N")));
    EXPECT_EQ(convert_cli::parse_value(padding, "UNPADDED"), Value(std::string()));
    auto missing = writer_params::translate_missing();
    EXPECT_EQ(convert_cli::parse_value(missing, "n"), Value(std::string("n")));
    EXPECT_EQ(convert_cli::parse_value(missing, "unchanged"), Value(std::string()));
    auto text_case = writer_params::text_case();
    EXPECT_EQ(convert_cli::parse_value(text_case, "upper"), Value(TextCase::Upper));
    EXPECT_EQ(convert_cli::parse_value(text_case, "LOWERCASE"), Value(TextCase::Lower));
    auto separator = writer_params::separator();
    EXPECT_EQ(convert_cli::parse_value(separator, "tab"), Value(std::string("\t")));
    // Not listed: handed to the field as it is, which refuses it.
    EXPECT_EQ(convert_cli::parse_value(padding, "x"), Value(std::string("x")));
}

}  // namespace
}  // namespace loomset
