#pragma once
// quorvane-cli --discount=PERCENT for one sum: the readings of the list's
// combinations (each amount in full or less the percentage, rounded half up
// to the cent; engine/long/discount_search.h) that match the sum by the
// exact test, any length of list up to --limit.
//
// The amounts are loaded in list order as the run loads them, then the
// variance, then the sum. Each matching reading is written as a match: its
// amounts' values as listed, each discounted one followed by " -PERCENT% "
// and its discounted value ("1337.30 -2% 1310.55"), the reading's exact
// total; in the run's order of the combinations, of one combination the
// reading without discount first. --max answers the N-th reading No.
// "Combination: " counts combinations as ever (those passed over "of" all
// 2^n - 1). --count counts readings ("Matches: "), up to 40 amounts.

#include "cli/long_run.h"

namespace quorvane::cli {

// Throws AmountError (a text that is no number, an overflow).
LongResult runDiscount(const LongRun& run);

}  // namespace quorvane::cli
