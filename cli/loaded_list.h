#pragma once
// The numbers list as Run loads it for the searches quorvane-cli runs beside
// the window's loop (past 40 amounts, and with a discount): the entries top
// first, each selected, read and added to PossTot; Label4 emptied; then
// VaryEdit and SumStr read. A text that is no number throws ConversionError
// at that point, what was shown before staying, as Run's own load does.
//   10, 20, 30, sum 30: stored {10, 20, 30}, total "60.00", exact sum 30

#include <string>
#include <vector>

#include "amount/exact_decimal.h"
#include "amount/real48.h"
#include "cli/terminal_window.h"

namespace quorvane::cli {

struct LoadedList {
    std::vector<Real48> stored;       // each entry's 48-bit value, in list order
    std::vector<ExactDecimal> exact;  // and its exact decimal value
    std::string total;                // PossTot as shown
    Real48 variance;
    Real48 target;
    ExactDecimal exactVariance;
    ExactDecimal exactTarget;
};

LoadedList loadList(TerminalWindow& window);

}  // namespace quorvane::cli
