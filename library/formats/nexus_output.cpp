// Writing an interleaved NEXUS file: the DATA block with one interleave block per gene,
// then the SETS block with each gene's charset and codon sets.

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <unordered_map>

#include "library/formats/format_error.h"
#include "library/formats/gene_text.h"
#include "library/formats/nexus.h"
#include "library/model/charset.h"
#include "library/model/value.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace loomset::nexus {

namespace {

using gene_text::kLineEnd;
using CharacterSet = std::set<std::string, std::greater<>>;  // descending code points

// Characters that end or shape a word for NEXUS readers (standard punctuation), plus
// white space and control bytes.
bool breaks_word(unsigned char c) {
    if (c >= 0x80) return false;  // part of a UTF-8 letter
    if (c <= 0x20 || c == 0x7F) return true;
    return std::string_view("()[]{}/\\,;:=*'\"`+-<>").find(static_cast<char>(c)) != std::string_view::npos;
}

// Length of the UTF-8 character at `text[i]`; a byte that does not start a valid
// character counts alone.
std::size_t char_length(std::string_view text, std::size_t i) {
    auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = lead < 0x80                   ? 1
                         : lead >= 0xF0 && lead < 0xF8 ? 4
                         : lead >= 0xE0                ? 3
                         : lead >= 0xC0                ? 2
                                                       : 1;
    if (length == 1 || i + length > text.size()) return 1;
    for (std::size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 1;
    return length;
}

// Characters that end a word or a command, or open a comment or a quoted word: inside a
// sequence they would cut it or swallow what follows.
bool breaks_sequence(unsigned char c) {
    return c <= 0x20 || c == 0x7F || c == ';' || c == '[' || c == ']' || c == '\'';
}

// What a byte is in a sequence; a marker's bytes together say what its data are.
// IQ-TREE (through NCL) takes the basic states of a data type in either case but the
// ambiguity codes only in upper case ("State specified (r) ... not found"): for nucleotides
// every lower-case code but a, c, g, t and u, for amino acids b, j and z. Those two sets
// are marked, to be written in upper case; plain residues keep their case.
enum : std::uint8_t {
    kNucleotide = 1,
    kAminoAcid = 2,
    kThymine = 4,
    kUracil = 8,
    kBreaks = 16,
    kLowerNucleotideCode = 32,
    kLowerAminoAcidCode = 64,
};

// What a marker's letters say about its data: nucleotides when every letter is a
// nucleotide code (IUPAC ambiguity codes included), amino acids as soon as one is not;
// a marker without letters (only missing data) fits either. Of nucleotides, whether T and
// U occur tells DNA from RNA.
struct ResidueScan {
    std::uint8_t kinds = 0;  // of all its bytes, together
    char witness = 0;        // the first letter that is no nucleotide code

    bool amino_acids() const { return (kinds & kAminoAcid) != 0; }
    bool nucleotides() const { return !amino_acids() && (kinds & kNucleotide) != 0; }
};

[[noreturn]] void refuse_sequence(const Series& column, std::size_t row, char bad, const PathLike& path) {
    std::string shown = "white space or a line break";
    if (static_cast<unsigned char>(bad) > 0x20) {
        shown = "'";
        shown += bad;
        shown += "'";
    }
    throw_format_error(path, "the sequence of sample '" + gene_text::entry_name(column, row) + "' in gene '" +
                                 column.name() + "' holds " + shown +
                                 ", which NEXUS cannot hold in a sequence");
}

// The kind of every byte value.
const std::array<std::uint8_t, 256>& kind_table() {
    static const auto table = [] {
        std::array<std::uint8_t, 256> kinds{};
        auto set = [&](char upper, std::uint8_t kind) {
            kinds[static_cast<unsigned char>(upper)] = kind;
            kinds[static_cast<unsigned char>(upper - 'A' + 'a')] = kind;
        };
        for (char c : std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZ"))
            set(c, kAminoAcid);
        for (char c : std::string_view("ACGRYSWKMBDHVN"))
            set(c, kNucleotide);
        set('T', kNucleotide | kThymine);
        set('U', kNucleotide | kUracil);
        for (char c : std::string_view("ryswkmbdhvn"))
            kinds[static_cast<unsigned char>(c)] |= kLowerNucleotideCode;
        for (char c : std::string_view("bjz"))
            kinds[static_cast<unsigned char>(c)] |= kLowerAminoAcidCode;
        for (int c = 0; c < 256; ++c)
            if (breaks_sequence(static_cast<unsigned char>(c))) kinds[c] = kBreaks;
        return kinds;
    }();
    return table;
}

// The kinds of the bytes of `text`, together. Most nucleotide data are made of A, C, G, T, N,
// "-" and "?": 16 such bytes at a time are classed by comparisons. A block with any other
// byte sends the rest of the text to the table, one byte at a time, as it is without vectors.
std::uint8_t kinds_in(std::string_view text) {
    const auto& kinds = kind_table();
    std::uint8_t seen = 0;
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i a = _mm_set1_epi8('A'), c = _mm_set1_epi8('C'), g = _mm_set1_epi8('G'),
                  n = _mm_set1_epi8('N'), t = _mm_set1_epi8('T'), gap = _mm_set1_epi8('-'),
                  missing = _mm_set1_epi8('?');
    __m128i nucleotides = _mm_setzero_si128();
    __m128i thymine = _mm_setzero_si128();
    for (; i + 16 <= text.size(); i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
        const __m128i is_t = _mm_cmpeq_epi8(block, t);
        const __m128i is_nucleotide = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(block, a), _mm_cmpeq_epi8(block, c)),
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, g), _mm_cmpeq_epi8(block, n)), is_t));
        const __m128i known = _mm_or_si128(
            is_nucleotide, _mm_or_si128(_mm_cmpeq_epi8(block, gap), _mm_cmpeq_epi8(block, missing)));
        if (_mm_movemask_epi8(known) != 0xFFFF) break;
        nucleotides = _mm_or_si128(nucleotides, is_nucleotide);
        thymine = _mm_or_si128(thymine, is_t);
    }
    if (_mm_movemask_epi8(nucleotides)) seen |= kNucleotide;
    if (_mm_movemask_epi8(thymine)) seen |= kThymine;
#endif
    for (; i < text.size(); ++i)
        seen |= kinds[static_cast<unsigned char>(text[i])];
    return seen;
}

// One pass over a gene's sequences, which are written as bare words: fails naming the
// sample when one cannot be, and otherwise tells what the letters are.
ResidueScan scan_sequences(const Series& column, const PathLike& path) {
    auto kind_of = [&kinds = kind_table()](char c) { return kinds[static_cast<unsigned char>(c)]; };
    ResidueScan scan;
    for (std::size_t row = 0; row < column.size(); ++row) {
        std::string_view text = column.text(row);
        // The rare findings are looked up again in their row.
        const std::uint8_t in_row = kinds_in(text);
        if (in_row & kBreaks)
            refuse_sequence(
                column, row,
                *std::find_if(text.begin(), text.end(), [&](char c) { return kind_of(c) == kBreaks; }), path);
        if ((in_row & kAminoAcid) && !scan.witness)
            scan.witness = *std::find_if(text.begin(), text.end(),
                                         [&](char c) { return (kind_of(c) & kAminoAcid) != 0; });
        scan.kinds |= in_row;
    }
    return scan;
}

// The DATATYPE of the file. MrBayes, Biopython and DendroPy refuse amino acids in a file
// declared DNA, and one DATA block holds one data type. IQ-TREE and Biopython refuse U in
// a file declared DNA: nucleotides with U and no T anywhere are RNA. A file that holds
// both stays DNA, which MrBayes reads.
std::string datatype_of(const std::vector<std::pair<std::string, ResidueScan>>& markers,
                        const PathLike& path) {
    const std::pair<std::string, ResidueScan>* nucleotides = nullptr;
    const std::pair<std::string, ResidueScan>* amino_acids = nullptr;
    std::uint8_t kinds = 0;
    for (const auto& marker : markers) {
        if (marker.second.nucleotides() && !nucleotides) nucleotides = &marker;
        if (marker.second.amino_acids() && !amino_acids) amino_acids = &marker;
        kinds |= marker.second.kinds;
    }
    if (nucleotides && amino_acids)
        throw_format_error(path, "marker " + quote(nucleotides->first) + " holds nucleotides and marker " +
                                     quote(amino_acids->first) + " amino acids (it has " +
                                     quote(std::string(1, amino_acids->second.witness)) +
                                     "); a NEXUS file holds one data type, so write them to separate files");
    if (amino_acids) return "Protein";
    return (kinds & kUracil) && !(kinds & kThymine) ? "RNA" : "DNA";
}

// The sequence with the bytes of kind `codes` in upper case.
std::string upper_codes(std::string_view text, std::uint8_t codes) {
    const auto& kinds = kind_table();
    std::string out(text);
    for (char& c : out)
        if (kinds[static_cast<unsigned char>(c)] & codes) c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// The one character a FORMAT keyword declares out of `set`: `preferred` when present, else
// the highest. Readers take a second MISSING or GAP for an error or let it replace the
// first; the other characters stay in the data, where N, say, is an ordinary ambiguity code.
const std::string* declared(const CharacterSet& set, const std::string& preferred) {
    if (set.empty()) return nullptr;
    auto it = set.find(preferred);
    return it != set.end() ? &*it : &*set.begin();
}

// Adds each character of `text`, upper-cased, to `set`.
void add_characters(CharacterSet& set, std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = char_length(text, i);
        std::string character(text.substr(i, length));
        if (length == 1 && character[0] >= 'a' && character[0] <= 'z')
            character[0] = static_cast<char>(character[0] - 'a' + 'A');
        set.insert(std::move(character));
        i += length;
    }
}

// The common length of the gene's sequences (absent ones count as empty); 0 without any.
std::size_t uniform_length(const Series& column, const PathLike& path) {
    if (column.empty()) return 0;
    return gene_text::require_uniform(ColumnRows(column), path);
}

constexpr const char* kSanitizeAdvice = "switch on \"Sanitize names\" or rename the sample";

// A missing or gap character as the value of its FORMAT keyword: quoted when it would
// otherwise end the word or the command.
std::string symbol_word(const std::string& symbol) {
    for (char c : symbol)
        if (breaks_sequence(static_cast<unsigned char>(c)) || c == '=') return nexus_word(symbol);
    return symbol;
}

// The sample names of one gene as NEXUS words. An empty name cannot be written: a reader
// would take the sequence for the name. Nor can a line break, which readers do not keep
// inside a name. Readers take "_" in an unquoted word for a space, so 'Bufo bufo' and
// Bufo_bufo would become one sample.
std::vector<std::string> sample_words(const Series& column, const PathLike& path) {
    std::vector<std::string> words;
    words.reserve(column.size());
    std::unordered_map<std::string, std::size_t> row_read_as;
    for (std::size_t row = 0; row < column.size(); ++row) {
        std::string name = gene_text::entry_name(column, row);
        if (name.empty())
            throw_format_error(path, "gene '" + column.name() + "' has a sample with an empty name (row " +
                                         std::to_string(row + 1) + "), which NEXUS cannot hold");
        if (name.find_first_of("\r\n") != std::string::npos)
            throw_format_error(path, "sample name " + quote(name) + " of marker " + quote(column.name()) +
                                         " holds a line break, which would end the name in the middle; " +
                                         kSanitizeAdvice);
        std::string word = nexus_word(name);
        std::string read_as = name;
        if (word.front() != '\'') std::replace(read_as.begin(), read_as.end(), '_', ' ');
        auto [it, inserted] = row_read_as.try_emplace(std::move(read_as), row);
        if (!inserted)
            throw_format_error(path, "sample names " + quote(gene_text::entry_name(column, it->second)) +
                                         " and " + quote(name) + " of marker " + quote(column.name()) +
                                         " are one name to NEXUS readers, which read \"_\" as a space; " +
                                         kSanitizeAdvice);
        words.push_back(std::move(word));
    }
    return words;
}

struct GeneBlock {
    GeneSeries gene;
    // As written, before justification; shared by the blocks of genes with one index
    // (after a join, all of them).
    std::shared_ptr<const std::vector<std::string>> names;
};

void write_sets(ByteWriter& out, const std::vector<Charset>& charsets,
                bool include_full_markers_with_codons) {
    auto write_charset = [&](Charset charset) {
        charset.name = nexus_word(charset.name);
        out.write("charset " + charset.str());
        out.write(kLineEnd);
    };
    bool any = false;
    for (const auto& charset : charsets) {
        if (charset.frame != 0 && !include_full_markers_with_codons) continue;
        write_charset(charset);
        any = true;
    }
    if (any || include_full_markers_with_codons) out.write(kLineEnd);
    for (const auto& charset : charsets) {
        if (charset.frame == 0) continue;
        // Codon names are formed from the plain gene name; each is then quoted as a whole.
        for (auto set : charset.codon_sets()) {
            set.name = nexus_word(set.name);
            out.write("charset " + set.str());
            out.write(kLineEnd);
        }
        out.write(kLineEnd);
    }
}

}  // namespace

std::string nexus_word(const std::string& name) {
    bool plain = !name.empty();
    for (char c : name)
        if (breaks_word(static_cast<unsigned char>(c))) plain = false;
    if (plain) return name;
    std::string word = "'";
    for (char c : name) {
        if (c == '\'') word.push_back('\'');
        word.push_back(c);
    }
    word.push_back('\'');
    return word;
}

void stream_to_path(GeneStream stream, const PathLike& path, Justification justification,
                    const std::string& separator, bool include_full_markers_with_codons) {
    // The header needs the totals, so the genes (whose texts are shared, not copied) are
    // gathered and checked before anything is written.
    std::vector<GeneBlock> blocks;
    std::vector<Charset> charsets;
    CharacterSet missing;
    CharacterSet gaps;
    std::vector<std::pair<std::string, ResidueScan>> residues;
    long column = 1;
    std::size_t ntax = 0;
    for (auto& gene : stream) {
        const Series& series = gene.column();
        if (series.name().empty()) throw_format_error(path, "a gene without a name cannot be written");
        auto length = static_cast<long>(uniform_length(series, path));
        charsets.push_back(Charset{series.name(), column, length, gene.reading_frame, gene.codon_names});
        column += length;
        ntax = series.size();
        residues.emplace_back(series.name(), scan_sequences(series, path));
        add_characters(missing, gene.missing);
        add_characters(gaps, gene.gap);
        std::shared_ptr<const std::vector<std::string>> names;
        if (!blocks.empty() && blocks.back().gene.column().index_ptr() == series.index_ptr())
            names = blocks.back().names;
        else
            names = std::make_shared<const std::vector<std::string>>(sample_words(series, path));
        blocks.push_back(GeneBlock{std::move(gene), std::move(names)});
    }

    const std::string datatype = datatype_of(residues, path);

    auto out = open_write(path);
    auto line = [&](std::string_view text) {
        out->write(text);
        out->write(kLineEnd);
    };
    line("#NEXUS");
    line("");
    line("BEGIN DATA;");
    line("");
    line("Dimensions Nchar=" + std::to_string(column - 1) + " Ntax=" + std::to_string(ntax) + ";");
    std::string format = "Format Datatype=" + datatype;
    if (const auto* c = declared(missing, "?")) format += " Missing=" + symbol_word(*c);
    if (const auto* c = declared(gaps, "-")) format += " Gap=" + symbol_word(*c);
    // A bare "Interleave": IQ-TREE refuses "Interleave=yes".
    line(format + " Interleave;");
    line("Matrix");
    line("");
    const std::uint8_t lower_codes = datatype == "Protein" ? kLowerAminoAcidCode : kLowerNucleotideCode;
    const std::vector<std::string>* justified_for = nullptr;
    std::vector<std::string> justified;  // each name justified and followed by the separator
    for (std::size_t k = 0; k < blocks.size(); ++k) {
        const auto& block = blocks[k];
        if (block.names.get() != justified_for) {
            std::size_t width = 0;
            for (const auto& name : *block.names)
                width = std::max(width, utf8_length(name));
            justified.clear();
            for (const auto& name : *block.names)
                justified.push_back(apply(justification, name, width) + separator);
            justified_for = block.names.get();
        }
        const Series& series = block.gene.column();
        // Only a marker with lower-case ambiguity codes is copied to change them.
        const bool upper = (residues[k].second.kinds & lower_codes) != 0;
        for (std::size_t row = 0; row < series.size(); ++row) {
            out->write(justified[row]);
            if (upper)
                out->write(upper_codes(series.text(row), lower_codes));
            else
                out->write_kept(series.text(row));  // the blocks keep the genes until close()
            out->write(kLineEnd);
        }
        line("");
    }
    line(";");
    line("END;");
    line("");
    line("");
    line("BEGIN SETS;");
    line("");
    write_sets(*out, charsets, include_full_markers_with_codons);
    line("END;");
    out->close();
}

}  // namespace loomset::nexus
