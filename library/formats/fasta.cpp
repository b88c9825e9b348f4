#include "library/formats/fasta.h"

#include "library/formats/format_error.h"
#include "library/formats/gene_text.h"

namespace loomset::fasta {

using namespace gene_text;

GeneSeries gene_from_path(const PathLike& path) {
    LineReader lines(open_read(path));
    RecordCollector records(path);
    std::string_view line;
    bool open = false;
    std::string name;
    std::string sequence;
    std::size_t header_line = 0;
    std::size_t expected = 0;  // aligned files: every record as long as the one before
    auto close_record = [&] {
        expected = sequence.size();
        records.add(SampleKey{std::move(name)}, std::move(sequence), header_line);
        name.clear();
        sequence = std::string();
    };
    while (lines.next(line)) {
        if (!line.empty() && line.front() == '>') {
            if (open) close_record();
            open = true;
            header_line = lines.line_number();
            name.assign(rstrip(line.substr(1)));
            sequence.reserve(expected);
        } else if (open && !is_blank(line)) {
            sequence.append(rstrip(line));
        }
    }
    if (!open) throw_format_error(path, "no FASTA record (a line beginning with \">\") found");
    close_record();
    return GeneSeries(Series(gene_name(path), SampleIndex{{"seqid"}, std::move(records.keys())},
                             std::move(records.sequences())));
}

void gene_to_path(const GeneSeries& gene, const PathLike& path) {
    const Series& column = gene.column();
    auto out = open_write(path);
    for (std::size_t row = 0; row < column.size(); ++row) {
        out->write(">");
        out->write(entry_name(column, row));
        out->write(kLineEnd);
        out->write(column.text(row));
        out->write(kLineEnd);
    }
    out->close();
}

}  // namespace loomset::fasta
