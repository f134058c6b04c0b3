#include "cli/amount_hints.h"

#include <filesystem>
#include <system_error>

#include "amount/errors.h"
#include "amount/text.h"
#include "cli/terminal_text.h"
#include "core/amount_cleaner.h"
#include "core/number_list.h"

namespace quorvane::cli {
namespace {

std::string inQuotes(const std::string& text) { return quotedText(text); }

bool allDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

bool readsAsNumber(const std::string& text) {
    if (text.empty() || !IsNumberText(text)) return false;
    try {
        (void)parseWide(text);
    } catch (const AmountError&) {
        return false;
    }
    return true;
}


// A cell holding ";" or a tab whose last part, after the last of them, is a
// whole number ("2024-01-02;-187", not "Rent; flat 3"): the first part of an
// amount whose record was split at its decimal comma.
bool endsInSplitNumber(std::string_view text) {
    const std::size_t separator = text.find_last_of(";\t");
    if (separator == std::string_view::npos) return false;
    std::string_view last = text.substr(separator + 1);
    if (last.starts_with('-')) last.remove_prefix(1);
    return !last.empty() && last.find_first_not_of("0123456789.'") == std::string_view::npos &&
           last.back() >= '0' && last.back() <= '9';
}

}  // namespace

std::string readingHint(const std::string& text, const CliOptions& options) {
    const std::string& inForce = decimalSeparator();
    const std::string other = inForce == "," ? "." : ",";
    // "-187,40" is a decimal comma; "1,000" more likely a thousands separator (--clean below).
    const std::size_t at = text.find(other);
    const bool thousands = at != std::string::npos && text.size() - at - 1 == 3 &&
                           allDigits(std::string_view(text).substr(at + 1));
    if (at != std::string::npos && !thousands && text.find(other, at + 1) == std::string::npos) {
        std::string withOther = text;
        withOther.replace(at, other.size(), inForce);
        if (readsAsNumber(withOther)) {
            return " (the decimal separator in force is \"" + inForce + "\"; with --decimal=" + other + " " +
                   inQuotes(text) + " is read as a number)";
        }
    }
    if (!options.clean) {
        if (CleanedAmount c = cleanAmount(text, inForce); c.problem.empty()) {
            return " (with --clean " + inQuotes(text) + " is read as " + c.text + ")";
        }
    }
    if (CleanedAmount c = cleanAmount(text, other); c.problem.empty()) {
        return std::string(" (with ") + (options.clean ? "" : "--clean ") + "--decimal=" + other + " " +
               inQuotes(text) + " is read as " + c.text + ")";
    }
    return "";
}

std::string limitHint(int limit) {
    if (limit >= kLongestLimit) return " (the limit in force is " + std::to_string(limit) + " amounts, the most --limit takes)";
    return " (the limit in force is " + std::to_string(limit) + " amounts; --limit=N takes up to " +
           std::to_string(kLongestLimit) + ")";
}

std::string fileArgumentHint(const std::string& text) {
    std::error_code error;
    if (text.empty() || !std::filesystem::is_regular_file(text, error)) return "";
    return " (a file of that name exists: --input=" + shortened(text, kShownTextLength) + " reads it)";
}

std::optional<std::string> splitNumberMessage(const CsvCell& cell, char delimiter) {
    if (delimiter != ',') return std::nullopt;
    std::string number;
    std::string separatorText;
    if (cell.text.size() == 2 && allDigits(cell.text) && endsInSplitNumber(cell.before)) {
        number = cell.before + "," + cell.text;
        separatorText = cell.before;
    } else if (cell.after.size() == 2 && allDigits(cell.after) && endsInSplitNumber(cell.text)) {
        number = cell.text + "," + cell.after;
        separatorText = cell.text;
    } else {
        return std::nullopt;
    }
    const char other = separatorText.find(';') != std::string::npos ? ';' : '\t';
    const std::string option = other == ';' ? "--delimiter=\";\"" : "--delimiter=tab";
    const bool cents = separatorText == cell.before;
    return "row " + std::to_string(cell.row) + " " + inQuotes(cell.text) + " looks like " +
           (cents ? "the cents of " : "a part of ") + inQuotes(number) +
           " split at its decimal comma: the fields are separated by " + (other == ';' ? "\";\"" : "tabs") + " (" +
           option + ") and \",\" is the decimal separator (--decimal=,)";
}

std::optional<std::string> debitCreditNote(const CliOptions& options, const std::string& sum) {
    if (!options.column) return std::nullopt;
    const auto two = splitColumns(*options.column);
    if (!two || sum.empty() || sum.starts_with('-') || sum.find_first_of("123456789") == std::string::npos) {
        return std::nullopt;
    }
    return "no match: --column=" + *options.column + " takes the \"" + two->first +
           "\" amounts as negative, so money paid out is a negative sum (" +
           (options.statement() ? "--sums=-" : "--sum=-") + sum + ")";
}

}  // namespace quorvane::cli
