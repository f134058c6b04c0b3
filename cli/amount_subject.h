#pragma once
// What a message about an amount error says of the amount: where it stands
// and what it says.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "amount/errors.h"
#include "cli/terminal_text.h"
#include "core/window.h"

namespace quorvane::cli {

// An amount in the list and where the user finds it.
struct SourceAmount {
    long row = 0;
    std::string where;  // how a message names its place: "row 4", "line 3", "amount 2"
    std::string text;   // as given, before any cleaning
};

// What the amount error of a run is about. The run reads the list's texts
// in list order (`added` are their sources, slot by slot), adding each to
// the total, then the variance, then the sum, and then searches: the first
// of these readings that fails is named, the sum and the variance by their
// option and the text given (`sumGiven`, `varianceGiven`, before cleaning).
//   list "10", "1/2"                          -> "amount 2 \"1/2\""
//   list "1e38" (as digits) twice             -> "the total of the amounts up to line 2 \"1000...\""
//   --sum=abc                                 -> "--sum \"abc\""
//   all readable, 10^38 + 10^38 in the search -> "the total of a combination, or its difference from the sum"
std::string amountErrorSubject(const WindowOperations& window, const std::vector<SourceAmount>& added,
                               const std::optional<std::string>& sumGiven,
                               const std::optional<std::string>& varianceGiven);

// The first amount of the list that cannot be read as a number, named
// where the user finds it, with its error; none when all can. (With several
// sums the amounts are read before any search, so the message names the
// amount, not the search that met it.)
//   list "13.16", "1/2" -> "amount 2 \"1/2\": '1/2' is not a valid floating point value."
std::optional<std::string> unreadableAmount(const WindowOperations& window, const std::vector<SourceAmount>& added);

// After "'30.5' is not a valid floating point value.": how to read it, when
// the text is a number with the other decimal separator.
//   separator ",", "30.5" -> "the decimal separator in force is \",\"; with --decimal=. \"30.5\" is read as a number"
//   separator ",", "abc"  -> none
std::optional<std::string> separatorHint(const AmountError& error);

}  // namespace quorvane::cli
