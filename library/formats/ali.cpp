#include "library/formats/ali.h"

#include <algorithm>

#include "library/formats/format_error.h"
#include "library/formats/gene_text.h"
#include "library/util/number_format.h"

namespace loomset::ali {

using namespace gene_text;

namespace {

// ">a@b@c" gives seqid "a" and tag "bc"; ">a" gives an empty tag. White space at the end
// of the seqid (before the "@") or of the tag (before a last "@") does not belong to the
// name, as at the end of a header: the name written back ("a_b") would be cut there.
SampleKey split_header(std::string_view header) {
    auto at = header.find('@');
    if (at == std::string_view::npos) return {std::string(header), std::string()};
    std::string tag;
    for (char c : header.substr(at + 1))
        if (c != '@') tag.push_back(c);
    tag.resize(gene_text::rstrip(tag).size());
    return {std::string(gene_text::rstrip(header.substr(0, at))), std::move(tag)};
}

// The four header lines of a file of `otus` sequences of `length` characters, `unknown` of
// them "?" once written.
void write_header(ByteWriter& out, std::size_t length, std::size_t otus, std::size_t unknown) {
    // In this order, so the figure is the same double every time.
    double percent = static_cast<double>(unknown) / static_cast<double>(length * otus) * 100.0;
    for (const std::string& line :
         {"#Number of positions: " + std::to_string(length), "#Number of OTUs: " + std::to_string(otus),
          "#Percent of ?: " + shortest_repr(percent), std::string("#")}) {
        out.write(line);
        out.write(kLineEnd);
    }
}

}  // namespace

GeneSeries gene_from_path(const PathLike& path) {
    return gene_from_bytes(path, read_file_bytes(path));
}

GeneSeries gene_from_bytes(const PathLike& path, std::shared_ptr<const FileBytes> file) {
    LineReader lines(file->bytes());
    RecordCollector records(path, file);
    std::string_view line;
    std::optional<SampleKey> pending;  // a header still waiting for its sequence line
    std::string pending_header;
    std::size_t header_line = 0;
    bool seen_header = false;
    while (lines.next(line)) {
        if (line.empty() || line.front() == '#' || is_blank(line)) continue;
        if (line.front() == '>') {
            if (pending)
                throw_format_error(path, "record '" + pending_header + "' has no sequence line", header_line);
            pending_header = rstrip(line.substr(1));
            pending = split_header(pending_header);
            header_line = lines.line_number();
            seen_header = true;
        } else if (pending) {
            records.add_view(std::move(*pending), rstrip(line), header_line);
            pending.reset();
        }
        // Further sequence lines of a record, and lines before the first header, are ignored.
    }
    if (!seen_header) throw_format_error(path, "no ALI record (a line beginning with \">\") found");
    if (pending)
        throw_format_error(path, "record '" + pending_header + "' has no sequence line", header_line);

    auto& keys = records.keys();
    bool tagged = std::any_of(keys.begin(), keys.end(), [](const SampleKey& k) { return !k[1]->empty(); });
    std::vector<std::string> levels{"seqid", "ali_tag"};
    if (!tagged) {
        levels.pop_back();
        for (auto& key : keys)
            key.pop_back();
    }
    return GeneSeries(
        Series(gene_name(path), SampleIndex{std::move(levels), std::move(keys)}, records.take_sequences()), 0,
        0, GeneSeries::defaults.codon_names, "?", "*");
}

void rows_to_path(const GeneRows& rows, const PathLike& path) {
    std::size_t length = require_uniform(rows, path);
    if (length == 0) throw_format_error(path, rows.wording().all_empty);
    require_one_line(rows, path, ">#");
    // Every "N" and "n" is written as "?", and counts as one.
    std::size_t unknown = 0;
    std::vector<std::string_view> pieces;
    for (std::size_t row = 0; row < rows.rows(); ++row) {
        rows.pieces(row, pieces);
        for (std::string_view piece : pieces) {
            for (char c : piece)
                unknown += c == '?' || c == 'N' || c == 'n';
        }
    }
    auto out = open_write(path);
    write_header(*out, length, rows.rows(), unknown);
    std::string buffer;
    for (std::size_t row = 0; row < rows.rows(); ++row) {
        out->write(">");
        out->write(rows.name(row));
        out->write(kLineEnd);
        rows.pieces(row, pieces);
        for (std::string_view piece : pieces) {
            buffer.assign(piece);
            for (char& c : buffer) {
                if (c == 'N' || c == 'n')
                    c = '?';
                else if (c == '-')
                    c = '*';
            }
            out->write(buffer);
        }
        out->write(kLineEnd);
    }
    out->close();
}

void gene_to_path(const GeneSeries& gene, const PathLike& path) {
    rows_to_path(ColumnRows(gene.column()), path);
}

}  // namespace loomset::ali
