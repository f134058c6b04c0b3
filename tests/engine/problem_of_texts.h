#pragma once
// The engine's problem made from texts as the run reads them, and texts of
// cents, for the tests that check the engine's parts against brute force.

#include <string>
#include <vector>

#include "engine/common/problem.h"

namespace quorvane::engine {

// The entries, target and variance parsed with the point as the decimal
// separator, the entry-count range `items`; with `exact`, the exact test on
// the texts' decimal values as well.
//   {"10.10", "20.20"}, "30.30", "0", {}, true: entries 10.10 and 20.20 in 48
//   bits, and the exact test in units of 0.01 (1010, 2020, target 3030)
Problem problemOfTexts(const std::vector<std::string>& texts, const std::string& target, const std::string& variance,
                       EntryRange items, bool exact = false);

// A whole number of cents as a decimal text: -1234 -> "-12.34", 5 -> "0.05".
std::string centsText(long cents);

}  // namespace quorvane::engine
