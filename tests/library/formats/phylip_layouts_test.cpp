// PHYLIP as other programs write it: one line or several per sample, sequential or
// interleaved, relaxed or strict (ten-character) names, residues in groups of ten, blank
// lines between blocks. Every layout reads to the gene its one-line twin reads to.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/run_program.h"
#include "library/formats/fasta.h"
#include "library/formats/format_error.h"
#include "library/formats/phylip.h"
#include "support/test_support.h"

namespace loomset {
namespace {

namespace fs = std::filesystem;

using Entries = std::vector<std::pair<std::string, std::string>>;

// As the reading framework sees them: every space removed from the sequences.
Entries entries_of(const GeneSeries& gene) {
    Entries out;
    const Series& column = gene.column();
    // Rows go into a vector in column order, so two genes that hold the same samples in a
    // different order compare unequal.
    for (std::size_t row = 0; row < column.size(); ++row) {
        std::string sequence(column.text(row));
        // A sequence read from one line still holds the spaces of its file, while a joined one has
        // lost them; without this step the same gene read from two layouts would compare unequal.
        // Tabs, gaps and letter case stay and do count.
        std::erase(sequence, ' ');
        out.emplace_back(key_text(column.key(row)), std::move(sequence));
    }
    return out;
}

// Refusals are not caught here. A FormatError from the reader reaches the caller, which is why the
// loops over layouts, quirks and Biopython formats wrap this call and report the case by name.
Entries read_phylip(const fs::path& path) {
    return entries_of(phylip::gene_from_path(PathLike(path)));
}

// The gene name 'g' plays no part in the comparisons, since entries_of returns sample names and
// sequences alone. Each sequence is wrapped in an optional because that is what Series::seqids
// takes; none is absent here.
GeneSeries make_gene(const Entries& entries) {
    std::vector<std::string> ids;
    std::vector<std::optional<std::string>> sequences;
    for (const auto& [id, sequence] : entries) {
        ids.push_back(id);
        sequences.emplace_back(sequence);
    }
    return GeneSeries(Series::seqids("g", std::move(ids), std::move(sequences)));
}

// 27 columns: lines of 10 or 20 residues leave a shorter last one.
const Entries kRelaxedData = {{"ab", "ACGTACGTAC-GTTTGCANNACGT?AC"},
                              {"sample_long_name_1", "ACGTACGTACAGTTTGCAGGACGTTAC"},
                              {"c-3", "TCGTACGTACAGTTTGCAGGACGTTAA"},
                              {"Homo_sapiens", "ACGAACGTACAGTTTG--GGACGTTAG"}};
// Strict names may hold spaces, and one of ten characters runs straight into its sequence.
const Entries kStrictData = {{"ab", "ACGTACGTAC-GTTTGCANNACGT?AC"},
                             {"x y", "ACGTACGTACAGTTTGCAGGACGTTAC"},
                             {"abcdefghij", "TCGTACGTACAGTTTGCAGGACGTTAA"},
                             {"Crab-E.Mac", "ACGAACGTACAGTTTG--GGACGTTAG"}};

// A relaxed name ends at the first space, so it cannot hold one itself. A strict name takes up the
// first ten characters of the line, spaces included, and the sequence starts at the eleventh.
enum class Names { Relaxed, Strict };
// Wrapped finishes one sample over several lines before the next begins; Interleaved gives one
// line of each sample per block. For 27 columns at width 10 both cut a sequence into 10, 10 and 7
// residues and differ in the order of the lines.
enum class Layout { OneLine, Wrapped, Interleaved };

// One way of writing a file, read by lay_out. OneLine looks at neither width, blank_lines nor
// indent. For the other two layouts width is the step of a loop and must be above 0, or the loop
// would never end.
struct LayoutCase {
    const char* what;
    Names names;
    Layout layout;
    std::size_t width;  // residues per line, for Wrapped and Interleaved
    bool groups;        // a space after every ten residues of a line
    bool blank_lines;   // between blocks, or between the samples of a sequential file
    bool indent;        // lines without a name begin under the sequences rather than at the margin
};

// `entries` laid out as `c` says, the way the writers we know of do it.
std::string lay_out(const Entries& entries, const LayoutCase& c) {
    std::size_t field = 10;  // strict: the name padded to ten characters, nothing after it
    if (c.names == Names::Relaxed) {
        // Relaxed names are padded to the longest one plus two spaces, so that all sequences start
        // in the same column. In kRelaxedData the longest name has 18 characters, which makes the
        // field 20 wide and puts 18 spaces after 'ab'.
        field = 0;
        for (const auto& entry : entries)
            field = std::max(field, entry.first.size() + 2);
    }
    // The name must not be longer than the field: the subtraction is unsigned and would wrap round
    // to a huge count of spaces. Strict test names therefore stop at ten characters, and one of
    // exactly ten gets no padding at all.
    auto head = [&](const std::string& name) { return name + std::string(field - name.size(), ' '); };
    const std::string margin = c.indent ? std::string(field, ' ') : "";
    // Gives the residues of one line, starting at `from`. The second bound cuts the last line
    // short instead of running past the end: with 27 columns and a width of 20, the line from 20
    // holds 7 residues.
    auto part = [&](const std::string& sequence, std::size_t from, std::size_t count) {
        std::string out;
        for (std::size_t i = 0; i < count && from + i < sequence.size(); ++i) {
            // Groups are counted from the start of the line, not of the sequence, and the space
            // goes in before a residue, so no line begins or ends with one. A full line of 27
            // residues comes out as 10, 10 and 7.
            if (c.groups && i > 0 && i % 10 == 0) out += ' ';
            out += sequence[from + i];
        }
        return out;
    };
    // The first entry stands for all: the entries must not be empty, and their sequences must have
    // the same length, or the header would declare a wrong number of columns.
    const std::size_t columns = entries.front().second.size();
    // The strict header starts with a space, as in ' 4 27', the relaxed one with the number
    // itself, so the cases also cover both forms of the first line.
    std::string text = (c.names == Names::Strict ? " " : "") + std::to_string(entries.size()) + " " +
                       std::to_string(columns) + "\n";
    switch (c.layout) {
        case Layout::OneLine:
            for (const auto& [name, sequence] : entries)
                text += head(name) + part(sequence, 0, columns) + "\n";
            break;
        case Layout::Wrapped:
            // A blank line goes between samples, never before the first, and never between the
            // lines of one sample.
            for (std::size_t s = 0; s < entries.size(); ++s) {
                if (s > 0 && c.blank_lines) text += "\n";
                const auto& [name, sequence] = entries[s];
                text += head(name) + part(sequence, 0, c.width) + "\n";
                // The first line, with the name, is already written, so this goes on at the
                // second. At width 10 it runs for 10 and 20, and the line from 20 holds the last 7
                // residues.
                for (std::size_t from = c.width; from < columns; from += c.width)
                    text += margin + part(sequence, from, c.width) + "\n";
            }
            break;
        case Layout::Interleaved:
            // Each round writes one block. At width 12 the blocks start at 0, 12 and 24 and are
            // 12, 12 and 3 columns wide.
            for (std::size_t from = 0; from < columns; from += c.width) {
                if (from > 0 && c.blank_lines) text += "\n";
                // Names appear in the first block alone. In later blocks the place of a line
                // within its block is the one thing that ties it to a sample, so the order of the
                // entries must be the same in each.
                for (const auto& [name, sequence] : entries)
                    text += (from == 0 ? head(name) : margin) + part(sequence, from, c.width) + "\n";
            }
            break;
    }
    return text;
}

TEST(PhylipLayouts, EveryLayoutReadsLikeItsOneLineTwin) {
    using enum Names;
    using enum Layout;
    // Widths 10 and 20 fall on the edges of the groups of ten, 12 does not. The flags are, in
    // order, groups, blank_lines and indent.
    const std::vector<LayoutCase> cases = {
        {"relaxed, one line", Relaxed, OneLine, 0, false, false, false},
        {"relaxed, one line, groups of ten", Relaxed, OneLine, 0, true, false, false},
        {"relaxed, wrapped at 10", Relaxed, Wrapped, 10, false, false, false},
        {"relaxed, wrapped at 20, groups, indented, blank lines", Relaxed, Wrapped, 20, true, true, true},
        {"relaxed, interleaved by 10", Relaxed, Interleaved, 10, false, false, false},
        {"relaxed, interleaved by 20, groups, indented, blank lines", Relaxed, Interleaved, 20, true, true,
         true},
        {"relaxed, interleaved by 12, blank lines", Relaxed, Interleaved, 12, false, true, false},
        {"strict, one line", Strict, OneLine, 0, false, false, false},
        {"strict, one line, groups of ten", Strict, OneLine, 0, true, false, false},
        {"strict, wrapped at 20, groups, indented", Strict, Wrapped, 20, true, false, true},
        {"strict, wrapped at 10, blank lines", Strict, Wrapped, 10, false, true, false},
        {"strict, interleaved by 20, groups, indented, blank lines", Strict, Interleaved, 20, true, true,
         true},
        {"strict, interleaved by 10", Strict, Interleaved, 10, false, false, false},
        {"strict, interleaved by 20, groups, blank lines", Strict, Interleaved, 20, true, true, false},
    };
    testing::TempDir dir;
    // The twins: what this program writes, one line per sample.
    phylip::gene_to_path(make_gene(kRelaxedData), dir / "relaxed_twin.phy");
    phylip::gene_to_path(make_gene(kStrictData), dir / "strict_twin.phy");
    const Entries relaxed_twin = read_phylip(dir / "relaxed_twin.phy");
    const Entries strict_twin = read_phylip(dir / "strict_twin.phy");
    // The twins are checked against the source data first. Otherwise a mistake shared by the
    // one-line reading and the other layouts could leave both sides equal and go unseen.
    EXPECT_EQ(relaxed_twin, kRelaxedData);
    EXPECT_EQ(strict_twin, kStrictData);
    // Numbers the files, so that each case is read from a path of its own.
    int n = 0;
    for (const auto& c : cases) {
        const Entries& data = c.names == Names::Relaxed ? kRelaxedData : kStrictData;
        const std::string text = lay_out(data, c);
        auto path = dir.write("case" + std::to_string(n++) + ".phy", text);
        // A layout the reader refuses becomes a failure of that case, with the laid-out text in
        // the message, and the loop goes on to the next one. Uncaught, the exception would end the
        // test at the first refusal.
        try {
            EXPECT_EQ(read_phylip(path), c.names == Names::Relaxed ? relaxed_twin : strict_twin)
                << c.what << "\n"
                << text;
        } catch (const FormatError& e) {
            ADD_FAILURE() << c.what << ": " << e.what() << "\n" << text;
        }
    }
}

TEST(PhylipLayouts, WritersQuirks) {
    struct Case {
        const char* what;
        std::string content;
        Entries entries;
    };
    // The expected entries are written out by hand, with spaces removed as entries_of does. The
    // name with two-byte characters has 10 characters but 12 bytes: a cut after ten bytes would
    // move 'sx' into the sequence. In the mixed file, 'b' has 3 of its 6 residues on the first
    // line, so the indented line after it belongs to 'b' and is not a new sample.
    const std::vector<Case> cases = {
        {"names on lines of their own, blank lines around them",
         "2 6\n\nname1     \n\nACGTAC\n\nname2     \n\nTTT TAA\n",
         {{"name1", "ACGTAC"}, {"name2", "TTTTAA"}}},
        {"interleaved, CRLF",
         "2 8\r\na ACGT\r\nb TTTT\r\n\r\nACGA\r\nTTTA\r\n",
         {{"a", "ACGTACGA"}, {"b", "TTTTTTTA"}}},
        {"interleaved, CR only, no final line end",
         "2 8\ra ACGT\rb TTTT\rACGA\rTTTA",
         {{"a", "ACGTACGA"}, {"b", "TTTTTTTA"}}},
        {"strict names count characters, not bytes",
         "1 4\n\xc3\x85ngstr\xc3\xb6msxACGT\n",
         {{"\xc3\x85ngstr\xc3\xb6msx", "ACGT"}}},
        {"one wrapped sample among one-line ones",
         "3 6\na ACGTAC\nb ACG\n  TAC\nc TTTTTT\n",
         {{"a", "ACGTAC"}, {"b", "ACGTAC"}, {"c", "TTTTTT"}}},
        {"strict name alone on its line, without trailing spaces",
         "2 4\nshort\nACGT\nlonger    ACGT\n",
         {{"short", "ACGT"}, {"longer", "ACGT"}}},
    };
    testing::TempDir dir;
    int n = 0;
    for (const auto& c : cases) {
        auto path = dir.write("quirk" + std::to_string(n++) + ".phy", c.content);
        try {
            EXPECT_EQ(read_phylip(path), c.entries) << c.what;
        } catch (const FormatError& e) {
            ADD_FAILURE() << c.what << ": " << e.what();
        }
    }
}

// The one-line reading keeps every sequence where it lies in the file; a joined one is a
// text of its own without the spaces.
TEST(PhylipLayouts, OneLineSequencesStayAsWrittenJoinedOnesLoseTheirSpaces) {
    testing::TempDir dir;
    auto gene =
        phylip::gene_from_path(PathLike(dir.write("one.phy", "2 12\na    ACGTAC GTACGT\nb TTTTTTTTTTTT\n")));
    // The text is read directly, since entries_of would hide the spaces. Of the four spaces after
    // 'a' the first ends the name and the other three stay with the sequence. The text is 16
    // characters long, yet it meets the declared 12, because spaces are not counted.
    EXPECT_EQ(gene.column().text(0), "   ACGTAC GTACGT");
    auto joined = phylip::gene_from_path(
        PathLike(dir.write("two.phy", "2 12\na    ACGTAC GTA\nb TTTTTTTTT\n\nCGT\nTTT\n")));
    // Here 'a' has 9 residues in the first block and 3 in the second. Joining them gives the
    // declared 12, with the leading spaces and the one inside the line gone.
    EXPECT_EQ(joined.column().text(0), "ACGTACGTACGT");
}

// Each message is compared whole, so it pins down the line blamed and the numbers given as well as
// the fact of the refusal.
TEST(PhylipLayouts, FilesNoLayoutFitsFailNamingFileLineAndSample) {
    struct Case {
        const char* what;
        std::string content;
        std::string message;  // after "{file}"
    };
    const std::vector<Case> cases = {
        {"one line per sample, one short", "2 4\ns1 ACGT\ns2 GG\n",
         ", line 3: sequence of 's2' has 2 characters, but the first line declares 4"},
        {"wrapped, the first sample a residue short", "2 8\ns1 ACGT\nACG\ns2 ACGT\nACGT\n",
         ", line 4: sequence of 's1' (line 2) has 7 characters before this line and 13 with it, but the "
         "first "
         "line declares 8"},
        {"wrapped, the last sample short at the end of the file", "2 8\ns1 ACGT\nACGT\ns2 ACGT\nACG\n",
         ", line 4: sequence of 's2' has 7 characters, but the first line declares 8"},
        {"interleaved, one line of a block short", "3 8\na ACGT\nb ACGT\nc ACGT\n\nACGT\nACG\nACGT\n",
         ", line 7: sequence of 'b' has 7 characters over 2 blocks, but the first line declares 8 (its line "
         "in "
         "this block holds 3 characters, most others 4)"},
        {"interleaved, the last block cut short", "3 8\na ACGT\nb ACGT\nc ACGT\n\nACGT\nACGT\n",
         ", line 6: this last block holds 2 lines, but the first line declares 3 samples"},
        {"strict, one line per sample, one short", "2 10\nSquir MonkACGTACGTAC\nJpn Macaq ACGTACGTA\n",
         ", line 3: sequence of 'Jpn Macaq' has 9 characters, but the first line declares 10"},
        {"fewer samples than declared, one line each", "4 4\na ACGT\nb ACGT\nc ACGT\n",
         ": the first line declares 4 samples, but the file holds 3"},
        {"more samples than declared, one line each", "2 4\na ACGT\nb ACGT\nc ACGT\n",
         ": the first line declares 2 samples, but the file holds 3"},
        {"more samples than declared, wrapped", "1 8\na ACGT\nACGT\nb ACGT\nACGT\n",
         ", line 4: the first line declares 1 sample, but the file goes on after the last of them"},
        {"fewer samples than declared, interleaved", "3 8\na ACGT\nb ACGT\n\nACGT\nACGT\n",
         ": the first line declares 3 samples, but the file holds 2"},
        {"more samples than declared, interleaved", "2 8\na ACGT\nb ACGT\nc ACGT\n\nACGT\nACGT\nACGT\n",
         ": the first line declares 2 samples, but the file holds 3"},
        {"a tab in a sequence", "2 4\na AC\tGT\nb ACGT\n",
         ", line 2: sequence of 'a' has 5 characters, but the first line declares 4 (tab characters on this "
         "line "
         "count as sequence characters)"},
        {"no space after a relaxed name", "1 2\ns1\tAC\n",
         ", line 2: no space between the sample name and its sequence"},
    };
    testing::TempDir dir;
    int n = 0;
    for (const auto& c : cases) {
        auto path = dir.write("broken" + std::to_string(n++) + ".phy", c.content);
        try {
            phylip::gene_from_path(PathLike(path));
            // Reached when the reader accepts the file; a missing refusal would otherwise pass
            // unnoticed.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const FormatError& e) {
            EXPECT_EQ(std::string(e.what()), path.string() + c.message) << c.what;
        }
    }
}

// Biopython's three PHYLIP writers, and MAFFT's, against the FASTA they wrote from.
class PhylipWrittenByOthers : public ::testing::Test {
protected:
    // Tells whether a tool can be used by running the command and looking at its exit status, 0
    // meaning yes. Its standard output is thrown away.
    static bool has(const std::string& command) {
        testing::TempDir probe;
        return testing::run_shell(command + " >/dev/null", probe).status == 0;
    }
    // 4 samples of 137 columns: Biopython writes 50 a line, so three blocks.
    static std::string fasta(const std::vector<std::string>& names) {
        std::string text;
        for (std::size_t s = 0; s < names.size(); ++s) {
            std::string sequence;
            // A fixed pattern, so a failure can be repeated. The remainder keeps the index within
            // the six letters, and gaps and N come up among the bases. The step is s + 3, so it
            // differs between samples: for the first one, column 1 gives 3, 'T', and column 7
            // gives 21 + 1 = 22, remainder 4, '-'. For the fourth the step is 6, which leaves runs
            // of seven equal letters.
            for (std::size_t i = 0; i < 137; ++i)
                sequence += "ACGT-N"[(i * (s + 3) + i / 7) % 6];
            text += ">" + names[s] + "\n" + sequence + "\n";
        }
        return text;
    }
    // GoogleTest builds a new fixture object for each test, so the two tests below do not see each
    // other's files.
    testing::TempDir dir_;
};

TEST_F(PhylipWrittenByOthers, Biopython) {
    // Probes the same interpreter that runs the script later; another python3 on the path might
    // have different modules.
    if (!has("/usr/bin/python3 -c 'import Bio.AlignIO'"))
        GTEST_SKIP() << "python3 with Biopython not installed";
    // The whole FASTA header is the name, so that strict names may hold spaces.
    const std::string script =
        "import sys\n"
        "from Bio import AlignIO, SeqIO\n"
        "from Bio.Align import MultipleSeqAlignment\n"
        "records = list(SeqIO.parse(sys.argv[1], 'fasta'))\n"
        "for r in records:\n"
        "    r.id = r.description\n"
        "AlignIO.write(MultipleSeqAlignment(records), sys.argv[2], sys.argv[3])\n";
    auto script_path = dir_.write("write.py", script);
    struct Case {
        const char* format;
        std::vector<std::string> names;
    };
    // The names for the two strict formats have at most ten characters, so cutting them to the
    // field changes nothing, and one fills it exactly. The relaxed format gets a longer name in
    // place of the one with a space.
    const std::vector<Case> cases = {
        {"phylip", {"ab", "x y", "abcdefghij", "Q"}},
        {"phylip-sequential", {"ab", "x y", "abcdefghij", "Q"}},
        {"phylip-relaxed", {"ab", "sample_long_name_1", "abcdefghij", "q"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        auto fas = dir_.write(std::string(c.format) + ".fas", fasta(c.names));
        auto phy = dir_ / (std::string(c.format) + ".phy");
        auto result = testing::run_shell("/usr/bin/python3 " + testing::shell_quote(script_path.string()) +
                                             " " + testing::shell_quote(fas.string()) + " " +
                                             testing::shell_quote(phy.string()) + " " + c.format,
                                         dir_);
        // Stops the whole test: without the written file there is nothing to read, and the
        // script's error output says more than a failed reading would.
        ASSERT_EQ(result.status, 0) << result.err;
        // What is expected comes from reading the FASTA input, not from the strings above, so the
        // PHYLIP reading is held against this library's own FASTA reading of the same samples.
        const Entries expected = entries_of(fasta::gene_from_path(PathLike(fas)));
        try {
            EXPECT_EQ(read_phylip(phy), expected) << testing::read_file(phy);
        } catch (const FormatError& e) {
            ADD_FAILURE() << e.what() << "\n" << testing::read_file(phy);
        }
    }
}

TEST_F(PhylipWrittenByOthers, Mafft) {
    if (!has("command -v mafft")) GTEST_SKIP() << "mafft not installed";
    // Sequences of different lengths, so that MAFFT has gaps to put in.
    auto in = dir_.write("in.fas",
                         ">ab\nACGTACGTACGGGTTTACGTACGTAAACGTACGTTTGCAACGTACGTA\n"
                         ">cd\nACGTACGTACGTTTACGTACGTAAACGTACGTTTGCAACGTACCCGTA\n"
                         ">efghijklmn\nACGTACGGGTTTACGTACGTAAACGTAGTTTGCAACGTACGTA\n");
    // The options go into the command unquoted, so an empty string adds no argument; the paths are
    // quoted.
    auto run = [&](const std::string& options, const std::string& out) {
        auto result =
            testing::run_shell("mafft --quiet " + options + " " + testing::shell_quote(in.string()) + " > " +
                                   testing::shell_quote((dir_ / out).string()),
                               dir_);
        EXPECT_EQ(result.status, 0) << result.err;
    };
    // Two runs over the same input, one writing PHYLIP and one FASTA. The comparison relies on
    // both giving the same alignment.
    run("--phylipout", "out.phy");
    run("", "out.fas");
    const Entries expected = entries_of(fasta::gene_from_path(PathLike(dir_ / "out.fas")));
    // A failed run does not stop the test by itself, so this makes sure there is an alignment of
    // all three samples before the two files are compared.
    ASSERT_EQ(expected.size(), 3u);
    EXPECT_EQ(read_phylip(dir_ / "out.phy"), expected) << testing::read_file(dir_ / "out.phy");
}

// The PHYLIP files of the corpus: how many samples each reads to, or the refusal it meets;
// and files of the same data in several layouts read to the same gene.
TEST(PhylipLayoutsCorpus, FilesOfOtherPrograms) {
    auto corpus = testing::corpus_dir();
    if (corpus.empty()) GTEST_SKIP() << "corpus not on this machine";
    // Either samples is above 0 and the file must read to that many, or it is 0 and the refusal
    // must contain message, which may be just a part of the full text.
    struct Expect {
        const char* file;
        std::size_t samples;  // 0: refused
        const char* message = "";
    };
    // In the wrapped file refused for its tabs, the blamed line brings 1980 - 147 = 1833
    // characters, which takes the sample 4 past the declared 1976.
    const std::vector<Expect> cases = {
        {"biopython/interlaced2.phy", 4},
        {"biopython/sequential2.phy", 4},
        {"biopython/two.dat", 5},
        {"biopython/primates.phyx", 12},
        // The writer cut two names to the same ten characters.
        {"biopython/one.dat", 0, "sample 'B_subtilis' occurs twice with different sequences"},
        {"phangorn/primates.dna", 14},
        {"phangorn/seqfile.txt", 45},
        {"ncl/aaphylip_emboss.phy", 4},
        // Tabs inside a wrapped sequence.
        {"ncl/dnarelaxedphylip_brana.phy", 0,
         ", line 24: sequence of 'warszewitshiiJSF1127' (line 22) has 147 characters before this line and "
         "1980 "
         "with it, but the first line declares 1976 (tab characters on this line count as sequence "
         "characters)"},
        {"ncl/dnarelaxedphylip_rana.phy", 64},
        {"iqtree/example.phy", 17},
        {"iqtree/prot_M126_27_269.phy", 27},
        {"partitionfinder/examples/nucleotide/test.phy", 4},
        {"partitionfinder/examples/aminoacid/test.phy", 4},
        {"partitionfinder/examples/morphology/test.phy", 89},
        {"partitionfinder/tests/quick_analysis/maclinebreaks/random.phy", 5},
        {"partitionfinder/tests/quick_analysis/windowslinebreaks/random.phy", 5},
        // Tabs between name and sequence: tabs separate nothing in PHYLIP.
        {"partitionfinder/tests/full_analysis/kmeans1/alignment.phy", 0, ", line 2: no space between"},
        {"phyx/interleaved.phy", 5},
        {"phyx/interleaved2.phy", 5},
        {"phyx/multiline.phy", 5},
        {"phyx/spaces.phy", 5},
        {"phyx/spaces_int.phy", 5},
        {"phyx/spaces_int2.phy", 5},
        {"phyx/spaces_ml2.phy", 5},
    };
    for (const auto& c : cases) {
        auto path = corpus / c.file;
        try {
            auto gene = phylip::gene_from_path(PathLike(path));
            // Also catches a file that should be refused but reads: its expected count is 0, which
            // a gene with samples does not match.
            EXPECT_EQ(gene.column().size(), c.samples) << c.file;
        } catch (const FormatError& e) {
            EXPECT_EQ(c.samples, 0u) << e.what();
            // Searching backwards from position 0 can match at the very start alone, so this asks
            // that the message begin with the path.
            EXPECT_EQ(std::string(e.what()).rfind(path.string(), 0), 0u) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    const std::vector<std::vector<const char*>> twins = {
        {"biopython/sequential2.phy", "biopython/interlaced2.phy", "ncl/aaphylip_emboss.phy"},
        {"phyx/interleaved.phy", "phyx/interleaved2.phy", "phyx/multiline.phy", "phyx/spaces.phy",
         "phyx/spaces_int.phy", "phyx/spaces_int2.phy", "phyx/spaces_ml2.phy"},
    };
    for (const auto& group : twins) {
        // No catch here: the files in these groups are all expected to read in the table above, so
        // a refusal has been reported there before it ends the test here. Spaces are removed on
        // both sides, which lets grouped and ungrouped files agree.
        const Entries first = read_phylip(corpus / group[0]);
        for (const char* other : group)
            EXPECT_EQ(read_phylip(corpus / other), first) << other << " against " << group[0];
    }
}

}  // namespace
}  // namespace loomset
