/*
 * Describes the tree program's settings for display, checks them, carries them as text and
 * translates them into command-line options. The same values take two routes: to_words flattens
 * them so that another process can rebuild them with from_words, and fasttree_options turns them
 * into the final option list. Rebuilding checks only the form of each word; the ranges and the
 * model name are checked by validate, which fasttree_options calls before it produces anything. A
 * field therefore has to be kept in step in the layout, the maps, the parser and the option
 * mapping.
 */
#include "engines/treebridge/fasttree_params.h"

#include <algorithm>

#include "library/util/error.h"

namespace loomset::engines::treebridge {

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. Its default texts repeat the initial values of the struct, for instance "20" for ncat
// and "-1" for mlnni; changing one without the other would make the displayed default differ from
// the value used. The 1L given for ncat matches the lower limit in validate.
const std::vector<ParamGroupSpec>& FastTreeParams::layout() {
    static const std::vector<ParamGroupSpec> groups = {
        {"sequence",
         "Sequence",
         {
             {"ncodes",
              "Alignment type",
              "integer",
              {{"4", "Nucleotide alignment"}, {"20", "Protein alignment"}},
              "4",
              "Selecting the correct alignment type for your\ninput improves performance. Affects available\n"
              "ML models.",
              std::nullopt},
             {"pseudo",
              "Use distance pseudocounts",
              "yes/no",
              {},
              "no",
              "Use pseudocounts to estimate distances between\nsequences with little or no overlap. "
              "Recommended\nfor highly gapped sequences (weight=1).",
              std::nullopt},
             {"quote",
              "Quote full names",
              "yes/no",
              {},
              "no",
              "Quote sequence names in the output and allow\nspaces, commas, parentheses and colons in "
              "them,\n"
              "but not single quote characters (fasta files only).",
              std::nullopt},
         }},
        {"model",
         "Model Options",
         {
             {"ml_model",
              "ML model",
              "text",
              {{"jtt", "JTT"}, {"wag", "WAG"}, {"lg", "LG"}, {"jc", "JC"}, {"gtr", "GTR"}},
              "jtt",
              "Maximum likelihood model:\n - JTT: Jones-Taylor-Thorton 1992 (a.a. only)\n - WAG: "
              "Whelan-And-Goldman 2001 (a.a. only)\n - LG: Le-Gascuel 2008 (a.a. only)\n - JC: Jukes-Cantor "
              "(nt only)\n - GTR: Generalized time-reversible (nt only)",
              std::nullopt},
             {"ncat",
              "CAT number",
              "integer",
              {},
              "20",
              "The number of rate categories of sites.\nEnter 1 for no CAT model (default 20).",
              1L},
             {"second",
              "2nd-level top hits heuristic",
              "yes/no",
              {},
              "yes",
              "Reduces memory usage and running time but\nmay lead to marginal reductions in tree quality.",
              std::nullopt},
             {"fastest",
              "Faster neighbor-joining",
              "yes/no",
              {},
              "yes",
              "Speed up the neighbor-joining phase by\nturning off local hill-climbing search.\nAlso use "
              "top-hits heuristic more aggressively.\nRecommended for over 50,000 sequences.",
              std::nullopt},
         }},
        {"topology",
         "Topology Refinement",
         {
             {"support",
              "Compute SH-like local node support",
              "yes/no",
              {},
              "yes",
              "The local support values are given as names\nfor the internal nodes, and range from 0 to 1.\n"
              "The Shimodaira Hasegawa test is used by default,\nor minimum-evolution bootstrap if ML-NNI = "
              "0.",
              std::nullopt},
             {"spr",
              "SPR rounds",
              "integer",
              {},
              "2",
              "Number of Subtree-Prune-Regraft rounds\n(default 2).",
              std::nullopt},
             {"mlnni",
              "ML-NNI limit",
              "integer",
              {},
              "-1",
              "Limit the number of rounds of maximum-likelihood\nnearest-neighbor interchanges. If set to "
              "-1,\n"
              "do 2*log(N) rounds, where N is the number of\nunique sequences (default). If set to 0, turn "
              "off\n"
              "both min-evo NNIs and SPRs.",
              std::nullopt},
             {"exhaustive",
              "Exhaustive NNIs",
              "yes/no",
              {},
              "no",
              "Turn off heuristics to avoid constant subtrees\n(affects both ML and ME NNIs). Additionally,\n"
              "always optimize all 5 branches at each NNI\nin 2 rounds.",
              std::nullopt},
         }},
    };
    return groups;
}

// Any value other than 4 gets the protein list, so the check for 4 or 20 is left to validate.
// Neither list is empty and the first entry matters: fasttree_options takes it as the replacement
// when the chosen model does not fit the alignment type.
std::vector<ParamChoice> FastTreeParams::models_for(int ncodes) {
    if (ncodes == 4) return {{"jc", "JC"}, {"gtr", "GTR"}};
    return {{"jtt", "JTT"}, {"wag", "WAG"}, {"lg", "LG"}};
}

// The first failing check throws. A known model of the other alignment type passes, since
// fasttree_options replaces it; the default pair of ncodes 4 and jtt depends on this. mlnni has no
// check because a negative value simply leaves its option out.
void FastTreeParams::validate() const {
    if (sequence.ncodes != 4 && sequence.ncodes != 20)
        throw ValueError("Alignment type must be 4 or 20, not " + std::to_string(sequence.ncodes));
    const auto& m = model.ml_model;
    if (m != "jtt" && m != "wag" && m != "lg" && m != "jc" && m != "gtr")
        throw ValueError("Unknown ML model: '" + m + "'");
    if (model.ncat < 1) throw ValueError("CAT number must be at least 1, not " + std::to_string(model.ncat));
    if (topology.spr < 0)
        throw ValueError("SPR rounds must not be negative, not " + std::to_string(topology.spr));
}

namespace {
std::string yes_no(bool b) {
    return b ? "yes" : "no";
}
// Only the exact lower-case words are taken: "Yes", "1" and an empty text all throw, with the key
// named in the message.
bool parse_yes_no(const std::string& key, const std::string& v) {
    if (v == "yes") return true;
    if (v == "no") return false;
    throw ValueError("Not yes or no for " + key + ": '" + v + "'");
}
// The whole text must be used up: for "20x" stoi stops after 2 of 3 characters, so the value is
// refused. Empty text and numbers too large for int make stoi throw; the handler swallows that,
// and control reaches the same ValueError at the end. Leading blanks and a sign are accepted, as
// stoi allows them.
int parse_int(const std::string& key, const std::string& v) {
    try {
        std::size_t used = 0;
        int n = std::stoi(v, &used);
        if (used == v.size()) return n;
    } catch (const std::exception&) {
    }
    throw ValueError("Not an integer for " + key + ": '" + v + "'");
}
}  // namespace

// The keys here must match those that from_words compares against, or a value written by to_words
// would be refused as unknown on the way back.
std::map<std::string, std::map<std::string, std::string>> FastTreeParams::maps() const {
    return {
        {"sequence",
         {{"ncodes", std::to_string(sequence.ncodes)},
          {"pseudo", yes_no(sequence.pseudo)},
          {"quote", yes_no(sequence.quote)}}},
        {"model",
         {{"ml_model", model.ml_model},
          {"ncat", std::to_string(model.ncat)},
          {"second", yes_no(model.second)},
          {"fastest", yes_no(model.fastest)}}},
        {"topology",
         {{"support", yes_no(topology.support)},
          {"spr", std::to_string(topology.spr)},
          {"mlnni", std::to_string(topology.mlnni)},
          {"exhaustive", yes_no(topology.exhaustive)}}},
    };
}

// The words come out in the sorted order of the maps, not in layout order, so the first is
// "model.fastest=..." and the topology group is last. from_words finds fields by key and does not
// depend on this order.
std::vector<std::string> FastTreeParams::to_words() const {
    std::vector<std::string> words;
    for (const auto& [group, fields] : maps())
        for (const auto& [key, value] : fields)
            words.push_back(group + "." + key + "=" + value);
    return words;
}

// Starts from the defaults, so a field without a word keeps its default, and when a key is
// repeated the last word wins. An unknown key throws. Numbers and yes/no values are parsed here,
// but "sequence.ncodes=5" is accepted and fails only when validate runs.
FastTreeParams FastTreeParams::from_words(const std::vector<std::string>& words) {
    FastTreeParams p;
    for (const auto& w : words) {
        auto eq = w.find('=');
        // This test must come before the split: with no '=' found, eq + 1 would wrap to 0 and the
        // whole word would pass as the value. Splitting at the first '=' leaves later ones in the
        // value.
        if (eq == std::string::npos) throw ValueError("Not a parameter: '" + w + "'");
        std::string key = w.substr(0, eq), v = w.substr(eq + 1);
        if (key == "sequence.ncodes")
            p.sequence.ncodes = parse_int(key, v);
        else if (key == "sequence.pseudo")
            p.sequence.pseudo = parse_yes_no(key, v);
        else if (key == "sequence.quote")
            p.sequence.quote = parse_yes_no(key, v);
        else if (key == "model.ml_model")
            p.model.ml_model = v;
        else if (key == "model.ncat")
            p.model.ncat = parse_int(key, v);
        else if (key == "model.second")
            p.model.second = parse_yes_no(key, v);
        else if (key == "model.fastest")
            p.model.fastest = parse_yes_no(key, v);
        else if (key == "topology.support")
            p.topology.support = parse_yes_no(key, v);
        else if (key == "topology.spr")
            p.topology.spr = parse_int(key, v);
        else if (key == "topology.mlnni")
            p.topology.mlnni = parse_int(key, v);
        else if (key == "topology.exhaustive")
            p.topology.exhaustive = parse_yes_no(key, v);
        else
            throw ValueError("Unknown parameter: '" + key + "'");
    }
    return p;
}

// Parameter          value             fasttree option(s)
// -----------------  ----------------  ------------------------------------------------------
// sequence.ncodes    4                 -nt
//                    20                (none: fasttree reads protein by default)
// sequence.pseudo    yes               -pseudo            (weight 1)
// sequence.quote     yes               -quote
// model.ml_model     jc  (nucleotide)  (none: Jukes-Cantor is the nucleotide default)
//                    gtr (nucleotide)  -gtr
//                    jtt (protein)     (none: JTT is the protein default)
//                    wag (protein)     -wag
//                    lg  (protein)     -lg
//                    a model of the other alignment type: the first model offered for this
//                    type (jc for nucleotides, jtt for proteins), as the options view would
//                    correct it, with a note in the log. So the untouched defaults (jtt with
//                    ncodes 4) compute a Jukes-Cantor tree.
// model.ncat         1                 -nocat
//                    n > 1             -cat n
// model.fastest      yes               -fastest           (given before -2nd/-no2nd, which win)
// model.second       yes / no          -2nd / -no2nd
// topology.support   no                -nosupport
// topology.spr       n                 -spr n
// topology.mlnni     -1 (or below)     (none: 2*log(N) rounds)
//                    n >= 0            -mlnni n
// topology.exhaustive yes              -slownni -mlacc 2
FastTreeOptions fasttree_options(const FastTreeParams& p) {
    // The code below relies on these checks: ncodes is 4 or 20, ncat is at least 1 and spr is not
    // negative. The default parameters give -nt -cat 20 -fastest -2nd -spr 2.
    p.validate();
    FastTreeOptions out;
    auto& w = out.words;
    const bool nucleotide = p.sequence.ncodes == 4;
    if (nucleotide) w.emplace_back("-nt");
    if (p.sequence.pseudo) w.emplace_back("-pseudo");
    if (p.sequence.quote) w.emplace_back("-quote");

    auto offered = FastTreeParams::models_for(p.sequence.ncodes);
    bool fits = std::any_of(offered.begin(), offered.end(),
                            [&](const ParamChoice& c) { return c.key == p.model.ml_model; });
    // From here on the model used is out.model, not the one asked for. With gtr and ncodes 20 it
    // becomes jtt, so no -gtr is added and the note names JTT. With jtt and ncodes 4 it becomes
    // jc, which needs no option either.
    out.model = fits ? p.model.ml_model : offered.front().key;
    if (!fits)
        out.note = "ML model " + p.model.ml_model + " does not fit a " +
                   (nucleotide ? std::string("nucleotide") : std::string("protein")) + " alignment: using " +
                   offered.front().text + ".";
    if (out.model == "gtr") w.emplace_back("-gtr");
    if (out.model == "wag") w.emplace_back("-wag");
    if (out.model == "lg") w.emplace_back("-lg");

    if (p.model.ncat == 1) {
        w.emplace_back("-nocat");
    } else {
        // ncat is 2 or more here. The option and its number are separate words because each word
        // is passed as one argument; -spr, -mlnni and -mlacc follow the same pattern.
        w.emplace_back("-cat");
        w.push_back(std::to_string(p.model.ncat));
    }
    if (p.model.fastest) w.emplace_back("-fastest");
    w.emplace_back(p.model.second ? "-2nd" : "-no2nd");

    if (!p.topology.support) w.emplace_back("-nosupport");
    w.emplace_back("-spr");
    w.push_back(std::to_string(p.topology.spr));
    // 0 has to be passed on, since it is a setting of its own that switches rounds off; only
    // negative values leave the program to choose the number of rounds.
    if (p.topology.mlnni >= 0) {
        w.emplace_back("-mlnni");
        w.push_back(std::to_string(p.topology.mlnni));
    }
    if (p.topology.exhaustive) {
        w.emplace_back("-slownni");
        w.emplace_back("-mlacc");
        w.emplace_back("2");
    }
    return out;
}

}  // namespace loomset::engines::treebridge
