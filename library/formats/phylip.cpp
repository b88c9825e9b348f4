#include "library/formats/phylip.h"

#include <charconv>
#include <optional>

#include "library/formats/format_error.h"
#include "library/formats/gene_text.h"

namespace loomset::phylip {

using namespace gene_text;

namespace {

struct Counts {
    std::size_t samples;
    std::size_t columns;
};

// Line 1 when it is exactly two whole numbers; nothing otherwise.
std::optional<Counts> parse_counts(std::string_view line) {
    std::size_t values[2];
    std::string_view rest = strip(line);
    for (int i = 0; i < 2; ++i) {
        rest = strip(rest);
        // For an unsigned type from_chars accepts no sign and reports overflow as an error, so "-3
        // 10" yields nothing.
        auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), values[i]);
        if (error != std::errc() || end == rest.data()) return std::nullopt;
        rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
        // The first number must end at whitespace: "10 200" passes, "10x 200" does not.
        if (i == 0 && (rest.empty() || !is_space(rest.front()))) return std::nullopt;
    }
    // Anything left after the second number, as in "10 200 x", disqualifies the line.
    if (!rest.empty()) return std::nullopt;
    return Counts{values[0], values[1]};
}

// The writer pads short names with spaces, and a reader that splits at the first one finds the
// rest in front of the sequence. They must not count towards its length.
std::size_t length_without_spaces(std::string_view text) {
    std::size_t n = 0;
    for (char c : text)
        n += c != ' ';
    return n;
}

}  // namespace

GeneSeries gene_from_path(const PathLike& path) {
    auto file = read_file_bytes(path);
    LineReader lines(file->bytes());
    RecordCollector records(path, file);
    std::string_view line;
    std::optional<Counts> counts;
    // When counts stays empty, both the length check and the sample check below are off.
    if (lines.next(line)) counts = parse_counts(line);
    while (lines.next(line)) {
        if (is_blank(line)) continue;
        auto space = line.find(' ');
        if (space == std::string_view::npos)
            throw_format_error(path, "no space between the sample name and its sequence",
                               lines.line_number());
        std::string_view sequence = line.substr(space + 1);
        // A count line promises the length of every sequence; an interleaved or wrapped
        // file breaks that promise and must not be read as garbage.
        if (counts && length_without_spaces(sequence) != counts->columns) {
            throw_format_error(path,
                               "sequence of '" + std::string(strip(line.substr(0, space))) + "' has " +
                                   std::to_string(length_without_spaces(sequence)) +
                                   " characters, but the first line declares " +
                                   std::to_string(counts->columns) +
                                   " (interleaved and wrapped PHYLIP files are not supported)",
                               lines.line_number());
        }
        records.add_view(SampleKey{std::string(strip(line.substr(0, space)))}, sequence, lines.line_number());
    }
    // Can be checked only after the last line, so the message carries no line number.
    if (counts && records.records() != counts->samples) {
        throw_format_error(path, "the first line declares " + std::to_string(counts->samples) +
                                     " samples, but the file holds " + std::to_string(records.records()));
    }
    return GeneSeries(
        Series(gene_name(path), SampleIndex{{"seqid"}, std::move(records.keys())}, records.take_sequences()));
}

void rows_to_path(const GeneRows& rows, const PathLike& path) {
    // Both checks come before open_write, so a failure in them leaves the target unopened. The
    // common length is also needed for the count line, which goes out first.
    std::size_t length = require_uniform(rows, path);
    require_one_line(rows, path, "");
    auto out = open_write(path);
    out->write(std::to_string(rows.rows()) + " " + std::to_string(length));
    out->write(kLineEnd);
    std::string name;
    std::vector<std::string_view> pieces;
    for (std::size_t row = 0; row < rows.rows(); ++row) {
        name = rows.name(row);
        // "abc" gets seven spaces of padding and then the separator, so its sequence starts at the
        // twelfth character. Names of ten or more characters stay whole and get just the
        // separator.
        if (name.size() < 10) name.resize(10, ' ');
        name.push_back(' ');
        out->write(name);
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

}  // namespace loomset::phylip
