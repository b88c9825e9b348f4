/*
 * Declares the MAFFT parameters, checks their values and translates them into the driver script's
 * variables. A strategy name appears in layout(), validate() and update_from_params(), so adding
 * one means changing all three.
 */
#include "engines/alnbridge/mafft_params.h"

#include "library/util/error.h"

namespace loomset::engines::alnbridge {

const std::vector<ParamGroupSpec>& MafftParams::layout() {
    static const std::vector<ParamGroupSpec> groups = {
        {"general",
         "General",
         {
             {"strategy",
              "Strategy",
              "text",
              {{"auto", "Auto"}, {"fftns1", "FFT-NS-1"}, {"ginsi", "G-INS-i"}},
              "auto",
              "Strategy",
              std::nullopt},
             {"adjustdirection", "adjustdirection", "integer", {}, "0", "adjustdirection", std::nullopt},
         }},
    };
    return groups;
}

void MafftParams::validate() const {
    const auto& s = general.strategy;
    if (s != "auto" && s != "fftns1" && s != "ginsi") throw ValueError("Unknown MAFFT strategy: '" + s + "'");
    if (general.adjustdirection < 0 || general.adjustdirection > 2)
        throw ValueError("adjustdirection must be 0, 1 or 2, not " + std::to_string(general.adjustdirection));
}

void MafftVars::update_from_params(const MafftParams& params) {
    // Checked before the first assignment, so a rejected setting leaves these variables as they
    // were.
    params.validate();
    adjustdirection = params.general.adjustdirection;
    // Start the strategy's variables afresh, so that a job whose strategy changed between two
    // runs does not keep the previous strategy's refinement (ginsi's iterate under fftns1).
    const MafftVars start;
    // Only the five variables a strategy may change are reset; others, such as gop, keep what the
    // caller gave them.
    auto_ = start.auto_;
    fft = start.fft;
    cycle = start.cycle;
    iterate = start.iterate;
    distance = start.distance;
    const auto& s = params.general.strategy;
    if (s == "auto") {
        // The rest stays at the starting values: fft 1, cycle 2, iterate 0 and distance "ktuples".
        auto_ = 1;
    } else if (s == "ginsi") {
        auto_ = 0;
        fft = 1;
        cycle = 1;
        iterate = 1000;
        distance = "global";
    } else if (s == "fftns1") {
        // iterate is not set here: the reset above already made it 0, even after a ginsi run left
        // 1000.
        auto_ = 0;
        fft = 1;
        cycle = 1;
        distance = "ktuples";
    }
}

}  // namespace loomset::engines::alnbridge
