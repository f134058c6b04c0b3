#pragma once
// Which of several pasted (or read) columns holds the amounts, as a person
// would pick it: the column headed as an amount, else the one written as
// money, else one of plain numbers. The window's and the page's column box
// both preselect what this says; the user's choice stays free.

#include <string_view>
#include <vector>

namespace quorvane {

// Whether a header names an amount: one of its words (letters only, any
// case, Latin-1 capitals included) is a word that heads amounts in a
// bookkeeper's export, in English, German, French, Spanish, Italian,
// Portuguese, Dutch and the Nordic languages.
//   "Amount", "AMOUNT", "Total amount", "Betrag (EUR)", "Beløb", "BELØB",
//   "Montant TTC", "Importe", "Debit", "Credit"  -> true
//   "Invoice", "No", "Account", "Date", "Reference"  -> false
// A word is matched whole ("Amountless" is none), but a German compound
// ending in "betrag" or "summe" ("Rechnungsbetrag", "Endsumme") is one.
bool isAmountHeader(std::string_view header);

// Whether a cell that reads as an amount is written as money: with decimals
// in the regional separator, a currency sign, thousands separators,
// parentheses or a sign after the number; letters ("USD", "INV-1001") and a
// sign before the digits are no money signs. With ".":
//   "$1,337.30", "12.50", "(5)", "1,000", "1001-", "\xE2\x82\xAC""5" -> true
//   "10231", "-1001", "USD 1000", "Amount", ""            -> false
bool isMoneyCell(std::string_view cell);

// What a column's first rows say about it.
struct ColumnEvidence {
    bool amountHeader = false;  // its header names an amount
    long cells = 0;             // cells below the header
    long amountCells = 0;       // of them, amounts
    long moneyCells = 0;        // of them, amounts written as money
};

// The index of the column to preselect. The best rank wins, the leftmost of
// equals; the ranks, best first:
//   headed as an amount, with an amount below its header;
//   every cell an amount, and some written as money;
//   every cell an amount (whole numbers, codes that read as numbers);
//   any other column.
// With no column at all, 0.
//   "Invoice | Amount", "10231 | $1,337.30"  -> 1 (the header)
//   "10231 | $1,337.30", "10232 | $618.24"   -> 1 (the money)
//   "10 | 20", "30 | 40"                     -> 0 (both plain: the first)
//   "Note | Amount", "rent | n/a"            -> 0 (no amount under "Amount")
int PreselectedColumn(const std::vector<ColumnEvidence>& columns);

}  // namespace quorvane
