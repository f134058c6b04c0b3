#pragma once
// The totals and balances of a ledger or a statement export: a row whose
// label reads "Total", "Saldo", ... holds the sum of other rows, not an
// amount of its own, and is left out unless --keep-total-rows is given.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvane::cli {

// A cell that labels its row a total or a balance: its first word (or, for
// "Grand Total", "Opening balance" and "Closing balance", its first two) is
// one of "Total", "Subtotal", "Summe", "Saldo", "Balance", in any case, with
// spaces around it ignored and anything but a letter or a digit after it.
//   "TOTAL" -> true   "Total:" -> true   "Grand Total" -> true   "Total AR" -> true
//   "  saldo " -> true   "Opening balance" -> true   "Totals" -> false
//   "Subtotal" -> true   "Grand" -> false   "Sub total" -> false   "" -> false
bool isTotalLabel(std::string_view cell);

// A row left out as a total: its number and its label as given.
struct TotalRow {
    long row = 0;
    std::string label;
};

// The note on the rows left out (the first ten named, then "..."):
//   {{5, "TOTAL"}} -> "left out row 5 (\"TOTAL\"), a total or balance; --keep-total-rows keeps it"
//   {{5, "Summe"}, {9, "Saldo"}}
//       -> "left out rows 5 (\"Summe\") and 9 (\"Saldo\"), totals or balances; --keep-total-rows keeps them"
std::string totalRowsNote(const std::vector<TotalRow>& rows);

}  // namespace quorvane::cli
