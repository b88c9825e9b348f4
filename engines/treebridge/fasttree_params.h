#pragma once
// The FastTree driver's parameters: three groups (sequence, model, topology) and the mapping
// of their values onto the options of Debian's fasttree.

#include <map>
#include <string>
#include <vector>

#include "engines/alnbridge/param_layout.h"

namespace loomset::engines::treebridge {

struct FastTreeParams {
    struct Sequence {
        int ncodes = 4;  // 4 nucleotide, 20 protein
        bool pseudo = false;
        bool quote = false;
    } sequence;
    struct Model {
        std::string ml_model = "jtt";  // jtt, wag, lg (protein); jc, gtr (nucleotide)
        int ncat = 20;
        bool second = true;
        bool fastest = true;
    } model;
    struct Topology {
        bool support = true;
        int spr = 2;
        int mlnni = -1;
        bool exhaustive = false;
    } topology;

    // The declared tree (keys, labels, choices, ranges, defaults, help texts).
    static const std::vector<ParamGroupSpec>& layout();
    // The models offered for an alignment type, in list order: 4 gives jc and gtr, 20 gives
    // jtt, wag and lg.
    static std::vector<ParamChoice> models_for(int ncodes);

    // Throws ValueError for an alignment type, model or CAT number the engine cannot take.
    void validate() const;

    // The values as the three group maps, key to value as text ("4", "yes", "jtt").
    std::map<std::string, std::map<std::string, std::string>> maps() const;
    // One "group.key=value" word per field, and back (used to hand the tree to a child).
    std::vector<std::string> to_words() const;
    static FastTreeParams from_words(const std::vector<std::string>& words);
};

// What the engine computes for these parameters.
struct FastTreeOptions {
    std::vector<std::string> words;  // fasttree's options, before the alignment file
    std::string model;               // the model actually used ("jc", "jtt", ...)
    std::string note;                // a line for the log when the model was replaced, else ""
};
FastTreeOptions fasttree_options(const FastTreeParams& params);

}  // namespace loomset::engines::treebridge
