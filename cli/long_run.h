#pragma once
// quorvane-cli past 40 amounts: the same run over the numbers list, with the
// search of engine/long/long_listing.h (the exact test alone: the 48-bit test of
// each combination cannot be searched past 40 amounts).
//
// What is the same as for 40 amounts: the amounts are loaded in list order
// (a text that is no number ends the run with the conversion error, an
// overflowing total with the overflow error), then the variance, then the
// sum; each match is written with its amounts' values as listed and its
// 48-bit running total, in the run's order; --max answers the N-th match No;
// the summary's four lines. The combination numbers are exact however long:
// "Combination: " is the combinations passed over "of" all 2^n - 1 of them,
// in plain decimal digits (302 of them for 1,000 amounts).

#include <cstddef>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/match_writer.h"
#include "cli/terminal_window.h"

namespace quorvane::cli {

// Why --binary-only is refused past 40 amounts (for one sum and for several).
inline constexpr const char* kBinaryOnlyPastFortyRefusal =
    "\"--binary-only\" takes up to 40 amounts: past 40 only the exact test can be searched";

// Whether a list of `amounts` entries takes this run: past 40.
bool takesLongSearch(int amounts);

struct LongRun {
    const CliOptions& options;
    TerminalWindow& window;  // the numbers list, SumStr, VaryEdit and the captions
    MatchWriter& writer;
    std::ostream& out;
    RunKind kind = RunKind::Search;
    // The entry in slot `slot` with the value listed for it.
    std::function<MatchEntry(std::size_t slot, std::string value)> entryAt;
    // True when a signal asks the run to end.
    std::function<bool()> stop;
    // Whether a signal ends the process at once (cli/interrupt.h,
    // ImmediateExitScope) while the run works with nothing waiting to be
    // written: counting, finding the nearest, and the listing's work up to
    // its first match (building the rows of reachable totals, or refusing
    // them, takes seconds over thousands of amounts, between no two of its
    // steps a check could stand). The caller has flushed what it wrote.
    // False in-process.
    bool exitAtOnceOnSignal = false;
};

struct LongResult {
    bool found = false;                // a match was listed (counted)
    bool interrupted = false;          // `stop` ended it; no summary was written
    std::vector<std::string> notices;  // the run did not search: "Please Enter a Sum value"
    // The totals (or the count) could not be held: why, naming the span and
    // the limit; nothing was written.
    std::optional<std::string> refusal;
};

// Throws AmountError (a text that is no number, an overflow).
LongResult runLong(const LongRun& run);

}  // namespace quorvane::cli
