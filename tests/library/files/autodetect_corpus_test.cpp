/*
 * Runs autodetect over sample files that other phylogenetics programs wrote or ship, and holds
 * each to the outcome listed for it. A table pairs a path inside the corpus folder with the
 * expected format, where nullopt stands for a file that must be refused with UnknownFileFormat.
 * The folder comes from testing::corpus_dir, and an empty answer skips the test. Each listed file
 * must exist before it is judged; after that, a wrong format is reported with the file's name and
 * the loop goes on to the next row.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "library/files/autodetect.h"
#include "support/test_support.h"

namespace loomset {
namespace {

// What detection makes of files written by other programs. The rules look only at the start of
// a file, so several well-formed files of those programs are not ours ("#nexus" in lower
// case, as iqtree, ncl and phangorn write it, is NEXUS):
// - PAML's " 5 222 I" count line and seqkit's blank-line file have no format;
// - partition_finder.cfg files and Pearson FASTA with leading free text are not alignments.
TEST(AutodetectCorpus, FilesOfOtherPrograms) {
    // The corpus is optional: where there is none the test is reported as skipped, not as passed,
    // so a run without it does not look like one that checked these files.
    auto corpus = testing::corpus_dir();
    if (corpus.empty()) GTEST_SKIP() << "corpus not on this machine";
    // File names play no part in the expected outcome: one.dat and primates.dna are PHYLIP, f002
    // has no extension and is FASTA. A format here says only what detection answers, not that a
    // reader would accept the whole file. The rows use NEXUS, FASTA and PHYLIP alone, so a change
    // to the TAB or ALI rules shows up here only if it claims one of these files. Keep new paths
    // relative: joined with an absolute path, the corpus folder would be dropped.
    const std::vector<std::pair<std::string, std::optional<FileFormat>>> cases = {
        {"biopython/aster_pearson.pro", std::nullopt},
        {"biopython/codonposset.nex", FileFormat::Nexus},
        {"biopython/dottednames.phylip", std::nullopt},
        {"biopython/dups.fasta", FileFormat::Fasta},
        {"biopython/f002", FileFormat::Fasta},
        {"biopython/interlaced2.phy", FileFormat::Phylip},
        {"biopython/longnames.fasta", FileFormat::Fasta},
        {"biopython/muscle.fa", FileFormat::Fasta},
        {"biopython/one.dat", FileFormat::Phylip},
        {"biopython/primates.phyx", FileFormat::Phylip},
        {"biopython/sequential2.phy", FileFormat::Phylip},
        {"biopython/test_Nexus_input.nex", FileFormat::Nexus},
        {"biopython/two.dat", FileFormat::Phylip},
        {"biopython/vSysLab_Ganaspidium_multistate.nex", FileFormat::Nexus},
        {"dendropy/COII_Apes.nex", FileFormat::Nexus},
        {"dendropy/apternodus.chars.interleaved.nexus", FileFormat::Nexus},
        {"dendropy/avian-ovomucoids.chars.nexus", FileFormat::Nexus},
        {"dendropy/bad_names.fasta", FileFormat::Fasta},
        {"dendropy/interleaved-charsets-all.nex", FileFormat::Nexus},
        {"dendropy/multitaxa_mesquite.nex", FileFormat::Nexus},
        {"dendropy/primates.chars.subsets-all.nexus", FileFormat::Nexus},
        {"dendropy/standard-test-chars-dna.multi.nexus", FileFormat::Nexus},
        {"iqtree/d59_8.nex", FileFormat::Nexus},
        {"iqtree/example.nex", FileFormat::Nexus},
        {"iqtree/example.phy", FileFormat::Phylip},
        {"iqtree/prot_M126_27_269.phy", FileFormat::Phylip},
        {"mrbayes/hym.nex", FileFormat::Nexus},
        {"mrbayes/kim.nex", FileFormat::Nexus},
        {"mrbayes/replicase.nex", FileFormat::Nexus},
        {"ncl/aafasta_twoprot.fas", FileFormat::Fasta},
        {"ncl/aaphylip_emboss.phy", FileFormat::Phylip},
        {"ncl/basic-bush-dos.nex", FileFormat::Nexus},
        {"ncl/basic-bush-mac.nex", FileFormat::Nexus},
        {"ncl/basic-bush-mixed-line-endings.nex", FileFormat::Nexus},
        {"ncl/characters.nex", FileFormat::Nexus},
        {"ncl/charsets.nex", FileFormat::Nexus},
        {"ncl/dnarelaxedphylip_brana.phy", FileFormat::Phylip},
        {"ncl/dnarelaxedphylip_rana.phy", FileFormat::Phylip},
        {"ncl/dzmissing_bug.nex", FileFormat::Nexus},
        {"ncl/multitax.nex", FileFormat::Nexus},
        {"ncl/partitions.nex", FileFormat::Nexus},
        {"ncl/paup_characters.nex", FileFormat::Nexus},
        {"ncl/protein.nex", FileFormat::Nexus},
        {"ncl/unaligned.nex", FileFormat::Nexus},
        {"partitionfinder/examples/aminoacid/partition_finder.cfg", std::nullopt},
        {"partitionfinder/examples/aminoacid/test.phy", FileFormat::Phylip},
        {"partitionfinder/examples/morphology/partition_finder.cfg", std::nullopt},
        {"partitionfinder/examples/morphology/test.phy", FileFormat::Phylip},
        {"partitionfinder/examples/nucleotide/partition_finder.cfg", std::nullopt},
        {"partitionfinder/examples/nucleotide/test.phy", FileFormat::Phylip},
        {"partitionfinder/tests/christof/overlap-error/Als_etal_2004.phy", FileFormat::Phylip},
        {"partitionfinder/tests/christof/overlap-error/partition_finder.cfg", std::nullopt},
        {"partitionfinder/tests/full_analysis/kmeans1/alignment.phy", FileFormat::Phylip},
        {"partitionfinder/tests/full_analysis/kmeans1/partition_finder.cfg", std::nullopt},
        {"partitionfinder/tests/quick_analysis/maclinebreaks/partition_finder.cfg", std::nullopt},
        {"partitionfinder/tests/quick_analysis/maclinebreaks/random.phy", FileFormat::Phylip},
        {"partitionfinder/tests/quick_analysis/windowslinebreaks/partition_finder.cfg", std::nullopt},
        {"partitionfinder/tests/quick_analysis/windowslinebreaks/random.phy", FileFormat::Phylip},
        {"phangorn/H3N2_NA_20.fasta", FileFormat::Fasta},
        {"phangorn/mites.nex", FileFormat::Nexus},
        {"phangorn/primates.dna", FileFormat::Phylip},
        {"phangorn/seqfile.txt", FileFormat::Phylip},
        {"phangorn/woodmouse.fasta", FileFormat::Fasta},
        {"phangorn/woodmouse.nxs", FileFormat::Nexus},
        {"phyx/AA_interleave.NEX", FileFormat::Nexus},
        {"phyx/Concat_Sequence2.NEX", FileFormat::Nexus},
        {"phyx/bad_alignment.fa", FileFormat::Fasta},
        {"phyx/interleaved.phy", FileFormat::Phylip},
        {"phyx/interleaved2.phy", FileFormat::Phylip},
        {"phyx/multiline.phy", FileFormat::Phylip},
        {"phyx/spaces.phy", FileFormat::Phylip},
        {"phyx/spaces_int.phy", FileFormat::Phylip},
        {"phyx/spaces_int2.phy", FileFormat::Phylip},
        {"phyx/spaces_ml2.phy", FileFormat::Phylip},
        {"seqkit/a.fa", FileFormat::Fasta},
        {"seqkit/blank.fx", std::nullopt},
        {"seqkit/empty.fx", std::nullopt},
        {"seqkit/empty_id_and_seq.fa", FileFormat::Fasta},
        {"seqkit/empty_id_and_seq2.fa", FileFormat::Fasta},
    };
    for (const auto& [file, format] : cases) {
        auto path = corpus / file;
        // Tells an incomplete corpus apart from a wrong detection. It ends the whole test at the
        // first file that is not there, while the checks below record a failure and carry on.
        ASSERT_TRUE(std::filesystem::exists(path)) << file;
        // The optional may be dereferenced only in this branch. The expected value is a pair
        // because autodetect returns the file type along with the format, and each corpus entry is
        // a single file, never a folder or archive.
        if (format) {
            EXPECT_EQ(autodetect(path), std::make_pair(FileType::File, *format)) << file;
        } else {
            // The type of the exception matters: an error of an unrelated type, say from a file
            // that cannot be opened, fails this check instead of passing for a refusal.
            EXPECT_THROW(autodetect(path), UnknownFileFormat) << file;
        }
    }
}

}  // namespace
}  // namespace loomset
