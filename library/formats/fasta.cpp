#include "library/formats/fasta.h"

#include "library/formats/format_error.h"
#include "library/formats/gene_text.h"

namespace loomset::fasta {

using namespace gene_text;

GeneSeries gene_from_path(const PathLike& path) {
    return gene_from_bytes(path, read_file_bytes(path));
}

GeneSeries gene_from_bytes(const PathLike& path, std::shared_ptr<const FileBytes> file) {
    LineReader lines(file->bytes());
    RecordCollector records(path, file);
    std::string_view line;
    bool open = false;
    std::string name;
    // A sequence on one line is kept where it lies in the file; one on several lines is
    // joined into a text of its own.
    std::string_view first;
    std::string joined;
    std::size_t parts = 0;
    std::size_t header_line = 0;
    std::size_t expected = 0;  // aligned files: every record as long as the one before
    // Where texts are kept in the file's bytes: everything before the end of the last one
    // stays. The bytes of joined records behind it are let go as reading moves on.
    const char* const start = file->bytes().data();
    std::size_t kept_until = 0;
    auto close_record = [&] {
        if (parts <= 1) {
            if (!first.empty()) kept_until = static_cast<std::size_t>(first.data() + first.size() - start);
            expected = first.size();
            records.add_view(SampleKey{std::move(name)}, first, header_line);
        } else {
            expected = joined.size();
            records.add(SampleKey{std::move(name)}, std::move(joined), header_line);
            joined = std::string();
        }
        name.clear();
        first = {};
        parts = 0;
    };
    while (lines.next(line)) {
        if (!line.empty() && line.front() == '>') {
            if (open) {
                close_record();
                file->release(kept_until, static_cast<std::size_t>(line.data() - start));
            }
            open = true;
            header_line = lines.line_number();
            name.assign(rstrip(line.substr(1)));
        } else if (open && !is_blank(line)) {
            std::string_view part = rstrip(line);
            if (parts == 0) {
                first = part;
            } else {
                if (parts == 1) {
                    joined.reserve(expected);
                    joined.assign(first);
                }
                joined.append(part);
            }
            ++parts;
        }
    }
    if (!open) throw_format_error(path, "no FASTA record (a line beginning with \">\") found");
    close_record();
    return GeneSeries(
        Series(gene_name(path), SampleIndex{{"seqid"}, std::move(records.keys())}, records.take_sequences()));
}

void rows_to_path(const GeneRows& rows, const PathLike& path) {
    require_one_line(rows, path, ">");
    auto out = open_write(path);
    std::vector<std::string_view> pieces;
    for (std::size_t row = 0; row < rows.rows(); ++row) {
        out->write(">");
        out->write(rows.name(row));
        out->write(kLineEnd);
        rows.pieces(row, pieces);
        for (std::string_view piece : pieces)
            out->write_kept(piece);
        out->write(kLineEnd);
    }
    out->close();
}

void gene_to_path(const GeneSeries& gene, const PathLike& path) {
    rows_to_path(ColumnRows(gene.column()), path);
}

}  // namespace loomset::fasta
