#pragma once
// A payment short of its invoices by a bank charge (--fee=MAX): a
// combination settles a sum S when its total T lies from S - v to S + MAX + v
// (v the variance, taken as 0 when negative): one-sided, where the variance
// is two-sided. That window is the match test's own window around the middle
// S + MAX / 2 with the tolerance v + MAX / 2, exactly in decimals; so the
// sum and the variance are shifted and the search runs as ever, both tests,
// the run's order, the counts. The fee of a match is T - S where positive.
//
//   sum "100", variance "0", fee "7.50" -> target "103.75", variance "3.75"
//     (totals 100.00 to 107.50 match; 107.51 and 99.99 do not)
//   sum "100", variance "0.01", fee "1" -> target "100.50", variance "0.51"
//   fee of 60 + 47.50 for sum 100 -> "7.50"; of 50 + 50 -> none

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::statement {

struct FeeWindow {
    std::string target;
    std::string variance;
};

// The shifted sum and variance, written with `separator`; none when a text
// is no number or the fee is negative (the search then meets the text as it is).
std::optional<FeeWindow> feeWindow(const std::string& sum, const std::string& variance, const std::string& fee,
                                   std::string_view separator);

// A text --fee takes: a number of 0 or more.
//   "7.50" -> true   "0" -> true   "-1" -> false   "x" -> false
bool isFee(const std::string& text);

// The exact total of `amounts` less `sum`, written with `separator` (at
// least two decimals), where it is above 0; none otherwise.
std::optional<std::string> feeOf(const std::vector<std::string>& amounts, const std::string& sum,
                                 std::string_view separator);

}  // namespace quorvane::statement
