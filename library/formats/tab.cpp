/*
 * Converts between tab-separated text and a GeneDataFrame. Reading splits the whole file into rows
 * of cells, sorts the header's columns by prefix into sample-key and gene columns, then moves each
 * row's cells into the index or the matching gene. Writing gathers the stream into a frame first,
 * since one row needs a cell from every gene, and puts the key columns before the gene columns.
 * write_cell and parse_rows must agree on the quoting rules, or written files will not read back.
 */
#include "library/formats/tab.h"

#include <unordered_map>

#include "library/formats/format_error.h"
#include "library/formats/gene_text.h"
#include "library/formats/nexus_commands.h"
#include "library/model/value.h"
#include "library/util/byte_set.h"

namespace loomset::tab {

namespace {

struct Row {
    std::vector<std::string> cells;
    std::size_t line;  // where the row starts
};

// Splits the whole text into rows of cells. Blank lines are skipped; any line end counts.
std::vector<Row> parse_rows(std::string_view text, const PathLike& path) {
    std::vector<Row> rows;
    const std::size_t n = text.size();
    std::size_t i = 0;
    std::size_t line = 1;
    // Valid only for k below n; the callers test that first.
    auto at_line_end = [&](std::size_t k) { return text[k] == '\n' || text[k] == '\r'; };
    // Expects i to be on a line end. CR LF is stepped over as a pair and counts as one line.
    auto skip_line_end = [&] {
        if (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
        ++i;
        ++line;
    };
    while (i < n) {
        if (at_line_end(i)) {  // a blank line
            skip_line_end();
            continue;
        }
        // The line is stored now because a quoted cell may span lines and advance the counter
        // before the row is complete.
        Row row{{}, line};
        for (;;) {
            std::string cell;
            // A quote is special only as the first character of a cell; in ab"c it is ordinary
            // text. The cell "a""b"c, quotes included, reads as a"bc.
            if (i < n && text[i] == '"') {
                std::size_t opened = line;
                ++i;
                for (;;) {
                    if (i >= n) throw_format_error(path, "quoted cell is never closed", opened);
                    if (text[i] == '"') {
                        if (i + 1 < n && text[i + 1] == '"') {
                            cell.push_back('"');
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    // Within CR LF the CR is passed over here and the LF counts, so the pair adds
                    // one line. The bytes themselves go into the cell unchanged.
                    if (text[i] == '\n' || (text[i] == '\r' && !(i + 1 < n && text[i + 1] == '\n'))) ++line;
                    cell.push_back(text[i++]);
                }
            }
            // Unquoted text, or what follows a closing quote up to the next tab.
            std::size_t start = i;
            while (i < n && text[i] != '\t' && !at_line_end(i))
                ++i;
            cell.append(text.substr(start, i - start));
            row.cells.push_back(std::move(cell));
            if (i < n && text[i] == '\t') {
                ++i;
                // Going round again after a tab, even at the end of the text, gives a trailing tab
                // its empty last cell: "a" and a tab make two cells.
                continue;
            }
            break;
        }
        // The last row may end with the text instead of a line break.
        if (i < n) skip_line_end();
        rows.push_back(std::move(row));
    }
    return rows;
}

bool starts_with(const std::string& text, const std::string& prefix) {
    // Searching backwards from position 0 can match only at the start, so the rest of the text is
    // not scanned. An empty prefix matches any text.
    return text.rfind(prefix, 0) == 0;
}

// Sequences are cells too: a vector scan, not a search per character.
bool needs_quotes(std::string_view cell) {
    static const ByteSet quoted("\t\"\n\r");
    return quoted.any_in(cell);
}

void write_cell(ByteWriter& out, std::string_view cell) {
    if (!needs_quotes(cell)) {
        out.write(cell);
        return;
    }
    std::string quoted = "\"";
    for (char c : cell) {
        // Inner quotes are doubled as parse_rows expects: a"b is written as "a""b".
        if (c == '"') quoted.push_back('"');
        quoted.push_back(c);
    }
    quoted.push_back('"');
    out.write(quoted);
}

}  // namespace

GeneDataFrame dataframe_from_path(const PathLike& path, const std::string& sequence_prefix) {
    // Read in one piece at the file's size, and let go once split into cells.
    auto rows = parse_rows(read_file_bytes(path)->bytes(), path);
    if (rows.empty()) throw_format_error(path, "the file has no header row");
    // A reference into the first row. It stays usable because the loop below starts at row 1 and
    // moves cells out of later rows only.
    const auto& header = rows.front().cells;

    std::vector<std::size_t> key_columns;
    std::vector<std::size_t> gene_columns;
    for (std::size_t c = 0; c < header.size(); ++c)
        (starts_with(header[c], sequence_prefix) ? gene_columns : key_columns).push_back(c);
    // An empty sequence_prefix also ends here, since it matches each header cell.
    if (key_columns.empty())
        throw_format_error(
            path, "every column starts with \"" + sequence_prefix + "\"; no column names the samples",
            rows.front().line);

    SampleIndex index;
    for (std::size_t c : key_columns)
        index.levels.push_back(header[c]);
    std::vector<GeneDataFrame::Column> columns;
    for (std::size_t c : gene_columns)
        columns.push_back({header[c].substr(sequence_prefix.size()), {}});

    std::unordered_map<SampleKey, std::size_t, SampleKeyHash> first_line;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        auto& cells = rows[r].cells;
        // Has to come before the resize, which would silently cut off the surplus cells.
        if (cells.size() > header.size())
            throw_format_error(path,
                               "the row has " + std::to_string(cells.size()) + " cells, the header only " +
                                   std::to_string(header.size()),
                               rows[r].line);
        cells.resize(header.size());  // missing cells are empty texts
        // Spaces go from key cells as well as sequences, and before the duplicate check: "sp 1"
        // and "sp1" are the same sample. Header names keep theirs.
        for (auto& cell : cells)
            std::erase(cell, ' ');
        SampleKey key;
        // Each column is either a key or a gene column, so no cell is moved from twice.
        for (std::size_t c : key_columns)
            key.emplace_back(std::move(cells[c]));
        // try_emplace gets key as an lvalue and copies it, which leaves key intact for the message
        // and for the move into the index. On a duplicate, the map still holds the line of the
        // earlier row.
        auto [it, inserted] = first_line.try_emplace(key, rows[r].line);
        if (!inserted)
            throw_format_error(path,
                               "sample '" + key_text(key) + "' has two rows (lines " +
                                   std::to_string(it->second) + " and " + std::to_string(rows[r].line) + ")",
                               rows[r].line);
        index.keys.push_back(std::move(key));
        // gene_columns and columns were filled in the same order, so g addresses the same gene in
        // both.
        for (std::size_t g = 0; g < gene_columns.size(); ++g)
            columns[g].cells.emplace_back(std::move(cells[gene_columns[g]]));
    }
    return GeneDataFrame(std::move(index), std::move(columns), GeneSeries());
}

GeneStream stream_from_path(const PathLike& path, const std::string& sequence_prefix) {
    // The whole file is parsed before the stream starts, because each gene is spread over all the
    // rows.
    return dataframe_from_path(path, sequence_prefix).to_stream();
}

namespace {

// Tab files are recognised by their first line, which begins with the first column's name:
// a name that breaks that line, or makes it look like another format, would give a file
// that no one can open as a tab file.
void require_recognisable_first_column(std::string_view name, const PathLike& path) {
    std::string reason;
    if (name.find_first_of("\r\n") != std::string_view::npos)
        reason = "holds a line break";
    else if (name.starts_with('>'))
        reason = "begins with \">\", as FASTA files do";
    else if (name.size() >= 6 && nexus::fold(name.substr(0, 6)) == "#nexus")
        reason = "begins with \"#NEXUS\", as NEXUS files do";
    // An empty reason means that none of the tests objected.
    if (reason.empty()) return;
    throw_format_error(path, "the first column's name " + quote(name) + " " + reason +
                                 ", so the file would not be recognised as a tab file; rename that column");
}

}  // namespace

void stream_to_path(GeneStream stream, const PathLike& path, const std::string& sequence_prefix) {
    // Both this and the name check run before open_write, so a failure in either leaves the target
    // unopened.
    GeneDataFrame frame = GeneDataFrame::from_stream(std::move(stream));
    const auto& levels = frame.levels();
    auto names = frame.columns();
    // Checks the column that will be written first: the first key level or, without levels, the
    // first gene with its prefix. With neither there is no name to check.
    if (!levels.empty())
        require_recognisable_first_column(levels.front(), path);
    else if (!names.empty())
        require_recognisable_first_column(sequence_prefix + names.front(), path);
    auto out = open_write(path);
    bool first = true;
    // Writes a tab before each cell but the first of a line. first must be set back to true for
    // each new row.
    auto separator = [&] {
        if (!first) out->write("\t");
        first = false;
    };
    for (const auto& level : levels) {
        separator();
        // Quoted when empty: a first line with an empty field is not recognised as a tab
        // file, and "" reads back as the same empty name.
        if (level.empty())
            out->write("\"\"");
        else
            write_cell(*out, level);
    }
    for (const auto& name : names) {
        separator();
        write_cell(*out, sequence_prefix + name);
    }
    out->write(gene_text::kLineEnd);
    SampleIndex rows = frame.rows();
    std::vector<SequenceList> cells;
    for (const auto& name : names)
        cells.push_back(frame.column(name));
    for (std::size_t r = 0; r < rows.keys.size(); ++r) {
        first = true;
        for (const auto& value : rows.keys[r]) {
            separator();
            // A missing value and an empty text both become an empty cell; reading gives empty
            // text for either.
            write_cell(*out, value ? std::string_view(*value) : std::string_view());
        }
        for (const auto& column : cells) {
            separator();
            write_cell(*out, column[r] ? std::string_view(*column[r]) : std::string_view());
        }
        out->write(gene_text::kLineEnd);
    }
    out->close();
}

}  // namespace loomset::tab
