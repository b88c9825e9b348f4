#pragma once
// The jobs loomset-worker runs for a parent process.

#include "app/loomset-worker/job_runner.h"

namespace loomset::worker {

// work_mafft INPUT OUTPUT STRATEGY [ADJUSTDIRECTION]
//     aligns INPUT, engine messages and the driver's lines on standard output; copies the
//     alignment to OUTPUT; result {"strategy": name, "output": OUTPUT}.
// work_fasttree SOURCE OUTPUT [group.key=value...] [-- ENGINE WORDS...]
//     writes the tree of SOURCE to OUTPUT, engine messages on standard output;
//     result {"tree": OUTPUT}.
// mafft_run FILE TARGET STRATEGY ADJUSTDIRECTION       (MultipleSequenceAlignment::launch)
// fasttree_run FILE TREEFILE [group.key=value...] [-- ENGINE WORDS...]
//                                                      (PhylogenyApproximation::launch)
//     run the driver in TARGET / to TREEFILE, engine messages on standard error.
const JobTable& driver_jobs();

}  // namespace loomset::worker
