#pragma once
// The active currency codes of ISO 4217 (the standard's list of current
// codes, funds and precious metals included; "XTS", the code kept for
// testing, and "XXX", no currency, left out): what the cleaning of exported
// money takes as a currency written beside an amount ("USD 12.00").

#include <string_view>

namespace quorvane::cli {

// Whether `code` is one of them: "USD", "EUR", "CHF" -> true; "INV", "SKU",
// "JAN", "REF", "usd", "US" -> false.
bool isCurrencyCode(std::string_view code);

}  // namespace quorvane::cli
