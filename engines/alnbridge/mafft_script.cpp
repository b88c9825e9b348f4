/*
 * Turns a set of MAFFT variables into an ordered series of engine program calls, each handed to
 * the caller's runner, and returns the name of the strategy used. The stages pass data through
 * files with fixed relative names: infile holds the sequences, orig the kept input, and pre the
 * alignment. The renames between stages resolve against the process's current directory, so the
 * runner must work in that same directory. Variables are settled first, since the strategy name
 * and all later options are read from them.
 */
#include "engines/alnbridge/mafft_script.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "library/util/error.h"
#include "library/util/output.h"

namespace loomset::engines::alnbridge {

std::vector<std::string> EngineCall::words() const {
    std::vector<std::string> out;
    // The pair options come first, fenced by two "_" words. A pair that is present but empty still
    // yields both fences, so presence matters and not content.
    if (pair) {
        out.emplace_back("_");
        auto p = pair->words();
        out.insert(out.end(), p.begin(), p.end());
        out.emplace_back("_");
    }
    auto w = options.words();
    out.insert(out.end(), w.begin(), w.end());
    return out;
}

std::string EngineCall::text() const {
    std::string line = program;
    for (const auto& w : words())
        line += " " + w;
    if (!input.empty()) line += " < " + input;
    if (!output.empty()) line += " > " + output;
    return line;
}

// Expects three blank-separated fields and ignores the middle one: "12 x 340" gives count 12 and
// longest 340.
SequenceSize parse_countlen(const std::string& report) {
    std::istringstream in(report);
    std::string count, sep, longest;
    SequenceSize size;
    if (!(in >> count >> sep >> longest)) throw ValueError("Cannot read countlen's report: '" + report + "'");
    // stol throws on text without a leading number and on overflow; both become the same
    // ValueError that a short report gives.
    try {
        size.count = std::stol(count);
        size.longest = std::stol(longest);
    } catch (const std::exception&) {
        throw ValueError("Cannot read countlen's report: '" + report + "'");
    }
    return size;
}

int iteration_limit(const std::string& parallelizationstrategy) {
    return parallelizationstrategy == "BESTFIRST" || parallelizationstrategy == "BAATARI0" ? 254 : 16;
}

// Needs the settled variables. Global distance with weighti 2.7 and iterate 16 gives "G-INS-i";
// ktuples with fft 1, weighti 0, iterate 0 and cycle 1 gives "FFT-NS-1".
std::string strategy_name(const MafftVars& v) {
    std::string name = v.distance == "global" ? "G-" : v.fft == 1 ? "FFT-" : "NW-";
    if (v.weighti > 0) name += "I";
    name += "NS-";
    name += v.iterate > 0 ? std::string("i") : std::to_string(v.cycle);
    return name;
}

namespace {

// Order counts: an option that occurs in two strings keeps the value of the later one.
void apply_all(EngineOptions& options, std::initializer_list<const std::string*> strings) {
    for (const auto* s : strings)
        options.apply(*s);
}

}  // namespace

// Changes `v` as it goes, so the caller sees the settled values afterwards. An exception from the
// runner or a rename ends the run at that step, with the files left as they stand.
std::string run_script(MafftVars& v, const std::string& directory, const EngineRunner& run) {
    // 1. Thread counts of the tree and iteration stages; no added sequences.
    const int numthreadstb = v.numthreads;
    const int numthreadsit = v.numthreads;
    const int nadd = 0;

    // 2. Automatic choice from the data's size.
    if (v.auto_ == 1) {
        EngineCall countlen{"countlen", {}, std::nullopt, "infile", "", true};
        SequenceSize size = parse_countlen(run(countlen));
        // Both limits are exclusive: 199 sequences of at most 9999 go global, while 200 sequences
        // or a length of 10000 go to ktuples.
        if (size.longest < 10000 && size.count < 200) {
            v.fft = 1;
            v.cycle = 1;
            v.iterate = 1000;
            v.distance = "global";
        } else {
            // `iterate` is not touched here, so a value set beforehand still leads to refinement.
            v.fft = 1;
            v.cycle = 1;
            v.distance = "ktuples";
        }
    }

    // 3. Gap penalties and the iteration cap.
    v.gopdist = v.gop;
    // Must follow the automatic choice: its 1000 becomes 16 under BAATARI2. A value of 0 stays 0
    // and skips refinement.
    v.iterate = std::min(v.iterate, iteration_limit(v.parallelizationstrategy));

    // 4. Substitution model; no tree or distance output.
    const std::string model = v.sbstmodel + v.kappa + v.fmodel + v.nmodel;
    const std::string treeoutopt, distoutopt;
    const std::string rnaopt = " ", rnaoptit = " ";

    // 5. Distance, local weighting and FFT.
    std::string localparam;
    if (v.distance == "ktuples") {
        v.cycle = 1;
        // Zero keeps the "I" out of the strategy name; `localparam` stays empty, so no -l is
        // passed.
        v.weighti = 0.0;
    } else {
        localparam = "-l " + format_number(v.weighti);
        v.cycle = 1;
    }
    const std::string param_fft = v.fft == 1 ? " -F " : " ";
    const int cycledisttbfast = v.cycle;

    // 6. The strategy's name.
    const std::string strategy = strategy_name(v);

    // The engine programs fold the input to lower case; "orig" keeps it as given for the
    // restoration after the alignment.
    if (v.anysymbol == 1) {
        // Moved away first because replaceu reads orig and writes a new infile.
        std::filesystem::rename("infile", "orig");
        EngineCall replace{"replaceu", {}, std::nullopt, "", "infile", false};
        replace.options.apply(v.seqtype);
        replace.options.set("i", "orig");
        run(replace);
    }

    // 7. Direction adjustment.
    if (v.adjustdirection == 1 || v.adjustdirection == 2) {
        EngineCall make{"makedirectionlist", {}, std::nullopt, "", "_direction", false};
        make.options.set("C", v.numthreads).set("m").set("I", nadd).set("i", "infile").set("t", "0.00");
        make.options.set("r", v.adjustdirection == 1 ? 5000 : 100).set("o", "a").set("F");
        // MAFFT's script asks the accurate mode for its distance-based comparison too.
        if (v.adjustdirection == 2) make.options.set("d");
        run(make);
        EngineCall set{"setdirection", {}, std::nullopt, "", "infiled", false};
        set.options.apply(v.mergearg);
        set.options.set("d", "_direction").set("i", "infile");
        run(set);
        // setdirection reads infile while it writes, so its output gets a name of its own and
        // replaces infile only after the run.
        std::filesystem::rename("infiled", "infile");
        if (v.anysymbol == 1) {
            // The kept input turns with the sequences it restores.
            EngineCall turn{"setdirection", {}, std::nullopt, "", "origd", false};
            turn.options.apply(v.mergearg);
            turn.options.set("d", "_direction").set("i", "orig").set("r");
            run(turn);
            std::filesystem::rename("origd", "orig");
        }
    }

    // 8. Alignment.
    if (v.distance == "global") {
        // The engaged pair makes words() emit the fenced section. No output file is named, yet
        // later stages read the alignment from pre, so pre must exist after this run.
        EngineCall tb{"tbfast", {}, EngineOptions{}, "infile", "", false};
        EngineOptions& pair = *tb.pair;
        // Values such as "-2.00" go through set(), because apply() takes no value with a hyphen.
        pair.set("u", v.unalignlevel).set("C", v.numthreads).set("g", v.pgexp).set("f", v.pggop);
        pair.set("Q", v.spfactor).set("h", v.pgaof).set("A");
        if (v.usenaivepairscore) pair.apply(*v.usenaivepairscore);
        apply_all(pair, {&localparam, &v.seqtype, &model, &v.focusarg});
        EngineOptions& o = tb.options;
        // The penalties are stored without a sign and negated as text here: "1.53" is passed as
        // "-1.53".
        o.set("W", v.minimumweight).set("V", "-" + v.gopdist).set("s", v.unalignlevel).set("C", numthreadstb);
        o.set("f", "-" + v.gop).set("Q", v.spfactor).set("h", v.aof).set("+", std::to_string(v.iterate));
        apply_all(o, {&v.legacygapopt, &v.mergearg, &v.outnum, &v.addarg, &v.add2ndhalfarg, &rnaopt,
                      &v.weightopt, &v.treeinopt, &treeoutopt, &distoutopt, &v.seqtype, &model, &param_fft,
                      &localparam, &v.algopt, &v.treealg, &v.scoreoutarg, &v.focusarg});
        run(tb);
    } else {
        EngineCall dt{"disttbfast", {}, std::nullopt, "infile", "pre", false};
        EngineOptions& o = dt.options;
        o.set("q", v.npickup).set("E", cycledisttbfast).set("V", "-" + v.gopdist).set("s", v.unalignlevel);
        // The two thread counts travel as one value: 4 threads give "4-4".
        o.set("W", v.tuplesize).set("C", std::to_string(v.numthreads) + "-" + std::to_string(numthreadstb));
        o.set("g", v.gexp).set("f", "-" + v.gop).set("Q", v.spfactor).set("h", v.aof);
        o.set("x", v.maxanchorseparation);
        apply_all(o, {&v.legacygapopt, &v.mergearg, &v.termgapopt, &v.outnum, &v.addarg, &v.add2ndhalfarg,
                      &v.memopt, &v.weightopt, &v.treeinopt, &treeoutopt, &distoutopt, &v.seqtype, &model,
                      &param_fft, &v.algopt, &v.treealg, &v.scoreoutarg, &v.anchoropt, &v.oneiterationopt});
        run(dt);
    }

    // 9. Iterative refinement.
    if (v.iterate > 0) {
        // Starts from the alignment in pre, so it must come after either branch above. With
        // iterate 0 that first alignment stands.
        EngineCall it{"dvtditr", {}, std::nullopt, "pre", "", false};
        EngineOptions& o = it.options;
        o.set("W", v.minimumweight).set("E", v.fixthreshold).set("s", v.unalignlevel).set("C", numthreadsit);
        o.set("t", v.randomseed).set("z", 50).set("f", "-" + v.gop).set("Q", v.spfactor).set("h", v.aof);
        o.set("I", v.iterate).set("p", v.parallelizationstrategy).set("K", nadd);
        apply_all(o, {&v.bunkatsuopt, &v.legacygapopt, &v.mergearg, &v.outnum, &rnaoptit, &v.memopt,
                      &v.scorecalcopt, &param_fft, &localparam, &v.seqtype, &model, &v.weightopt,
                      &v.treeinopt, &v.algoptit, &v.treealg, &v.scoreoutarg});
        run(it);
    }

    // Every residue back as the input gave it, in the aligned columns.
    if (v.anysymbol == 1) {
        EngineCall restore{"restoreu", {}, std::nullopt, "", "restored", false};
        restore.options.apply(v.add2ndhalfarg);
        restore.options.set("a", "pre").set("i", "orig");
        run(restore);
        // restoreu reads pre as its aligned input, so the result can take that name only once the
        // program has ended.
        std::filesystem::rename("restored", "pre");
    }

    // 10. Closing report.
    print("Strategy: " + strategy);
    print("Explanation: Not available.");
    print("Performance: Not tested.");
    // `directory` is only printed; no path above is built from it.
    print("Results: " + directory);
    return strategy;
}

}  // namespace loomset::engines::alnbridge
