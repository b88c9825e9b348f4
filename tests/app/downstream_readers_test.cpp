// What loomset-convert writes opens in the programs users hand it to: IQ-TREE, MrBayes and
// Biopython, as Debian installs them, for DNA, protein and RNA data. Tiny data, a fixed fast
// model and one thread keep these quick; MrBayes only reads the file.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "library/util/resources.h"
#include "run_program.h"
#include "support/test_support.h"

namespace loomset {
namespace {

namespace fs = std::filesystem;
using testing::shell_quote;

struct Dataset {
    std::string name;
    std::size_t samples;
    std::size_t columns;
    std::vector<std::string> markers;
    const char* iqtree_model;
    std::vector<std::string> settings = {};  // of the writer, as KEY=VALUE
};

const std::vector<Dataset>& datasets() {
    static const std::vector<Dataset> all = {
        {"nuclear", 6, 240, {"rag1", "tyr"}, "JC"},
        {"protein", 4, 24, {"cox1", "h3"}, "Poisson"},
        {"rna", 4, 12, {"its2", "s16"}, "JC"},
        {"lowercase", 4, 48, {"coi", "rag1"}, "JC"},
        // Missing characters of FASTA ("N", "n" and "?") kept as they are.
        {"unchanged", 4, 20, {"coi", "rag1"}, "JC", {"translate_missing=Unchanged"}},
    };
    return all;
}

// How a program names the data type of dataset `d`.
std::string datatype(const Dataset& d, const char* protein, const char* rna, const char* dna) {
    // A name that is neither "protein" nor "rna" counts as DNA, which is how "nuclear" gets its
    // type.
    return d.name == "protein" ? protein : d.name == "rna" ? rna : dna;
}

// The outputs of one dataset: NEXUS, IQ-TREE set and PHYLIP, written by the program.
class DownstreamReaders : public ::testing::Test {
protected:
    void SetUp() override {
        auto examples = fs::path(LOOMSET_TEST_DATA_DIR).parent_path().parent_path() / "examples";
        sources_["nuclear"] = examples / "nuclear.zip";
        // Amino acids, with letters (L, E, Q, ...) that no nucleotide code has.
        dir_.write("protein/cox1.fas",
                   ">Rana_temporaria\nMFINRWLFSTNHKDIG\n>Bufo_bufo\nMFINRWLFSTNHKDIA\n"
                   ">Hyla_arborea\nMFLNRWLFSTNHKEIG\n>Bombina_variegata\nMFVNRWLYSTNHKDIG\n");
        dir_.write("protein/h3.fas",
                   ">Rana_temporaria\nARTKQTAR\n>Bufo_bufo\nARTKQTAR\n>Hyla_arborea\nARSKQTAR\n"
                   ">Bombina_variegata\nAQTKQTAR\n");
        sources_["protein"] = dir_ / "protein";
        // RNA: U and no T.
        dir_.write("rna/its2.fas",
                   ">Rana_temporaria\nGCAUCG\n>Bufo_bufo\nGCAUCA\n>Hyla_arborea\nGCGUCG\n"
                   ">Bombina_variegata\nACAUCG\n");
        dir_.write("rna/s16.fas",
                   ">Rana_temporaria\nUUAGCC\n>Bufo_bufo\nUUAGCA\n>Hyla_arborea\nUCAGCC\n"
                   ">Bombina_variegata\nUUGGCC\n");
        sources_["rna"] = dir_ / "rna";
        // Lower-case nucleotides with every lower-case ambiguity code, which IQ-TREE refuses in
        // NEXUS. Codes stay rare: with many, IQ-TREE takes a PHYLIP file for protein.
        dir_.write("lowercase/coi.fas",
                   ">Rana_temporaria\nacgtacgtacgtacgtacgtacgtacgtacgtacgtacgt\n"
                   ">Bufo_bufo\nacgtrcgtacgyacgtacgtacgtacttacgtacgtacgt\n"
                   ">Hyla_arborea\nacgkmcgtswgtacgtacgtacgtacgaacgtacgtacgt\n"
                   ">Bombina_variegata\ntcgbdhvtacgta-gtacgtacgtacgtacgcacgtacgt\n");
        dir_.write("lowercase/rag1.fas",
                   ">Rana_temporaria\nggcattca\n>Bufo_bufo\nggcatnca\n>Hyla_arborea\nggtattca\n"
                   ">Bombina_variegata\ngg?attcr\n");
        sources_["lowercase"] = dir_ / "lowercase";
        dir_.write("unchanged/coi.fas",
                   ">Rana_temporaria\nACGTACGTACGT\n>Bufo_bufo\nACGTNCGTACGT\n>Hyla_arborea\nACGnACGT?CGT\n"
                   ">Bombina_variegata\nTCGTAC--ACGA\n");
        dir_.write("unchanged/rag1.fas",
                   ">Rana_temporaria\nGGCATTCA\n>Bufo_bufo\nGGCATNCA\n>Hyla_arborea\nGGTATTC?\n"
                   ">Bombina_variegata\nGG?ATTCA\n");
        sources_["unchanged"] = dir_ / "unchanged";
        for (const auto& dataset : datasets()) {
            for (const char* format : {"nexus", "phylip"})
                convert(dataset, "file", format);
            convert(dataset, "directory", "iqtree");
        }
    }

    void convert(const Dataset& d, const std::string& type, const std::string& format) {
        auto program = executable_dir() / "loomset-convert";
        std::string settings;
        for (const auto& setting : d.settings)
            settings += " --set " + shell_quote(setting);
        auto result = testing::run_shell(
            shell_quote(program.string()) + " " + shell_quote(sources_.at(d.name).string()) + " " +
                shell_quote(dir_.path().string()) + " " + d.name + " " + type + " " + format + settings,
            dir_);
        ASSERT_EQ(result.status, 0) << d.name << " " << format << ": " << result.err;
    }

    fs::path nexus(const Dataset& d) const { return dir_ / (d.name + ".nex"); }
    fs::path phylip(const Dataset& d) const { return dir_ / (d.name + ".phy"); }
    // The IQ-TREE format is a pair of files in a folder named after the dataset: the alignment
    // here and its partitions in alignment.nex.
    fs::path iqtree_alignment(const Dataset& d) const { return dir_ / d.name / "alignment.phy"; }
    fs::path iqtree_sets(const Dataset& d) const { return dir_ / d.name / "alignment.nex"; }

    testing::TempDir dir_;
    std::map<std::string, fs::path> sources_;
};

TEST_F(DownstreamReaders, IqTreeReadsNexusIqTreeSetAndPhylip) {
    for (const auto& d : datasets()) {
        struct Input {
            std::string what;
            std::string arguments;
            std::size_t partitions;  // 0: no partition file
        };
        // The NEXUS file is passed twice, as alignment and as partition file, since it carries the
        // charsets as well as the matrix. The IQ-TREE set has a file for each role, and PHYLIP has
        // no partitions to load.
        const std::vector<Input> inputs = {
            {"NEXUS", "-s " + shell_quote(nexus(d).string()) + " -p " + shell_quote(nexus(d).string()), 2},
            {"IQ-TREE set",
             "-s " + shell_quote(iqtree_alignment(d).string()) + " -p " +
                 shell_quote(iqtree_sets(d).string()),
             2},
            {"PHYLIP", "-s " + shell_quote(phylip(d).string()), 0},
        };
        for (const auto& input : inputs) {
            SCOPED_TRACE(d.name + " " + input.what);
            // A new folder for each run keeps the results apart. IQ-TREE stops when the prefix
            // already has the checkpoint of a finished run.
            testing::TempDir run_dir;
            auto prefix = run_dir / "run";
            auto result =
                testing::run_shell("iqtree2 " + input.arguments + " -m " + d.iqtree_model +
                                       " -nt 1 -fast -seed 1 -quiet -pre " + shell_quote(prefix.string()),
                                   run_dir);
            // Read before the status is checked, so that a failure can show it; with -quiet the
            // screen output says little.
            auto log = testing::read_file(run_dir / "run.log");
            ASSERT_EQ(result.status, 0) << result.err << log;
            // For "protein" this looks for "Alignment has 4 sequences with 24 columns". A file
            // read with a marker or a sample lost would still be valid input, so the exit code
            // alone would not tell.
            EXPECT_NE(log.find("Alignment has " + std::to_string(d.samples) + " sequences with " +
                               std::to_string(d.columns) + " columns"),
                      std::string::npos)
                << log;
            if (input.partitions > 0) {
                EXPECT_NE(log.find("Loading " + std::to_string(input.partitions) + " partitions"),
                          std::string::npos)
                    << log;
            }
            // The tree file shows that the run went on from reading the data to a result.
            EXPECT_TRUE(fs::exists(run_dir / "run.treefile"));
        }
    }
}

// The NEXUS files themselves: one MISSING declaration, and ambiguity codes in upper case
// while plain nucleotides keep their case.
TEST_F(DownstreamReaders, NexusDeclaresOneMissingCharacterAndUpperCaseCodes) {
    auto lower = testing::read_file(dir_ / "lowercase.nex");
    EXPECT_NE(lower.find("Format Datatype=DNA Missing=? Gap=- Interleave;"), std::string::npos) << lower;
    for (const char* row : {"Bufo_bufo         acgtRcgtacgYacgt", "Hyla_arborea      acgKMcgtSWgtacgt",
                            "Bombina_variegata tcgBDHVtacgta-gt", "Bombina_variegata gg?attcR"})
        EXPECT_NE(lower.find(row), std::string::npos) << row << "\n" << lower;
    auto unchanged = testing::read_file(dir_ / "unchanged.nex");
    EXPECT_NE(unchanged.find("Format Datatype=DNA Missing=? Gap=- Interleave;"), std::string::npos)
        << unchanged;
    EXPECT_NE(unchanged.find("Hyla_arborea      ACGNACGT?CGT"), std::string::npos) << unchanged;
}

TEST_F(DownstreamReaders, MrBayesExecutesNexus) {
    for (const auto& d : datasets()) {
        SCOPED_TRACE(d.name);
        // quitonerror: MrBayes otherwise reports a bad file and still exits with 0. It takes the
        // file name unquoted, so it runs in the folder.
        auto commands = dir_.write(d.name + ".mb", "set autoclose=yes nowarn=yes quitonerror=yes\nexecute " +
                                                       nexus(d).filename().string() + "\nquit\n");
        // MrBayes takes its commands from standard input, and the bare file name after "execute"
        // is resolved against the folder entered by cd.
        auto result = testing::run_shell(
            "cd " + shell_quote(dir_.path().string()) + " && mb < " + shell_quote(commands.string()), dir_);
        EXPECT_EQ(result.status, 0) << result.out << result.err;
        EXPECT_NE(result.out.find("Successfully read matrix"), std::string::npos) << result.out;
        // The text spans two lines of output, so the line break and the six spaces are part of the
        // match. The data type follows directly, for example "Data is Rna".
        EXPECT_NE(result.out.find("Defining new matrix with " + std::to_string(d.samples) + " taxa and " +
                                  std::to_string(d.columns) + " characters\n      Data is " +
                                  datatype(d, "Protein", "Rna", "Dna")),
                  std::string::npos)
            << result.out;
        EXPECT_NE(result.out.find("Reached end of file"), std::string::npos) << result.out;
    }
}

TEST_F(DownstreamReaders, BiopythonReadsNexusAndPhylip) {
    // Prints, per file: records, columns and (NEXUS) the charsets and data type.
    const std::string script =
        "import sys\n"
        "from Bio import AlignIO\n"
        "from Bio.Nexus import Nexus\n"
        "n = Nexus.Nexus(sys.argv[1])\n"
        "print(n.ntax, n.nchar, n.datatype, ' '.join(sorted(n.charsets)))\n"
        "for path in sys.argv[2:]:\n"
        "    a = AlignIO.read(path, 'phylip-relaxed')\n"
        "    print(len(a), a.get_alignment_length())\n";
    // One script serves the three datasets; the files to read come as arguments, the NEXUS file
    // first because the script parses it differently from the rest.
    auto script_path = dir_.write("read.py", script);
    for (const auto& d : datasets()) {
        SCOPED_TRACE(d.name);
        // Debian's Biopython belongs to Debian's Python.
        auto result = testing::run_shell(
            "/usr/bin/python3 " + shell_quote(script_path.string()) + " " + shell_quote(nexus(d).string()) +
                " " + shell_quote(phylip(d).string()) + " " + shell_quote(iqtree_alignment(d).string()),
            dir_);
        ASSERT_EQ(result.status, 0) << result.err;
        const std::string counts = std::to_string(d.samples) + " " + std::to_string(d.columns);
        // The whole output is compared, so an extra line fails too. For "rna" it is "4 12 rna its2
        // s16", then "4 12" for the PHYLIP file and again for the IQ-TREE alignment.
        EXPECT_EQ(result.out, counts + " " + datatype(d, "protein", "rna", "dna") + " " + d.markers[0] + " " +
                                  d.markers[1] + "\n" + counts + "\n" + counts + "\n");
    }
}

}  // namespace
}  // namespace loomset
