/*
 * Writes a PHYLIP alignment and a matching partition file into one folder or zip archive. While
 * the alignment matrix draws the genes, a collector in the stream records the columns each marker
 * takes, and these charsets then feed the configuration. The alignment therefore has to be written
 * first. The base class runs this sequence, and the two final classes supply the configuration's
 * name and text through virtual methods.
 */
#include "library/writers/partition_writers.h"

#include <algorithm>

#include "library/formats/format_error.h"
#include "library/formats/gene_text.h"
#include "library/formats/nexus.h"
#include "library/formats/phylip.h"
#include "library/operators/operators.h"
#include "library/util/output.h"
#include "library/writers/concatenated_matrix.h"
#include "library/writers/file_names.h"
#include "library/writers/name_checks.h"

namespace loomset {

namespace fs = std::filesystem;
using gene_text::kLineEnd;

namespace {

// A file-name parameter, refused (naming the parameter and the container) when it would
// place its file outside the container.
std::string checked_file_name(const std::string& name, std::string_view label, const PathLike& container) {
    // A null reason means that the name can be used as it is.
    if (const char* reason = unsafe_file_name_reason(name)) {
        throw_format_error(container, "the " + std::string(label) + " name " + quote(name) +
                                          " cannot be used as a file name (" + reason + ")");
    }
    return name;
}

// Drops a gene whose sequences are all empty, saying so: its column range would be empty,
// which neither program accepts.
std::optional<GeneSeries> drop_if_all_empty(const GeneSeries& gene) {
    // Returning no gene is what takes the marker out of the stream.
    OpDropIfAllEmpty drop;
    auto kept = drop.call(gene);
    if (!kept) print("Marker " + quote(gene.name()) + " left out: all its sequences are empty");
    return kept;
}

// Text output one line at a time, each ended with kLineEnd; line() without an argument writes a
// blank line. Both configuration writers finish with close().
class Lines {
public:
    explicit Lines(const PathLike& path) : out_(open_write(path)) {}
    void line(std::string_view text = {}) {
        out_->write(text);
        out_->write(kLineEnd);
    }
    void close() { out_->close(); }

private:
    std::unique_ptr<ByteWriter> out_;
};

}  // namespace

PartitionWriter::PartitionWriter(FileType container) : container_(container) {}

GeneStream PartitionWriter::filter(GeneStream stream) const {
    // All-empty genes leave before the padding and frame steps, so they never reach the charset
    // collector.
    stream =
        FileWriter::filter(std::move(stream)).pipe(OpIndexMerge()).pipe(OpApplyToGene(drop_if_all_empty));
    stream = noting_padding(std::move(stream)).pipe(OpMakeUniform(text("padding")));
    // Adjusting frames can add columns, so it belongs in the chain, ahead of the collector in
    // write_filtered(); the recorded ranges then fit the adjusted sequences.
    if (flag("adjust_frames")) stream = adjust_reading_frames(std::move(stream));
    return stream;
}

// This class declares no "alignment" parameter itself, so each final class has to declare one.
std::string PartitionWriter::alignment_name() const {
    return text("alignment");
}

void PartitionWriter::write_filtered(GeneStream stream, const fs::path& path) {
    // Both names are settled before the archive is opened or a file is written.
    const std::string alignment = checked_file_name(alignment_name(), "Alignment File", path);
    const std::string configuration = checked_file_name(configuration_name(), "Configuration File", path);
    // Can happen with IQ-TREE, whose configuration name is derived: an alignment called "data.nex"
    // gives "data.nex" again, and one file would replace the other.
    if (alignment == configuration) {
        throw_format_error(path, "the alignment and the configuration file would both be named " +
                                     quote(alignment) + "; choose another alignment file name");
    }
    // The collector refuses a gene of unequal lengths (possible only without padding); the
    // error then names the output it stopped.
    auto extract = std::make_shared<OpExtractCharsets>();
    // Shares the collector with this function, which reads the charsets from it afterwards. The
    // path is captured by reference, which holds because the matrix drawing the genes is local
    // too.
    auto collect = [extract, &path](const GeneSeries& gene) -> std::optional<GeneSeries> {
        try {
            return extract->call(gene);
        } catch (const ValueError& e) {
            throw_format_error(path, e.what());
        }
    };
    std::shared_ptr<ZipArchive> archive;
    if (container_ == FileType::ZipArchive) archive = ZipArchive::open(path, ZipArchive::Mode::Write);
    // Gives both files a path of one kind, so the steps below are the same for a folder and an
    // archive.
    auto inside = [&](const std::string& name) -> PathLike {
        if (archive) return ZipPath(archive, name);
        return path / name;
    };
    ConcatenatedMatrix matrix(stream.pipe(OpApplyToGene(collect)), text("padding"));
    const PathLike alignment_path = inside(alignment);
    // The matrix joins all markers, so the check gets a sample name but no marker to report.
    require_names(matrix, require_phylip_name, "", alignment_path);
    phylip::rows_to_path(matrix, alignment_path);
    // The charsets are complete only after the matrix has drawn every gene, so this cannot move
    // above the alignment.
    write_configuration(inside(configuration), extract->charsets());
    // The archive pointer is null for a folder; an archive is closed once both entries are in it.
    if (archive) archive->close();
}

std::shared_ptr<Group> PartitionFinderWriter::params() {
    return params_of({"alignment", "cfg_file", "case", "padding", "translate_missing", "translate_gap",
                      "adjust_frames", "sanitize"});
}

std::string PartitionFinderWriter::configuration_name() const {
    return text("cfg_file");
}

void PartitionFinderWriter::write_configuration(const PathLike& path,
                                                const std::vector<Charset>& charsets) const {
    // Reads the same parameter as alignment_name(), so the configuration points to the file that
    // was written beside it.
    partition_finder::write_cfg(path, charsets, text("alignment"));
}

std::shared_ptr<Group> IQTreeWriter::params() {
    // There is no configuration name to choose here, because it follows from the alignment name.
    return params_of({"alignment", "case", "padding", "translate_missing", "translate_gap",
                      "include_full_markers_with_codons", "adjust_frames", "sanitize"});
}

std::string IQTreeWriter::configuration_name() const {
    return iqtree::nexus_name(text("alignment"));
}

void IQTreeWriter::write_configuration(const PathLike& path, const std::vector<Charset>& charsets) const {
    iqtree::write_nexus(path, charsets, flag("include_full_markers_with_codons"));
}

namespace partition_finder {

namespace {

// PartitionFinder's configuration takes data block names of ASCII letters, digits, "_"
// and "-" only; "+" or "." would make it refuse the file or misread the block.
bool is_block_name_character(char c) {
    // Compares plain ranges instead of using isalnum(), whose answer depends on the locale. Every
    // byte of a non-ASCII letter fails.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// Stops at the first name with a forbidden character: a non-coding marker "COI+16S" is refused for
// its "+". For a coding marker the names of its codon sets are tested, and the message gives both
// the marker and the set.
void require_block_names(const std::vector<Charset>& charsets, const PathLike& path) {
    for (const auto& charset : charsets) {
        // Coding markers are written as their codon sets alone.
        std::vector<std::string> names;
        if (charset.frame == 0) names.push_back(charset.name);
        if (charset.frame != 0)
            for (const auto& set : charset.codon_sets())
                names.push_back(set.name);
        for (const auto& name : names) {
            auto bad = std::find_if_not(name.begin(), name.end(), is_block_name_character);
            // The message below dereferences the iterator, so the end position has to be ruled out
            // here.
            if (name.empty() || bad == name.end()) continue;
            throw_format_error(path,
                               "marker " + quote(charset.name) + " cannot be named " + quote(name) +
                                   " in a PartitionFinder configuration, whose names hold only letters, "
                                   "digits, \"_\" and \"-\" (it holds " +
                                   quote(std::string(1, *bad)) + "); " + rename_advice("marker"));
        }
    }
}

}  // namespace

void write_cfg(const PathLike& path, const std::vector<Charset>& charsets, const std::string& alignment) {
    // This check and the next run before the configuration is opened, so a refused name leaves no
    // half-written one.
    if (std::any_of(alignment.begin(), alignment.end(), gene_text::is_space))
        throw_format_error(path,
                           "the Alignment File name " + quote(alignment) +
                               " holds white space, which PartitionFinder takes as the end of the name; "
                               "choose a name without it");
    require_block_names(charsets, path);
    Lines out(path);
    // Apart from the alignment name and the data blocks, the text is fixed and no parameter
    // changes it.
    out.line();
    out.line("## ALIGNMENT FILE ##");
    out.line("alignment = " + alignment + ";");
    out.line();
    out.line("## BRANCHLENGTHS: linked | unlinked ##");
    out.line("branchlengths = linked;");
    out.line();
    out.line("## MODELS OF EVOLUTION: all | allx | mrbayes | beast | gamma | gammai | <list> ##");
    out.line("models = mrbayes;");
    out.line();
    out.line("# MODEL SELECCTION: AIC | AICc | BIC #");
    out.line("model_selection = aicc;");
    out.line();
    out.line("## DATA BLOCKS: see manual for how to define ##");
    out.line("[data_blocks]");
    out.line();
    // Frame 0 marks a gene without codon positions, written as one block; any other frame gives
    // one block per codon set and none for the whole marker.
    for (const auto& charset : charsets) {
        if (charset.frame == 0) {
            out.line(charset.str());
            continue;
        }
        for (const auto& set : charset.codon_sets())
            out.line(set.str());
    }
    out.line();
    out.line();
    out.line("## SCHEMES, search: all | user | greedy | rcluster | rclusterf | kmeans ##");
    out.line("[schemes]");
    out.line("search = greedy;");
    out.close();
}

}  // namespace partition_finder

namespace iqtree {

std::string nexus_name(const std::string& alignment) {
    // "data.v2.phy" becomes "data.nex". Without a dot find() returns npos, so substr() keeps the
    // whole name and "data" also becomes "data.nex".
    return alignment.substr(0, alignment.find('.')) + ".nex";
}

void write_nexus(const PathLike& path, const std::vector<Charset>& charsets,
                 bool include_full_markers_with_codons) {
    // IQ-TREE ends a charset name at white space even inside quotes ('cyt b' becomes cyt).
    auto require_name = [&](const Charset& charset, const std::string& name) {
        if (std::none_of(name.begin(), name.end(), gene_text::is_space)) return;
        throw_format_error(path, "marker " + quote(charset.name) + " cannot be named " + quote(name) +
                                     " in an IQ-TREE partition file, which ends a name at white space; " +
                                     rename_advice("marker"));
    };
    // Only names that will be written are checked: a coding marker's own name matters just when
    // full markers are included. All checks come before the file is opened.
    for (const auto& charset : charsets) {
        if (charset.frame == 0 || include_full_markers_with_codons) require_name(charset, charset.name);
        if (charset.frame != 0)
            for (const auto& set : charset.codon_sets())
                require_name(charset, set.name);
    }
    Lines out(path);
    out.line("#NEXUS");
    out.line();
    out.line("BEGIN SETS;");
    out.line();
    // The charset lines of the NEXUS writer's SETS block, blank lines included; each name
    // is quoted as a whole where NEXUS needs it.
    auto charset_line = [&](auto set) {
        // The set is taken by value, so quoting changes a copy and not the caller's charset. The
        // auto parameter lets whole charsets and codon sets share this function.
        set.name = nexus::nexus_word(set.name);
        out.line("charset " + set.str());
    };
    bool any = false;
    // Whole markers come first and codon sets in a second pass. With a non-coding A and a coding
    // B, this loop writes A alone, or A and B when full markers are included; B's codon sets
    // follow either way.
    for (const auto& charset : charsets) {
        if (charset.frame != 0 && !include_full_markers_with_codons) continue;
        charset_line(charset);
        any = true;
    }
    // With only coding markers and no full ones the first group is empty, and its closing blank
    // line is left out too.
    if (any || include_full_markers_with_codons) out.line();
    for (const auto& charset : charsets) {
        if (charset.frame == 0) continue;
        for (const auto& set : charset.codon_sets())
            charset_line(set);
        // Each coding marker's codon sets end with a blank line of their own.
        out.line();
    }
    out.line("END;");
    out.close();
}

}  // namespace iqtree

}  // namespace loomset
