// One suite for the three single-gene formats: standard input, broken input, round trips.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "library/files/autodetect.h"
#include "library/files/zip_path.h"
#include "library/formats/ali.h"
#include "library/formats/fasta.h"
#include "library/formats/format_error.h"
#include "library/formats/gene_io.h"
#include "library/formats/phylip.h"
#include "support/test_support.h"

namespace loomset {
namespace {

namespace fs = std::filesystem;

// These references are bound before any test runs. The case tables and loops store their
// addresses, and one test picks its input by comparing io == &kPhylip, so each name has to stand
// for the same object for the whole run.
const GeneIO& kFasta = gene_io(FileFormat::Fasta);
const GeneIO& kPhylip = gene_io(FileFormat::Phylip);
const GeneIO& kAli = gene_io(FileFormat::Ali);

// Gives an owned string because callers join it with + into failure texts and into file names such
// as "COI." + name_of(*io).
std::string name_of(const GeneIO& io) {
    return std::string(member_name(io.format));
}

using Entries = std::vector<std::pair<std::string, std::string>>;

// Flattens a gene into plain pairs in row order, so that one comparison checks names, sequences,
// order and number of records together. A key of several levels becomes one text: {"s1", "x"}
// shows as "s1_x" and {"s2", ""} as "s2_". The texts are copied, so the result stays valid when
// the gene was a temporary.
Entries entries_of(const GeneSeries& gene) {
    Entries out;
    const Series& column = gene.column();
    for (std::size_t row = 0; row < column.size(); ++row)
        out.emplace_back(key_text(column.key(row)), std::string(column.text(row)));
    return out;
}

// As the reading framework sees them: with every space removed from the sequences.
Entries without_spaces(Entries entries) {
    // The parameter is a copy, so erasing in place leaves the caller's list alone. Names are not
    // touched: a space in a name still counts as a difference.
    for (auto& [name, sequence] : entries)
        std::erase(sequence, ' ');
    return entries;
}

// Fills two parallel lists in which the same index means the same sample. Each sequence goes in as
// a filled optional, so "" stands for a sample with an empty sequence, not for one without a
// sequence.
GeneSeries make_gene(const std::string& name, const Entries& entries) {
    std::vector<std::string> ids;
    std::vector<std::optional<std::string>> sequences;
    for (const auto& [id, sequence] : entries) {
        ids.push_back(id);
        sequences.emplace_back(sequence);
    }
    return GeneSeries(Series::seqids(name, std::move(ids), std::move(sequences)));
}

struct ReadCase {
    const GeneIO* io;
    const char* what;
    // Has to be a std::string built with an explicit length for the NUL case: ">s1\nA\0G\n" is 8
    // bytes, and a plain C string would end after the A.
    std::string content;
    Entries entries;
};

// PHYLIP lines are split at the first space only, and what follows is kept with its spaces: "ab"
// and nine spaces leave eight spaces in front of ACGT. Once the two declared samples have their
// first lines, further lines are added to them in turn, so ACGT and ACGA become ACGTACGA for s1.
// In ALI only the line right after a header is sequence. A tag loses further "@" signs and white
// space, so "@a@b" gives "ab", and s2, which has no tag, shows as "s2_".
TEST(GeneFormats, ReadStandardInput) {
    const std::vector<ReadCase> cases = {
        {&kFasta,
         "wrapped, blank lines between records",
         "; free text before the first record\n>s1\nACGT\nAC\n\n>s2\nGGGG\nTT\n",
         {{"s1", "ACGTAC"}, {"s2", "GGGGTT"}}},
        {&kFasta, "CR line ends", ">s1\rAC\rGT\r>s2\rTT\r", {{"s1", "ACGT"}, {"s2", "TT"}}},
        {&kFasta,
         "CRLF and no final line end",
         ">s1\r\nAC  \r\nGT\r\n>s2\r\nTT",
         {{"s1", "ACGT"}, {"s2", "TT"}}},
        {&kFasta, "name keeps leading space", "> sample 1 \nAC\n", {{" sample 1", "AC"}}},
        {&kFasta, "record without sequence", ">s1\n>s2\nAC\n", {{"s1", ""}, {"s2", "AC"}}},
        {&kFasta, "same record twice", ">s1\nAC\n>s2\nGG\n>s1\nAC\n", {{"s1", "AC"}, {"s2", "GG"}}},
        {&kFasta, "bytes that are not UTF-8", ">s\xff\xfe\nA\x80G\n", {{"s\xff\xfe", "A\x80G"}}},
        {&kFasta, "a NUL byte", std::string(">s1\nA\0G\n", 8), {{"s1", std::string("A\0G", 3)}}},
        {&kPhylip,
         "relaxed",
         "2 4\nab         ACGT\nabcdefghijkl ACGT\n",
         {{"ab", "        ACGT"}, {"abcdefghijkl", "ACGT"}}},
        {&kPhylip,
         "count line not parsed when it is not two numbers",
         "whatever\ns1 AC\n\ns2 GGG\n",
         {{"s1", "AC"}, {"s2", "GGG"}}},
        {&kPhylip, "tab is no separator", "1 4\ns1 A\tC G\n", {{"s1", "A\tC G"}}},
        {&kPhylip, "CR line ends", "2 2\rs1 AC\rs2 GT", {{"s1", "AC"}, {"s2", "GT"}}},
        {&kPhylip,
         "interleaved",
         "2 8\ns1 ACGT\ns2 ACGT\n\nACGA\nACGC\n",
         {{"s1", "ACGTACGA"}, {"s2", "ACGTACGC"}}},
        {&kAli,
         "comments anywhere, first line only",
         "#a\n#b\n>s1\nAC\nignored\n#c\n\n>s2\nGG\n",
         {{"s1", "AC"}, {"s2", "GG"}}},
        {&kAli,
         "tags",
         ">s1@x\nAC\n>s2\nGG\n>s3@a@b\nTT\n>s4 @c \f@\nAA\n",
         {{"s1_x", "AC"}, {"s2_", "GG"}, {"s3_ab", "TT"}, {"s4_c", "AA"}}},
    };
    testing::TempDir dir;
    int n = 0;
    for (const auto& c : cases) {
        // The counter is raised here, which is why the name check below uses n - 1: the first case
        // is written to case0.aln and must give a gene named "case0".
        auto path = dir.write(std::string("case") + std::to_string(n++) + ".aln", c.content);
        auto gene = c.io->gene_from_path(PathLike(path));
        EXPECT_EQ(entries_of(gene), c.entries) << name_of(*c.io) << ": " << c.what;
        EXPECT_EQ(gene.name(), "case" + std::to_string(n - 1));
    }
}

// Checks what a gene carries besides its rows. The missing and gap symbols come from the format,
// as none of these inputs contains one, and a name loses only its last extension:
// "COI.aligned.fas" gives "COI.aligned".
TEST(GeneFormats, MetadataAndKeyLevels) {
    testing::TempDir dir;
    auto fas = fasta::gene_from_path(dir.write("COI.aligned.fas", ">s1\nAC\n"));
    EXPECT_EQ(fas.name(), "COI.aligned");
    EXPECT_EQ(fas.column().levels(), std::vector<std::string>{"seqid"});
    EXPECT_EQ(fas.missing, "Nn?");
    EXPECT_EQ(fas.gap, "-");

    // One tagged record is enough to give the whole column a second key level. The untagged s2
    // then gets an empty tag, so that all keys have the same number of parts.
    auto tagged = ali::gene_from_path(dir.write("t.ali", ">s1@x\nAC\n>s2\nGG\n"));
    EXPECT_EQ(tagged.column().levels(), (std::vector<std::string>{"seqid", "ali_tag"}));
    EXPECT_EQ(tagged.column().key(1), (SampleKey{"s2", ""}));
    EXPECT_EQ(tagged.missing, "?");
    EXPECT_EQ(tagged.gap, "*");

    // With no tag in the file the second level is absent, and samples are keyed just as those of a
    // FASTA file are.
    auto plain = ali::gene_from_path(dir.write("p.ali", ">s1\nAC\n>s2\nGG\n"));
    EXPECT_EQ(plain.column().levels(), std::vector<std::string>{"seqid"});
    EXPECT_EQ(plain.column().key(0), SampleKey{"s1"});
}

struct BrokenCase {
    const GeneIO* io;
    const char* what;
    std::string content;
    // Only a fragment of the message; the wording around it may change without breaking the case.
    std::string message_part;
};

TEST(GeneFormats, BrokenInputFailsNamingTheFile) {
    const std::vector<BrokenCase> cases = {
        {&kFasta, "empty file", "", "no FASTA record"},
        {&kFasta, "blank lines only", "\n \n\r\n", "no FASTA record"},
        {&kFasta, "duplicate with another sequence", ">s1\nAC\n>s2\nGG\n>s1\nAT\n",
         "sample 's1' occurs twice with different sequences (records at line 1 and line 5)"},
        {&kAli, "empty file", "", "no ALI record"},
        {&kAli, "comments only", "#a\n#b\n", "no ALI record"},
        {&kAli, "header without sequence", ">s1\n>s2\nAC\n", "line 1: record 's1' has no sequence line"},
        {&kAli, "last header without sequence", ">s1\nAC\n>s2\n", "line 3: record 's2' has no sequence line"},
        {&kAli, "duplicate with another sequence", ">s1@a\nAC\n>s1@a\nGG\n", "sample 's1_a' occurs twice"},
        {&kPhylip, "line without a space", "1 2\ns1\tAC\n", "line 2: no space between"},
        {&kPhylip, "duplicate with another sequence", "x\ns1 AC\ns1 GG\n", "sample 's1' occurs twice"},
        {&kPhylip, "fewer samples than declared", "3 2\ns1 AC\ns2 GG\n",
         "the first line declares 3 samples, but the file holds 2"},
        {&kPhylip, "sequence shorter than declared", "2 4\ns1 ACGT\ns2 GG\n",
         "line 3: sequence of 's2' has 2"},
        {&kPhylip, "interleaved, a line short", "2 8\ns1 ACGT\ns2 ACGT\n\nACGT\nACG\n",
         "line 3: sequence of 's2' has 7 characters over 2 blocks"},
    };
    testing::TempDir dir;
    int n = 0;
    for (const auto& c : cases) {
        auto path = dir.write("broken" + std::to_string(n++), c.content);
        try {
            c.io->gene_from_path(PathLike(path));
            // Reached only when the reader accepted the input. ADD_FAILURE records the failure and
            // lets the remaining cases run.
            ADD_FAILURE() << name_of(*c.io) << ": " << c.what << ": no error";
        } catch (const FormatError& e) {
            std::string message = e.what();
            // Searching backwards from position 0 can only match at position 0, so this requires
            // the message to begin with the path.
            EXPECT_EQ(message.rfind(path.string(), 0), 0u) << c.what << ": " << message;
            EXPECT_NE(message.find(c.message_part), std::string::npos) << c.what << ": " << message;
        }
    }
}

TEST(GeneFormats, TextsShareOneBlockThatOutlivesTheReader) {
    testing::TempDir dir;
    // One-line records stay in the file's bytes, wrapped ones are joined; a record repeated
    // with the same text, once wrapped and once not, is still the same record.
    auto path = dir.write("g.fas", ">a\r\nACGT\r\n>b\nAC\nGT\n>a\nAC\nGT\n>c\n\n>d\nTTTT");
    // Declared outside the inner scope, so that it is the only handle left once the gene is
    // destroyed at the closing brace.
    SequencePtr kept;
    {
        GeneSeries gene = fasta::gene_from_path(PathLike(path));
        EXPECT_EQ(entries_of(gene), (Entries{{"a", "ACGT"}, {"b", "ACGT"}, {"c", ""}, {"d", "TTTT"}}));
        const SequenceList& texts = gene.column().sequences();
        for (const SequencePtr& text : texts) {
            ASSERT_TRUE(text);
            // When neither pointer orders before the other by owner, both share one control block,
            // even though they point to different texts. Holding a single sequence therefore keeps
            // the memory of all of them alive. The ASSERT has to come first, because the failure
            // text dereferences the pointer.
            EXPECT_FALSE(text.owner_before(texts[0]) || texts[0].owner_before(text)) << *text;
        }
        // Index 3 is d, because the repeated a added no row. Its text is on one line at the very
        // end of the file, with no line end after it.
        kept = texts[3];
    }
    EXPECT_EQ(*kept, "TTTT");  // the gene and its reader are gone, the text is not

    // The other two readers get CRLF input, so a "\r" left at the end of a kept line would show in
    // the comparison.
    for (const auto* io : {&kPhylip, &kAli}) {
        auto other =
            dir.write(std::string("g.") + name_of(*io),
                      io == &kPhylip ? "2 4\r\na ACGT\r\nb TTTT\r\n" : ">a\r\nACGT\r\n>b\r\nTTTT\r\n");
        EXPECT_EQ(entries_of(io->gene_from_path(PathLike(other))), (Entries{{"a", "ACGT"}, {"b", "TTTT"}}))
            << name_of(*io);
    }
}

// A large file whose wrapped records are joined gives back the memory behind them as reading
// goes on; the one-line records kept in its bytes between them, before them and after them
// must come through whole, whatever page they share with the bytes let go.
TEST(GeneFormats, LargeFileMixingWrappedAndOneLineRecords) {
    testing::TempDir dir;
    std::string text = "preamble\n";
    Entries expected;
    // A fixed seed makes the same file on every run, so a failure can be repeated.
    std::uint32_t state = 20261218;
    auto next_base = [&] {
        // Unsigned 32-bit arithmetic wraps by definition, and the shift by 30 keeps the top two
        // bits, an index from 0 to 3 into "ACGT".
        state = state * 1664525u + 1013904223u;
        return "ACGT"[state >> 30];
    };
    // Record 0 has 1000 bases, record 1 has 1397, and none has more than 9999. Wrapped records
    // whose number divides by 3 end their lines in CRLF, the other wrapped ones in LF, so joining
    // has to drop two bytes per line in some records and one in others.
    for (int record = 0; record < 400; ++record) {
        std::string name = "s" + std::to_string(record);
        std::string sequence;
        // Lengths around and across the page size; every fifth record on one line.
        for (int i = 0, length = 1000 + (record * 397) % 9000; i < length; ++i)
            sequence.push_back(next_base());
        text += ">" + name + "\n";
        if (record % 5 == 0) {
            text += sequence + "\n";
        } else {
            for (std::size_t at = 0; at < sequence.size(); at += 60)
                text += sequence.substr(at, 60) + (record % 3 == 0 ? "\r\n" : "\n");
        }
        expected.push_back({name, sequence});
    }
    // A repeat of a wrapped record on one line, and of a one-line record wrapped.
    text += ">" + expected[1].first + "\n" + expected[1].second + "\n";
    // Splits record 5, first written on one line, after 7 bases and leaves out the final line end.
    // Both repeats carry the same bases as their first occurrence, so `expected` gets no new
    // entries.
    text += ">" + expected[5].first + "\n" + expected[5].second.substr(0, 7) + "\n" +
            expected[5].second.substr(7);
    // Guards the test's own input: if the generated text shrinks, the test stops here instead of
    // passing on a file too small to show anything.
    ASSERT_GT(text.size(), 2'000'000u);
    auto path = dir.write("large.fas", text);
    EXPECT_EQ(entries_of(fasta::gene_from_path(PathLike(path))), expected);
}

// A file that is not there is no malformed content, so the error must be an OSError and not the
// FormatError of the broken cases.
TEST(GeneFormats, MissingFileIsTheSystemsError) {
    testing::TempDir dir;
    for (const auto* io : {&kFasta, &kPhylip, &kAli}) {
        EXPECT_THROW(io->gene_from_path(PathLike(dir / "vanished.fas")), OSError) << name_of(*io);
    }
}

// All sequences have ten characters because the PHYLIP writer refuses uneven ones. ALI is left
// out: its writer turns "-" into "*" and "N" into "?", so the text would not come back the same.
// Spaces are removed before comparing since PHYLIP pads short names such as "x", and its reader
// returns the padding as part of the sequence.
TEST(GeneFormats, RoundTripThroughFilesAndZipEntries) {
    const Entries entries = {{"Rana_temporaria", "ACGT-?ACGT"}, {"s\xff", "acgtnnACGT"}, {"x", "??????????"}};
    auto gene = make_gene("COI", entries);
    testing::TempDir dir;
    for (const auto* io : {&kFasta, &kPhylip}) {
        auto path = dir / (std::string("COI.") + name_of(*io));
        io->gene_to_path(gene, PathLike(path));
        auto back = io->gene_from_path(PathLike(path));
        EXPECT_EQ(without_spaces(entries_of(back)), entries) << name_of(*io);

        auto archive = ZipArchive::open(dir / (name_of(*io) + ".zip"), ZipArchive::Mode::Write);
        io->gene_to_path(gene, PathLike(ZipPath(archive, "COI.txt")));
        // Must come before the read below, which opens the zip anew by its path; a zip's directory
        // is written at its end, when the archive is finished.
        archive->close();
        auto zipped = io->gene_from_path(PathLike(ZipPath(dir / (name_of(*io) + ".zip")) / "COI.txt"));
        EXPECT_EQ(without_spaces(entries_of(zipped)), entries) << name_of(*io) << " in a zip";
        // The gene is named after the entry, COI.txt, and not after the archive that holds it.
        EXPECT_EQ(zipped.name(), "COI");
    }
}

TEST(GeneFormats, WrittenLayouts) {
    testing::TempDir dir;
    // PHYLIP pads a short name to ten characters and adds one space, so "ab" is followed by nine
    // spaces; the twelve-character name gets just the one space.
    auto two = make_gene("g", {{"ab", "AC-N"}, {"abcdefghijkl", "ACGT"}});
    // 150 bases must come out on a single line: the FASTA writer does not wrap.
    fasta::gene_to_path(make_gene("g", {{"s1", std::string(150, 'A')}}), dir / "w.fas");
    EXPECT_EQ(testing::read_file(dir / "w.fas"), ">s1\n" + std::string(150, 'A') + "\n");

    phylip::gene_to_path(two, dir / "w.phy");
    EXPECT_EQ(testing::read_file(dir / "w.phy"), "2 4\nab         AC-N\nabcdefghijkl ACGT\n");

    // "-" is written as "*" and "N" as "?", and the percentage counts the result: one "?" among 2
    // x 4 = 8 characters is 12.5.
    ali::gene_to_path(two, dir / "w.ali");
    EXPECT_EQ(testing::read_file(dir / "w.ali"),
              "#Number of positions: 4\n#Number of OTUs: 2\n#Percent of ?: 12.5\n#\n"
              ">ab\nAC*?\n>abcdefghijkl\nACGT\n");

    // One "?" among nine characters has no finite decimal form, so this pins down how many digits
    // are written.
    auto third = make_gene("g", {{"a", "A?C"}, {"b", "ACC"}, {"c", "ACC"}});
    ali::gene_to_path(third, dir / "third.ali");
    EXPECT_NE(testing::read_file(dir / "third.ali").find("#Percent of ?: 11.11111111111111\n"),
              std::string::npos);

    // Several key levels are joined with "_", absent levels left out.
    GeneSeries multi(Series("m",
                            SampleIndex{{"species", "voucher"}, {{"Rana", "V1"}, {"Bufo", std::nullopt}}},
                            std::vector<std::optional<std::string>>{"AC", "GT"}));
    // Bufo has no voucher, and its name carries no trailing "_". An ALI tag that is present but
    // empty does leave one, as "s2_" in the reading test shows.
    fasta::gene_to_path(multi, dir / "m.fas");
    EXPECT_EQ(testing::read_file(dir / "m.fas"), ">Rana_V1\nAC\n>Bufo\nGT\n");
}

// PHYLIP and ALI state one sequence length for the whole file, so uneven lengths and a gene
// without samples are both refused.
TEST(GeneFormats, WritersRefuseWhatTheirFormatCannotHold) {
    testing::TempDir dir;
    auto uneven = make_gene("g", {{"a", "ACGT"}, {"b", "AC"}});
    auto empty = make_gene("g", {});
    auto blank = make_gene("g", {{"a", ""}, {"b", ""}});
    for (const auto* io : {&kPhylip, &kAli}) {
        EXPECT_THROW(io->gene_to_path(uneven, PathLike(dir / "u")), FormatError) << name_of(*io);
        EXPECT_THROW(io->gene_to_path(empty, PathLike(dir / "e")), FormatError) << name_of(*io);
    }
    // Here the lengths agree, but at zero, and ALI refuses that too.
    EXPECT_THROW(ali::gene_to_path(blank, dir / "b.ali"), FormatError);
    // FASTA has no common length, so the uneven gene is no obstacle; the write fails only because
    // the folder "no" does not exist.
    EXPECT_THROW(fasta::gene_to_path(uneven, dir / "no" / "folder.fas"), OSError);
}

// A sequence whose line would read back as a header, a comment or two lines: the file
// would hold other data than the gene, so the write fails naming the sample.
TEST(GeneFormats, WritersRefuseSequencesThatCannotStandOnTheirLine) {
    testing::TempDir dir;
    struct Case {
        const GeneIO* io;
        std::string sequence;
    };
    for (const auto& [io, sequence] : std::vector<Case>{{&kFasta, ">A"},
                                                        {&kFasta, "A\nC"},
                                                        {&kAli, ">A"},
                                                        {&kAli, "#A"},
                                                        {&kAli, "A\rC"},
                                                        {&kPhylip, "A\nC"}}) {
        // The "ok" sample is as long as the bad one, so the refusal cannot come from uneven
        // lengths, and the message has to name 'bad'.
        auto gene = make_gene("g", {{"ok", std::string(sequence.size(), 'A')}, {"bad", sequence}});
        fs::path path = dir / (std::string("g.") + name_of(*io));
        try {
            io->gene_to_path(gene, PathLike(path));
            ADD_FAILURE() << name_of(*io) << " wrote " << sequence;
        } catch (const FormatError& e) {
            EXPECT_NE(std::string(e.what()).find("sample 'bad'"), std::string::npos) << e.what();
        }
    }
    // Elsewhere in the sequence these characters are ordinary residues.
    auto inner = make_gene("g", {{"a", "A>#C"}});
    fasta::gene_to_path(inner, dir / "inner.fas");
    EXPECT_EQ(entries_of(fasta::gene_from_path(dir / "inner.fas")), (Entries{{"a", "A>#C"}}));
}

TEST(GeneFormats, VeryLongLine) {
    testing::TempDir dir;
    std::string sequence(30'000'000, 'A');
    // One different base far inside the line makes a shifted or swapped stretch visible; with
    // nothing but A's only a wrong length would show.
    sequence[12'345'678] = 'C';
    auto path = dir.write("long.fas", ">s1\n" + sequence + "\n>s2\nAC");
    auto gene = fasta::gene_from_path(path);
    // Stops the test before row 0 is used if the records are not the two expected.
    ASSERT_EQ(gene.column().size(), 2u);
    EXPECT_EQ(gene.column().text(0), sequence);
}

// Files written by other programs: what our rules read, and clear refusals for the rest.
TEST(GeneFormatsCorpus, FilesOfOtherPrograms) {
    // An empty path means there is no corpus, and the test is then reported as skipped, not as
    // failed.
    auto corpus = testing::corpus_dir();
    if (corpus.empty()) GTEST_SKIP() << "corpus not on this machine";
    struct Expect {
        const GeneIO* io;
        const char* file;
        std::size_t samples;  // 0: refused with a FormatError
    };
    const std::vector<Expect> cases = {
        {&kFasta, "biopython/muscle.fa", 3},        {&kFasta, "biopython/longnames.fasta", 7},
        {&kFasta, "biopython/dups.fasta", 5},       {&kFasta, "biopython/f002", 3},
        {&kFasta, "seqkit/empty_id_and_seq.fa", 0},  // two unnamed records differ
        {&kFasta, "phangorn/woodmouse.fasta", 15},  {&kPhylip, "iqtree/example.phy", 17},
        {&kPhylip, "biopython/sequential2.phy", 4}, {&kPhylip, "biopython/interlaced2.phy", 4},
        {&kPhylip, "biopython/two.dat", 5},         {&kPhylip, "phyx/spaces.phy", 5},
    };
    for (const auto& c : cases) {
        auto path = corpus / c.file;
        if (c.samples == 0) {
            EXPECT_THROW(c.io->gene_from_path(PathLike(path)), FormatError) << c.file;
        } else {
            EXPECT_EQ(c.io->gene_from_path(PathLike(path)).column().size(), c.samples) << c.file;
        }
    }
}

}  // namespace
}  // namespace loomset

namespace loomset {
namespace {

// Has no expected counts: a file detected as one of the three formats must give at least one row
// or a FormatError that begins with its path. Another kind of exception escapes the handlers and
// fails the test.
TEST(GeneFormatsCorpus, EveryDetectedFileReadsOrIsRefusedClearly) {
    auto corpus = testing::corpus_dir();
    if (corpus.empty()) GTEST_SKIP() << "corpus not on this machine";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(corpus)) {
        if (!entry.is_regular_file()) continue;
        std::pair<FileType, FileFormat> detected;
        try {
            detected = autodetect(entry.path());
        } catch (const UnknownFileFormat&) {
            continue;
        }
        // Files detected as some other format leave this null and are passed over below.
        const GeneIO* io = detected.second == FileFormat::Fasta    ? &kFasta
                           : detected.second == FileFormat::Phylip ? &kPhylip
                           : detected.second == FileFormat::Ali    ? &kAli
                                                                   : nullptr;
        if (!io) continue;
        try {
            auto gene = io->gene_from_path(PathLike(entry.path()));
            EXPECT_GT(gene.column().size(), 0u) << entry.path();
        } catch (const FormatError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(entry.path().string(), 0), 0u) << e.what();
        }
    }
}

}  // namespace
}  // namespace loomset
