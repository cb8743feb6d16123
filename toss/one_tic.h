// one_tic.h -- tossing one TIC of the inbound, from reading it to its distribution.
#pragma once

#include <set>
#include <string>

#include "toss/inbound_scan.h"
#include "toss/toss_run.h"

namespace tessera::toss {

// Tosses the `index`-th (1-based) of `count` listed TICs: read; skipped (left in the
// inbound) when it names no area or file, a hidden file, a file name or replace mask that
// is not a plain name, or a file that is missing while MAXWAITFILE waits for it; else
// checked, tested for a duplicate, stored, distributed, or refused. A missing file that
// binkd received under another name (see missing_file.h) is taken under its own name.
// `claimed` holds the FILE values of the run's TICs. The break flag is off meanwhile.
void TossOneTic(TossRun& run, const ListedTic& listed, int index, int count,
                const std::set<std::string>& claimed);

}  // namespace tessera::toss
