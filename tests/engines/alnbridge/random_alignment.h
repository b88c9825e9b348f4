/*
 * Generates related sequences and converts them to and from FASTA text. related_sequences draws
 * one ancestor and edits a copy of it for each record, and to_fasta writes the records out for a
 * program to read. parse_fasta turns such text back into records, and reverse_complement gives the
 * opposite strand of a sequence.
 */
#pragma once
// Small made-up marker data for the driver tests: related sequences drawn from one random
// ancestor with substitutions and indels, reproducible from a seed.

#include <random>
#include <string>
#include <vector>

namespace loomset::testing {

struct Record {
    std::string name;
    std::string sequence;
};

// Both length and alphabet must be non-empty, since size() - 1 is the upper bound of a draw. One
// generator serves all draws in turn, so adding or moving a draw changes the data that follows for
// a given seed.
inline std::vector<Record> related_sequences(int count, int length, unsigned seed,
                                             const std::string& alphabet = "ACGT") {
    std::mt19937 rng(seed);
    auto pick = [&] {
        return alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(rng)];
    };
    std::string ancestor;
    for (int i = 0; i < length; ++i)
        ancestor.push_back(pick());
    std::vector<Record> out;
    for (int s = 0; s < count; ++s) {
        std::string seq = ancestor;
        // The number of edits grows with the length: 60 letters get 60 / 12 + 1 = 6, and even a
        // short sequence gets one.
        for (int k = 0; k < length / 12 + 1; ++k) {
            std::size_t at = std::uniform_int_distribution<std::size_t>(0, seq.size() - 1)(rng);
            int what = std::uniform_int_distribution<int>(0, 9)(rng);
            // Of ten equally likely values, 0 to 6 substitute, 7 and 8 delete and 9 inserts. A
            // substitution may draw the letter already there. With two letters or fewer a deletion
            // becomes an insertion, so the sequence cannot run empty.
            if (what < 7)
                seq[at] = pick();
            else if (what < 9 && seq.size() > 2)
                seq.erase(at, 1);
            else
                seq.insert(seq.begin() + static_cast<long>(at), pick());
        }
        out.push_back({"seq" + std::to_string(s), seq});
    }
    return out;
}

inline std::string to_fasta(const std::vector<Record>& records, const std::string& eol = "\n") {
    std::string text;
    for (const auto& r : records)
        text += ">" + r.name + eol + r.sequence + eol;
    return text;
}

inline std::string reverse_complement(const std::string& s) {
    std::string r(s.rbegin(), s.rend());
    // Letters other than upper-case A, C, G and T pass through unchanged.
    for (char& c : r)
        c = c == 'A' ? 'T' : c == 'T' ? 'A' : c == 'C' ? 'G' : c == 'G' ? 'C' : c;
    return r;
}

// Records of a FASTA text, sequences joined over lines.
inline std::vector<Record> parse_fasta(const std::string& text) {
    std::vector<Record> out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t eol = text.find('\n', pos);
        // The last line may lack its newline; it then runs to the end of the text.
        if (eol == std::string::npos) eol = text.size();
        std::string line = text.substr(pos, eol - pos);
        if (!line.empty() && line[0] == '>')
            out.push_back({line.substr(1), ""});
        else if (!out.empty())
            out.back().sequence += line;
        pos = eol + 1;
    }
    return out;
}

}  // namespace loomset::testing
