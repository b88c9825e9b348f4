// The script's working variables and the rule that turns option strings into engine options.

#include <gtest/gtest.h>

#include "engines/alnbridge/engine_options.h"
#include "engines/alnbridge/mafft_params.h"
#include "engines/alnbridge/mafft_script.h"
#include "library/util/error.h"

namespace loomset::engines::alnbridge {
namespace {

// One scan example: the raw option string and the flat word list it should give. A name and its
// value are two separate words, and a name without a value adds just one.
struct OptionCase {
    const char* text;
    std::vector<std::string> words;
};

// A name is a hyphen and the character after it, and a value may follow with or without a space,
// so "-+16" splits into "-+" and "16". In "- 5 -9 x" neither a bare hyphen nor a hyphen before a
// digit starts a name, so the loose "5" and "x" are dropped too.
TEST(EngineOptions, OptionStringsFollowTheScanningRule) {
    const OptionCase cases[] = {
        {" -b 62 ", {"-b", "62"}},
        {"  ", {}},
        {" -O ", {"-O"}},
        {" -X 0.1 ", {"-X", "0.1"}},
        {"-l 2.7", {"-l", "2.7"}},
        {" -F  -A ", {"-F", "-A"}},
        {"-+16", {"-+", "16"}},
        {"-C 0-0", {"-C", "0"}},  // a value stops at a hyphen: never a negative through a string
        {"-f -1.53", {"-f"}},
        {"- 5 -9 x", {}},
        {" -b 62 -b 80 ", {"-b", "80"}},  // later wins, in the first place
    };
    for (const auto& c : cases) {
        EngineOptions o;
        o.apply(c.text);
        EXPECT_EQ(o.words(), c.words) << "'" << c.text << "'";
    }
}

TEST(EngineOptions, LaterStringsOverrideEarlierNamesInPlace) {
    EngineOptions o;
    // Values given through set() skip the string scan, which is how the negative "-1.53" survives
    // here although "-f -1.53" loses its value above. The later "-W 7" replaces 0.00001 but keeps
    // the first place, while the new "-F" goes to the end.
    o.set("W", "0.00001").set("V", "-1.53").apply(" -b 62 ").apply(" -W 7 -F ");
    EXPECT_EQ(o.words(), (std::vector<std::string>{"-W", "7", "-V", "-1.53", "-b", "62", "-F"}));
    EXPECT_EQ(format_number(2.7), "2.7");
    EXPECT_EQ(format_number(0.0), "0");
}

TEST(MafftVars, StartValuesAndStrategies) {
    MafftVars v;
    EXPECT_EQ(v.auto_, 0);
    EXPECT_EQ(v.cycle, 2);
    EXPECT_EQ(v.distance, "ktuples");
    EXPECT_EQ(v.sbstmodel, " -b 62 ");
    EXPECT_EQ(v.seqtype, "  ");
    EXPECT_EQ(v.termgapopt, " -O ");
    EXPECT_EQ(v.treealg, " -X 0.1 ");
    EXPECT_FALSE(v.usenaivepairscore);
    EXPECT_EQ(v.anchoropt, "");

    MafftParams p;
    p.general.adjustdirection = 2;
    p.general.strategy = "ginsi";
    v.update_from_params(p);
    EXPECT_EQ(v.adjustdirection, 2);
    EXPECT_EQ(v.iterate, 1000);
    EXPECT_EQ(v.cycle, 1);
    EXPECT_EQ(v.distance, "global");

    // The same object switched to FFT-NS-1 must not keep G-INS-i's refinement.
    p.general.strategy = "fftns1";
    v.update_from_params(p);
    EXPECT_EQ(v.auto_, 0);
    EXPECT_EQ(v.iterate, 0);
    EXPECT_EQ(v.distance, "ktuples");

    p.general.strategy = "auto";
    v.update_from_params(p);
    EXPECT_EQ(v.auto_, 1);

    // "linsi" is not among the three declared choices, so the update throws instead of falling
    // back to a default.
    p.general.strategy = "linsi";
    EXPECT_THROW(v.update_from_params(p), ValueError);
}

TEST(MafftScript, IterationCapAndNames) {
    // The number at the end of the name matters: 2 caps the iterations at 16, while 0 gives 254,
    // the same as a name without a number.
    EXPECT_EQ(iteration_limit("BAATARI2"), 16);
    EXPECT_EQ(iteration_limit("BESTFIRST"), 254);
    EXPECT_EQ(iteration_limit("BAATARI0"), 254);
    // Just the first number and the one after "x" are taken, so the 14 must not end up in either
    // field.
    SequenceSize s = parse_countlen("3 x 15 - 14 d nfreq=0.000000\n");
    EXPECT_EQ(s.count, 3);
    EXPECT_EQ(s.longest, 15);
    EXPECT_THROW(parse_countlen(""), ValueError);
}

TEST(MafftParams, DeclaredTree) {
    const auto& layout = MafftParams::layout();
    // ASSERT rather than EXPECT, because the lines below index into the vector and would read past
    // its end if the size were wrong.
    ASSERT_EQ(layout.size(), 1u);
    EXPECT_EQ(layout[0].key, "general");
    EXPECT_EQ(layout[0].label, "General");
    ASSERT_EQ(layout[0].fields.size(), 2u);
    const auto& strategy = layout[0].fields[0];
    EXPECT_EQ(strategy.key, "strategy");
    EXPECT_EQ(strategy.default_value, "auto");
    EXPECT_EQ(strategy.help, strategy.label);
    ASSERT_EQ(strategy.choices.size(), 3u);
    EXPECT_EQ(strategy.choices[1].key, "fftns1");
    EXPECT_EQ(strategy.choices[1].text, "FFT-NS-1");
    EXPECT_EQ(layout[0].fields[1].key, "adjustdirection");
    EXPECT_EQ(layout[0].fields[1].default_value, "0");
}

}  // namespace
}  // namespace loomset::engines::alnbridge
