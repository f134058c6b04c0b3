#pragma once
// The candidates of each sum from the program's own search run: for one sum,
// the run over the amounts is started with that sum and the variance, every
// continue question is answered Yes until the wanted number of matches is
// listed, then No; each match's entries are read from the selection flags
// when it is listed. This is the one place that says which search finds
// the candidates.

#include <string>
#include <utility>
#include <vector>

#include "statement/candidates.h"

namespace quorvane::statement {

// What every sum's run is given.
struct SearchInput {
    std::vector<std::string> amounts;  // the texts of the numbers list, in order (at most 40)
    std::vector<std::string> sums;     // one text per sum, in the order given
    std::string variance = "0";        // for every sum
    std::pair<int, int> items{1, 40};  // the entry counts a combination may hold
};

// A source over `input` (copied). A call for sum s runs the search with
// sums[s]: the amounts are parsed first, then the variance, then the sum, and
// a text that is no number throws ConversionError, an amount or total out of
// range FloatOverflowError, as the Run button does. More than 40 amounts
// throw std::invalid_argument.
//   amounts 10, 20, 30, sums {"30"}: (0, 5) -> {{2}, {0, 1}}; (0, 1) -> {{2}}
//   amounts 10, 10, sums {"10"}:     (0, 5) -> {{1}, {0}}  (K = 2 before K = 1)
CandidateSource searchCandidates(SearchInput input);

}  // namespace quorvane::statement
