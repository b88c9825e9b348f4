/*
 * Gathers statistics from genes on their way through a stream and marks genes with flags for the
 * per-marker table. The measuring operators return the gene they were given and keep their results
 * in members, to be read when the pass is over. The tagging operators return a changed copy
 * instead. They have to come before the per-gene operator in the stream, as it reads the flags
 * from the tags of the gene that reaches it.
 */
#include "library/stats/info_operators.h"

#include <algorithm>

namespace loomset {

namespace {

// A tag that is absent or not a Bool counts as not set.
bool tag_is_set(const GeneSeries& gene, const char* name) {
    auto value = gene.tags.get(name);
    return value && value->kind() == Value::Kind::Bool && value->as_bool();
}

GeneSeries tagged(const GeneSeries& gene, const char* name, bool flag) {
    GeneSeries copy = gene.copy();
    copy.tags.set(name, Value(flag));
    return copy;
}

}  // namespace

std::optional<GeneSeries> OpGeneralInfo::call(const GeneSeries& gene) {
    table.add(gene);
    return gene;
}

std::optional<GeneSeries> OpGeneralInfoPerFile::call(const GeneSeries& gene) {
    // Genes without a stream are pooled under id 0.
    std::uint64_t id = gene.stream ? gene.stream->id : 0;
    auto [it, inserted] = index_.try_emplace(id, streams_.size());
    if (inserted) streams_.push_back({gene.stream, {}, {}, {}});
    // Taken after the push_back, which may move the elements; for the same reason the index stores
    // positions, not pointers.
    PerStream& file = streams_[it->second];
    const std::vector<MeasuredRow> rows = GeneralInfo::measure_rows(gene);
    if (!rows.empty()) file.genes.insert(gene.column().name());
    for (const MeasuredRow& row : rows) {
        file.summary.totals.add(row.counts);
        // The numbering is shared by all files, so a taxon's text is stored once however many
        // files and genes repeat it.
        const auto number = static_cast<std::uint32_t>(taxon_numbers_.size());
        file.taxa.push_back(taxon_numbers_.try_emplace(row.taxon, number).first->second);
    }
    return gene;
}

std::vector<FileGeneralInfo> OpGeneralInfoPerFile::files() const {
    std::vector<FileGeneralInfo> out;
    for (const auto& s : streams_) {
        FileGeneralInfo info{"", FileFormat::Fasta, s.summary};
        info.summary.genes = static_cast<std::int64_t>(s.genes.size());
        // A taxon is listed once per gene, so a copy is sorted and its distinct numbers counted:
        // {2, 0, 2} gives 2. The member stays as it is, and more genes can follow.
        std::vector<std::uint32_t> taxa = s.taxa;
        std::sort(taxa.begin(), taxa.end());
        info.summary.taxa = std::unique(taxa.begin(), taxa.end()) - taxa.begin();
        if (s.stream && s.stream->source) {
            const auto& source = *s.stream->source;
            // The name without folders: a zip entry's own name, or the file's.
            info.filename = path_name(source.path);
            info.file_format = source.format;
        }
        out.push_back(std::move(info));
    }
    return out;
}

std::optional<GeneSeries> OpGeneralInfoPerGene::call(const GeneSeries& gene) {
    // A later gene of the same name replaces the flags of an earlier one.
    table[gene.name()] = {tag_is_set(gene, kTagMafftRealigned), tag_is_set(gene, kTagPaddedLength),
                          tag_is_set(gene, kTagPaddedCodonPosition)};
    return gene;
}

std::optional<GeneSeries> OpGeneralInfoTagMafftRealigned::call(const GeneSeries& gene) {
    return tagged(gene, kTagMafftRealigned, true);
}

std::optional<GeneSeries> OpGeneralInfoTagPaddedLength::call(const GeneSeries& gene) {
    const Series& column = gene.column();
    // Both stay unset when no sequence is present; they then compare equal and the tag is false.
    // Lengths 10 and 12 make it true.
    std::optional<std::size_t> shortest, longest;
    for (std::size_t row = 0; row < column.size(); ++row) {
        if (!column.has(row)) continue;
        std::size_t length = column.text(row).size();
        shortest = std::min(shortest.value_or(length), length);
        longest = std::max(longest.value_or(length), length);
    }
    return tagged(gene, kTagPaddedLength, shortest != longest);
}

std::optional<GeneSeries> OpGeneralInfoTagPaddedCodonPosition::call(const GeneSeries& gene) {
    int frame = gene.reading_frame;
    return tagged(gene, kTagPaddedCodonPosition, frame != 0 && frame != 1 && frame != -1);
}

}  // namespace loomset
