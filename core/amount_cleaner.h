#pragma once
// --clean: the usual forms of exported money turned into the plain form the
// amount rules read (an optional "-", digits, the decimal separator, digits).

#include <string>
#include <string_view>

namespace quorvane::cli {

struct CleanedAmount {
    std::string text;     // the plain form; empty when refused
    std::string problem;  // why the text is no amount; empty when cleaned
};

// Takes away, in this order: spaces around the text (" ", tab, U+00A0 and
// U+202F); parentheses around it (a negative amount); a currency sign ("$",
// "€", "£", "¥", "₹", "₽", "₩", "₺", "₪", "₣", "¢", "US$", "A$", "C$", "R$",
// "HK$", "NZ$") or ISO 4217 code ("USD", "EUR": the standard's active
// codes, core/currency_codes.h) before or after the number, with or without
// a space, but never beside another letter; any other letters make the text
// no amount (an invoice number is no money: "INV-1001", "SKU-20.5",
// "JAN-12", "12-JAN" and "REF1001" are refused, not read as -1001 or 1001); one sign, "-", "+" or the minus sign
// U+2212, before the number or after it, or after it "CR" (credit: positive)
// or "DR" (debit: negative), in capitals or not; thousands separators.
// With the separator "," the thousands separators are ".", "'" and spaces;
// with any other separator ",", "'" and spaces. A number with thousands
// separators groups its integer digits in threes after a first group of one
// to three, all with the same separator; its decimals have none.
// With the separator ".":
//   "$1,608.49"     -> "1608.49"      " 1 608.49 EUR " -> "1608.49"
//   "(123.45)"      -> "-123.45"      "123.45-"         -> "-123.45"
//   "-$5"           -> "-5"           "USD 1'000'000"   -> "1000000"
//   "US$1,200.00"   -> "1200.00"      "−" "5.25"  -> "-5.25"
//   "12.50 DR"      -> "-12.50"       "12.50 CR"        -> "12.50"
//   "-12.50 DR"     -> refused: two signs
//   "1608.49"       -> "1608.49"      ".5"              -> ".5"
//   "1,60"          -> refused: a group of 2 digits after a thousands separator
//   "1.608,49"      -> refused: "," after the decimal separator
//   "(-5)", "--5"   -> refused: two signs
//   "12abc", "$", "" -> refused: not a number
//   "USD12.00"      -> "12.00"        "12.00EUR"        -> "12.00"
//   "INV-1001", "REF1001", "12-JAN", "EURO 5" -> refused: not a number
// With the separator ",":
//   "1.608,49 €"    -> "1608,49"      "1 608,49"        -> "1608,49"
//   "1,608.49"      -> refused
CleanedAmount cleanAmount(std::string_view text, std::string_view decimalSeparator);

}  // namespace quorvane::cli
