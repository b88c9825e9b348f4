/*
 * Reads one input marker by marker and keeps counts and sample names, not sequences. Each marker's
 * totals are added to the file's as it passes, while the sample groups are merged after the loop.
 * The reader's report is also taken after the loop, since the reader is lazy and the formats met
 * and entries skipped are known only once the stream is spent.
 */
#include "gui/model/file_info.h"

#include <algorithm>
#include <array>
#include <limits>

#include "gui/model/format_label.h"
#include "library/files/autodetect.h"
#include "library/model/gene_stream.h"
#include "library/readers/readers.h"

namespace loomset::gui::model {

namespace {

// Counts bytes equal to one of four symbols; written so that the compiler vectorises it.
std::size_t count_four(std::string_view text, std::array<char, 4> s) {
    // The single | evaluates all four comparisons without branching, and a byte equal to several
    // of the symbols still adds just one.
    std::size_t count = 0;
    for (char c : text)
        count += static_cast<std::size_t>((c == s[0]) | (c == s[1]) | (c == s[2]) | (c == s[3]));
    return count;
}

struct MarkerCounts {
    std::int64_t characters = 0;
    std::int64_t missing = 0;
    bool uniform = true;
    std::vector<std::string> samples;
};

MarkerCounts count_marker(const GeneSeries& gene) {
    // Missing and gap symbols may overlap, so they are reduced to a set: "N?" and "-" become
    // "-?N". Three symbols then take the short path of count_symbols.
    std::string symbols = gene.missing + gene.gap;
    std::ranges::sort(symbols);
    symbols.erase(std::unique(symbols.begin(), symbols.end()), symbols.end());

    MarkerCounts counts;
    const auto& column = gene.column();
    std::size_t shortest = std::numeric_limits<std::size_t>::max(), longest = 0;
    counts.samples.reserve(column.size());
    for (std::size_t row = 0; row < column.size(); ++row) {
        const auto text = column.text(row);
        const auto missing = count_symbols(text, symbols);
        counts.characters += static_cast<std::int64_t>(text.size());
        counts.missing += static_cast<std::int64_t>(missing);
        shortest = std::min(shortest, text.size());
        longest = std::max(longest, text.size());
        // A row made up wholly of missing or gap symbols, or an empty one (0 == 0), adds to the
        // totals but does not list its sample for this marker.
        if (text.size() != missing) counts.samples.push_back(join_key(column.key(row)));
    }
    // With no rows, shortest is still the maximum and longest is 0, so the empty case needs its
    // own test to count as uniform.
    counts.uniform = column.empty() || shortest == longest;
    return counts;
}

}  // namespace

std::size_t count_symbols(std::string_view text, std::string_view symbols) {
    if (symbols.empty()) return 0;
    if (symbols.size() <= 4) {
        std::array<char, 4> s;
        // Fills unused slots with the last symbol: "-?" becomes '-', '?', '?', '?', which leaves
        // the count unchanged.
        for (std::size_t i = 0; i < 4; ++i)
            s[i] = symbols[std::min(i, symbols.size() - 1)];
        return count_four(text, s);
    }
    std::array<bool, 256> table{};
    // The casts matter where char is signed: a byte above 127 would otherwise give a negative
    // index.
    for (char c : symbols)
        table[static_cast<unsigned char>(c)] = true;
    std::size_t count = 0;
    for (char c : text)
        count += table[static_cast<unsigned char>(c)];
    return count;
}

File file_info_from_path(const std::filesystem::path& path, const std::shared_ptr<DataSet>& samples,
                         const Checker& checker) {
    const auto [type, format] = autodetect(path);
    auto reader = get_reader(type, format);
    GeneStream stream = (*reader)(path);

    File file(path);
    bool any_uniform = false, any_other = false;
    std::vector<const DataGroup*> groups;
    for (auto& gene : stream) {
        auto counts = count_marker(gene);
        auto charset = std::make_shared<Charset>(gene.name());
        charset->characters = counts.characters;
        charset->characters_missing = counts.missing;
        charset->uniform = counts.uniform ? kYes : kNo;
        charset->samples = DataGroup::create(samples, counts.samples);
        file.characters += counts.characters;
        file.characters_missing += counts.missing;
        (counts.uniform ? any_uniform : any_other) = true;
        groups.push_back(charset->samples.get());
        // Copied first because the order in which arguments are evaluated is unspecified, and the
        // move could empty charset before its name is read.
        const std::string name = charset->name;
        file.charsets.insert(name, std::move(charset));
        if (checker) checker();
    }

    file.format = format_label(type, reader->report()->formats);
    // The first label is empty for a single file and for a container from which nothing was read;
    // the detected format then names it.
    if (!file.format) file.format = format_label(type, format);
    file.skipped = reader->report()->skipped;
    // Only uniform markers give Yes, only others No, both Mixed; an input without markers gives
    // Yes.
    file.uniform = !any_other ? kYes : (any_uniform ? kMixed : kNo);
    file.samples = DataGroup::create(samples);
    file.samples->merge(groups);
    return file;
}

}  // namespace loomset::gui::model
