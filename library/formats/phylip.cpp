#include "library/formats/phylip.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <vector>

#include "library/files/byte_io.h"
#include "library/formats/format_error.h"
#include "library/formats/gene_text.h"

namespace loomset::phylip {

using namespace gene_text;

namespace {

constexpr const char* kNoSpace = "no space between the sample name and its sequence";
// Strict PHYLIP gives every name exactly this many characters.
constexpr std::size_t kStrictNameLength = 10;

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

// Sequence characters: everything but spaces, which only group them for the eye.
std::size_t length_without_spaces(std::string_view text) {
    std::size_t n = 0;
    for (char c : text)
        n += c != ' ';
    return n;
}

void append_without_spaces(std::string& out, std::string_view text) {
    for (char c : text)
        if (c != ' ') out.push_back(c);
}

std::string samples_text(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " sample" : " samples");
}

std::string declares_samples(std::size_t declared, std::size_t found) {
    return "the first line declares " + samples_text(declared) + ", but the file holds " +
           std::to_string(found);
}

std::string has_characters(std::string_view name, std::size_t length, std::size_t columns) {
    return "sequence of '" + std::string(name) + "' has " + std::to_string(length) +
           " characters, but the first line declares " + std::to_string(columns);
}

// Tabs separate nothing in PHYLIP: one in a sequence counts as a character, which a user
// may not suspect when the count comes out wrong.
std::string tab_note(std::string_view text) {
    return text.find('\t') == std::string_view::npos
               ? ""
               : " (tab characters on this line count as sequence characters)";
}

GeneSeries make_gene(const PathLike& path, RecordCollector& records) {
    return GeneSeries(
        Series(gene_name(path), SampleIndex{{"seqid"}, std::move(records.keys())}, records.take_sequences()));
}

// One line per sample, as this program and most others write: the name up to the first
// space, the whole sequence after it, kept where it lies in the file. With a count line,
// gives up (returning false) at the first line that does not hold exactly the declared
// number of characters, for the layouts below to take over.
bool read_line_per_sample(const PathLike& path, LineReader& lines, RecordCollector& records,
                          const std::optional<Counts>& counts) {
    std::string_view line;
    while (lines.next(line)) {
        if (is_blank(line)) continue;
        auto space = line.find(' ');
        if (space == std::string_view::npos) {
            if (counts) return false;
            throw_format_error(path, kNoSpace, lines.line_number());
        }
        std::string_view sequence = line.substr(space + 1);
        if (counts && length_without_spaces(sequence) != counts->columns) return false;
        records.add_view(SampleKey{std::string(strip(line.substr(0, space)))}, sequence, lines.line_number());
    }
    // Every line holds one whole sequence: it is the count of samples that is wrong.
    if (counts && records.records() != counts->samples)
        throw_format_error(path, declares_samples(counts->samples, records.records()));
    return true;
}

// ---- Layouts over several lines per sample ------------------------------------------------

enum class Naming { Relaxed, Strict };
enum class Layout { Sequential, Interleaved };

// The lines after the count line that are not blank.
class DataLines {
public:
    explicit DataLines(std::string_view bytes) : lines_(bytes) {
        std::string_view count_line;
        lines_.next(count_line);
    }
    bool next(std::string_view& line) {
        blank_before_ = false;
        while (lines_.next(line)) {
            if (!is_blank(line)) return true;
            blank_before_ = true;
        }
        return false;
    }
    std::size_t number() const { return lines_.line_number(); }
    // A blank line stands between the line returned last and the one before it.
    bool blank_before() const { return blank_before_; }

private:
    LineReader lines_;
    bool blank_before_ = false;
};

// The line that begins a sample: its name and what follows it.
struct Head {
    std::string_view name;
    std::string_view sequence;
};

// Relaxed: the name ends at the first space (nothing when there is none). Strict: the name is
// the first ten characters (UTF-8 code points) without the spaces around it, and may hold
// spaces or run straight into the sequence.
std::optional<Head> split_head(std::string_view line, Naming naming) {
    if (naming == Naming::Relaxed) {
        auto space = line.find(' ');
        if (space == std::string_view::npos) return std::nullopt;
        return Head{strip(line.substr(0, space)), line.substr(space + 1)};
    }
    std::size_t end = 0;
    for (std::size_t chars = 0; chars < kStrictNameLength && end < line.size(); ++chars) {
        ++end;
        while (end < line.size() && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80)
            ++end;
    }
    return Head{strip(line.substr(0, end)), line.substr(end)};
}

// A sample as it is read. The rest of its first line stays where it lies in the file; a
// sequence over several lines is joined, without its spaces, into a text of its own.
struct Sample {
    Sample(Head head, std::size_t at) : name(head.name), first(head.sequence), line(at) {}
    void append(std::string_view part, std::size_t columns) {
        if (!several) {
            joined.reserve(columns);
            append_without_spaces(joined, first);
            several = true;
        }
        append_without_spaces(joined, part);
    }
    std::string_view name;
    std::string_view first;
    std::size_t line;
    std::string joined;
    bool several = false;
};

// Where a reading of the file went wrong, and how many samples it had read right by then.
struct Misfit {
    std::size_t line;  // 0: no line in particular
    std::string problem;
    std::size_t samples_right;
};

// Each sample: a line that begins with its name, then as many lines as bring its sequence
// to the declared length. Fills `out` when given.
std::optional<Misfit> read_sequential(std::string_view bytes, Counts counts, Naming naming,
                                      std::vector<Sample>* out) {
    DataLines lines(bytes);
    std::string_view line;
    bool more = lines.next(line);
    std::size_t sample = 0;
    for (; sample < counts.samples; ++sample) {
        if (!more) return Misfit{0, declares_samples(counts.samples, sample), sample};
        const std::size_t at = lines.number();
        auto head = split_head(line, naming);
        if (!head) return Misfit{at, kNoSpace, sample};
        Sample* into = out ? &out->emplace_back(*head, at) : nullptr;
        std::size_t length = length_without_spaces(head->sequence);
        while ((more = lines.next(line)) && length < counts.columns) {
            const std::size_t part = length_without_spaces(line);
            if (length + part > counts.columns)
                return Misfit{lines.number(),
                              "sequence of '" + std::string(head->name) + "' (line " + std::to_string(at) +
                                  ") has " + std::to_string(length) + " characters before this line and " +
                                  std::to_string(length + part) + " with it, but the first line declares " +
                                  std::to_string(counts.columns) + tab_note(line),
                              sample};
            length += part;
            if (into) into->append(line, counts.columns);
        }
        if (length != counts.columns)
            return Misfit{at, has_characters(head->name, length, counts.columns) + tab_note(head->sequence),
                          sample};
    }
    if (more)
        return Misfit{lines.number(),
                      "the first line declares " + samples_text(counts.samples) +
                          ", but the file goes on after the last of them",
                      sample};
    return std::nullopt;
}

// The value more than half of `values` share, if there is one.
std::optional<std::size_t> majority(std::vector<std::size_t> values) {
    std::sort(values.begin(), values.end());
    for (std::size_t i = 0; i < values.size();) {
        std::size_t j = i;
        while (j < values.size() && values[j] == values[i])
            ++j;
        if (2 * (j - i) > values.size()) return values[i];
        i = j;
    }
    return std::nullopt;
}

// Blocks of one line per sample, in the order of the first block, which alone holds the
// names. Fills `out` when given. Needs at least one sample.
std::optional<Misfit> read_interleaved(std::string_view bytes, Counts counts, Naming naming,
                                       std::vector<Sample>* out) {
    const std::size_t samples = counts.samples;
    DataLines lines(bytes);
    std::string_view line;
    std::vector<std::string_view> names(samples);
    std::vector<std::size_t> totals(samples, 0), widths(samples), at(samples), head_at(samples);
    // The first line of each sample that is out of step with most lines of its block, for
    // messages: a short line stands out there, not at the end of the file.
    struct OddLine {
        std::size_t line = 0, width = 0, usual = 0;
    };
    std::vector<OddLine> odd(samples);
    std::size_t row = 0, blocks = 0, block_start = 0;
    while (lines.next(line)) {
        if (row == 0) block_start = lines.number();
        std::size_t width;
        if (blocks == 0) {
            auto head = split_head(line, naming);
            if (!head) return Misfit{lines.number(), kNoSpace, 0};
            names[row] = head->name;
            head_at[row] = lines.number();
            width = length_without_spaces(head->sequence);
            if (out) out->emplace_back(*head, lines.number());
        } else {
            width = length_without_spaces(line);
            if (out) (*out)[row].append(line, counts.columns);
        }
        totals[row] += width;
        widths[row] = width;
        at[row] = lines.number();
        if (++row < samples) continue;
        row = 0;
        ++blocks;
        if (out || std::all_of(widths.begin(), widths.end(), [&](std::size_t w) { return w == widths[0]; }))
            continue;
        if (auto usual = majority(widths)) {
            for (std::size_t s = 0; s < samples; ++s)
                if (widths[s] != *usual && odd[s].line == 0) odd[s] = {at[s], widths[s], *usual};
        }
    }
    std::size_t right = 0;
    for (std::size_t total : totals)
        right += total == counts.columns;
    if (row != 0)
        return Misfit{block_start,
                      "this last block holds " + std::to_string(row) + (row == 1 ? " line" : " lines") +
                          ", but the first line declares " + samples_text(samples),
                      right};
    for (std::size_t s = 0; s < samples; ++s) {
        if (totals[s] == counts.columns) continue;
        std::string problem = "sequence of '" + std::string(names[s]) + "' has " + std::to_string(totals[s]) +
                              " characters over " + std::to_string(blocks) +
                              " blocks, but the first line declares " + std::to_string(counts.columns);
        if (odd[s].line == 0) return Misfit{head_at[s], std::move(problem), right};
        return Misfit{odd[s].line,
                      problem + " (its line in this block holds " + std::to_string(odd[s].width) +
                          " characters, most others " + std::to_string(odd[s].usual) + ")",
                      right};
    }
    return std::nullopt;
}

std::optional<Misfit> read_as(std::string_view bytes, Counts counts, Naming naming, Layout layout,
                              std::vector<Sample>* out) {
    return layout == Layout::Sequential ? read_sequential(bytes, counts, naming, out)
                                        : read_interleaved(bytes, counts, naming, out);
}

// A file with a count line whose lines are not each one whole sample. How a file is read,
// in order; the first reading that gives each of the declared samples exactly the declared
// number of characters (spaces aside) is taken:
//   0. one line per sample, relaxed names (read_line_per_sample, before any of this: it is
//      what this program writes, and it keeps the sequences in the file's bytes);
//   1. relaxed names (up to the first space), sequential: a sample's lines follow each other;
//   2. relaxed names, interleaved: blocks of one line per sample, names in the first only;
//   3. strict names (the first ten characters), sequential;
//   4. strict names, interleaved.
// Relaxed before strict because a strict name that holds a space or runs into its sequence
// gives the wrong number of characters when read relaxed, while a short strict name padded
// with spaces reads the same both ways. Sequential before interleaved is a choice for files
// both would fit, which needs a continuation line to look like a named one and to hold just
// the right number of characters.
// When none fits: if blank lines cut the file into blocks of another number of lines, and
// that many samples fit as interleaved, the count line is what is wrong; otherwise the
// message is that of the reading with the most samples right (the earlier one on a tie).
GeneSeries read_laid_out(const PathLike& path, const std::shared_ptr<const FileBytes>& file, Counts counts) {
    const std::string_view bytes = file->bytes();
    std::size_t data_lines = 0, first_block = 0;
    {
        DataLines lines(bytes);
        std::string_view line;
        while (lines.next(line)) {
            if (lines.blank_before() && data_lines > 0 && first_block == 0) first_block = data_lines;
            ++data_lines;
        }
    }
    if (data_lines < counts.samples || counts.samples == 0)
        throw_format_error(path, declares_samples(counts.samples, data_lines));

    constexpr std::pair<Naming, Layout> kReadings[] = {{Naming::Relaxed, Layout::Sequential},
                                                       {Naming::Relaxed, Layout::Interleaved},
                                                       {Naming::Strict, Layout::Sequential},
                                                       {Naming::Strict, Layout::Interleaved}};
    std::optional<Misfit> best;
    for (auto [naming, layout] : kReadings) {
        // A single block is one line per sample, which the sequential reading covers.
        if (layout == Layout::Interleaved && data_lines == counts.samples) continue;
        auto misfit = read_as(bytes, counts, naming, layout, nullptr);
        if (!misfit) {
            std::vector<Sample> samples;
            samples.reserve(counts.samples);
            read_as(bytes, counts, naming, layout, &samples);
            RecordCollector records(path, file);
            for (Sample& sample : samples) {
                if (sample.several)
                    records.add(SampleKey{std::string(sample.name)}, std::move(sample.joined), sample.line);
                else
                    records.add_view(SampleKey{std::string(sample.name)}, sample.first, sample.line);
            }
            return make_gene(path, records);
        }
        if (!best || misfit->samples_right > best->samples_right) best = std::move(misfit);
    }
    // Blank lines that cut the file into blocks of another size than the count line says.
    if (first_block > 0 && first_block != counts.samples && data_lines % first_block == 0) {
        for (Naming naming : {Naming::Relaxed, Naming::Strict})
            if (!read_interleaved(bytes, Counts{first_block, counts.columns}, naming, nullptr))
                throw_format_error(path, declares_samples(counts.samples, first_block));
    }
    throw_format_error(path, best->problem, best->line);
}

}  // namespace

GeneSeries gene_from_path(const PathLike& path) {
    return gene_from_bytes(path, read_file_bytes(path));
}

GeneSeries gene_from_bytes(const PathLike& path, std::shared_ptr<const FileBytes> file) {
    LineReader lines(file->bytes());
    std::string_view line;
    std::optional<Counts> counts;
    if (lines.next(line)) counts = parse_counts(line);
    {
        RecordCollector records(path, file);
        if (read_line_per_sample(path, lines, records, counts)) return make_gene(path, records);
    }
    return read_laid_out(path, file, *counts);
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
