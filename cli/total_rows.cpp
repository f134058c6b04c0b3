#include "cli/total_rows.h"

#include "cli/terminal_text.h"

namespace quorvane::cli {
namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool letterOrDigit(char c) {
    c = lower(c);
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || static_cast<unsigned char>(c) >= 0x80;
}

// `text` begins with `label` (in any case), and no letter or digit follows it.
bool beginsWith(std::string_view text, std::string_view label) {
    if (text.size() < label.size()) return false;
    for (std::size_t i = 0; i < label.size(); ++i) {
        if (lower(text[i]) != label[i]) return false;
    }
    return text.size() == label.size() || !letterOrDigit(text[label.size()]);
}

}  // namespace

bool isTotalLabel(std::string_view cell) {
    const std::size_t first = cell.find_first_not_of(' ');
    if (first == std::string_view::npos) return false;
    cell.remove_prefix(first);
    for (std::string_view label : {"total", "grand total", "subtotal", "summe", "saldo", "balance",
                                   "opening balance", "closing balance"}) {
        if (beginsWith(cell, label)) return true;
    }
    return false;
}

std::string totalRowsNote(const std::vector<TotalRow>& rows) {
    constexpr std::size_t kNamed = 10;
    std::string listed;
    for (std::size_t i = 0; i < rows.size() && i < kNamed; ++i) {
        if (i > 0) listed += (i + 1 == rows.size() ? " and " : ", ");
        listed += std::to_string(rows[i].row) + " (" + quotedText(rows[i].label) + ")";
    }
    if (rows.size() > kNamed) listed += ", ... (" + std::to_string(rows.size()) + " rows)";
    const bool one = rows.size() == 1;
    return std::string("left out row") + (one ? " " : "s ") + listed +
           (one ? ", a total or balance; --keep-total-rows keeps it" : ", totals or balances; --keep-total-rows keeps them");
}

}  // namespace quorvane::cli
