#pragma once
// The MAFFT driver's parameters and the working variables of MAFFT's driver script.

#include <optional>
#include <string>
#include <vector>

#include "engines/alnbridge/param_layout.h"

namespace loomset::engines::alnbridge {

// Values of the parameter tree: one group `general` ("General").
struct MafftParams {
    struct General {
        std::string strategy = "auto";  // "auto", "fftns1" or "ginsi"
        int adjustdirection = 0;        // 0 off, 1 fast, 2 accurate
    } general;

    // The declared tree (keys, labels, choices, defaults, help texts).
    static const std::vector<ParamGroupSpec>& layout();
    // Throws ValueError for a strategy or direction setting the driver does not know.
    void validate() const;
};

// The script's variables that the driver reads, with the script's starting values. Option
// strings keep their blanks; they become engine options through EngineOptions::apply.
struct MafftVars {
    int auto_ = 0;  // `auto` in the script
    int fft = 1;
    int cycle = 2;
    int iterate = 0;
    std::string distance = "ktuples";
    double weighti = 2.7;
    std::string gop = "1.53";
    std::string gopdist = "1.53";
    std::string aof = "0.000";
    int gexp = 0;
    std::string pggop = "-2.00";
    std::string pgexp = "-0.10";
    std::string pgaof = "0.10";
    std::string sbstmodel = " -b 62 ";
    std::string kappa = " ";
    std::string fmodel = " ";
    std::string nmodel = " ";
    std::string seqtype = "  ";
    std::string parallelizationstrategy = "BAATARI2";
    int numthreads = 0;
    int randomseed = 0;
    std::string unalignlevel = "0.0";
    std::string spfactor = "100.0";
    std::string fixthreshold = "0.0";
    std::string minimumweight = "0.00001";
    int tuplesize = 6;
    int npickup = 0;
    int maxanchorseparation = 1000;
    std::string termgapopt = " -O ";
    std::string treealg = " -X 0.1 ";
    std::optional<std::string> usenaivepairscore;  // no value
    int fragment = 0;
    int adjustdirection = 0;
    // 1 as under the script's --preservecase: MAFFT aligns a lower-case copy ("orig" keeps the
    // input) and restores every residue as given, so aligned markers keep their input's case
    // and symbols MAFFT does not know ("?") survive instead of becoming gaps.
    int anysymbol = 1;
    int treeout = 0;
    int nodeout = 0;
    int distout = 0;
    // Option strings that start blank and so contribute no engine option.
    std::string memopt = " ", weightopt = " ", distoutopt = " ", scorecalcopt = " ", scoreoutarg = " ",
                addarg = " ", add2ndhalfarg = " ", legacygapopt = " ", oneiterationopt = " ", mergearg = " ",
                outnum = " ", bunkatsuopt = " ", focusarg = " ";
    std::string algopt = "  ", algoptit = "  ", treeinopt = "  ";
    std::string anchoropt;
    // `progressfile` (where the programs' standard error goes) is the job's log.

    MafftVars() = default;
    explicit MafftVars(const MafftParams& params) { update_from_params(params); }
    // Copies `adjustdirection`, then sets the strategy's variables.
    void update_from_params(const MafftParams& params);
};

}  // namespace loomset::engines::alnbridge
