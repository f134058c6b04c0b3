#include "core/amount_column.h"

#include <algorithm>
#include <array>
#include <string>

#include "amount/text.h"
#include "core/amount_cleaner.h"
#include "core/text_case.h"

namespace quorvane {

namespace {

// The words that head a column of amounts, lower case, in UTF-8.
constexpr std::array<std::string_view, 44> kAmountWords = {
    // English
    "amount", "amounts", "amt", "value", "total", "sum", "debit", "credit", "debits", "credits",
    // German
    "betrag", "summe", "soll", "haben", "wert", "umsatz",
    // French
    "montant", "somme", "valeur", "d\xC3\xA9" "bit", "cr\xC3\xA9" "dit",
    // Spanish, Portuguese, Italian
    "importe", "monto", "valor", "suma", "cargo", "abono", "d\xC3\xA9" "bito", "cr\xC3\xA9" "dito",
    "montante", "quantia", "importo", "valore",
    // Dutch, Swedish, Danish, Norwegian, Finnish, Polish
    "bedrag", "debet", "waarde", "totaal", "belopp", "summa", "v\xC3\xA4rde", "bel\xC3\xB8" "b",
    "bel\xC3\xB8" "p", "m\xC3\xA4\xC3\xA4r\xC3\xA4", "kwota",
};

// German compounds end in these ("Rechnungsbetrag", "Endsumme").
constexpr std::array<std::string_view, 2> kAmountEndings = {"betrag", "summe"};

bool isWordByte(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80; }

bool isAmountWord(const std::string& word) {
    if (std::find(kAmountWords.begin(), kAmountWords.end(), word) != kAmountWords.end()) return true;
    return std::any_of(kAmountEndings.begin(), kAmountEndings.end(),
                       [&word](std::string_view ending) { return word.ends_with(ending); });
}

// A byte that may stand in a plain number or a code ("INV-1001"): no money sign.
bool isPlainByte(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || c == ' ' || c == '\t' ||
           c == '-' || c == '+';
}

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

bool isAmountHeader(std::string_view header) {
    std::size_t at = 0;
    while (at < header.size()) {
        while (at < header.size() && !isWordByte(static_cast<unsigned char>(header[at]))) ++at;
        std::size_t end = at;
        while (end < header.size() && isWordByte(static_cast<unsigned char>(header[end]))) ++end;
        if (end > at && isAmountWord(lowerCase(header.substr(at, end - at)))) return true;
        at = end;
    }
    return false;
}

bool isMoneyCell(std::string_view cell) {
    const cli::CleanedAmount cleaned = cli::cleanAmount(cell, decimalSeparator());
    if (!cleaned.problem.empty()) return false;
    if (cleaned.text.find(decimalSeparator()) != std::string::npos) return true;  // decimals
    const std::string_view rest = trimmed(cell);
    if (rest.ends_with('-') || rest.ends_with('+')) return true;  // a sign after the number
    return !std::all_of(rest.begin(), rest.end(), isPlainByte);
}

int PreselectedColumn(const std::vector<ColumnEvidence>& columns) {
    const auto rank = [](const ColumnEvidence& column) {
        if (column.amountHeader && column.amountCells > 0) return 3;
        const bool allAmounts = column.cells > 0 && column.amountCells == column.cells;
        if (allAmounts && column.moneyCells > 0) return 2;
        return allAmounts ? 1 : 0;
    };
    int best = 0;
    for (std::size_t at = 1; at < columns.size(); ++at) {
        if (rank(columns[at]) > rank(columns[static_cast<std::size_t>(best)])) best = static_cast<int>(at);
    }
    return best;
}

}  // namespace quorvane
