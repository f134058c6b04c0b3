#pragma once
// The dates a ledger's rows carry, as day numbers: an invoice may settle a
// payment only when it was issued on or before the payment's date, and at
// most a given number of days before it. Dates are read as banks and
// ledgers write them; a date that names no day of the calendar is no date.
//
// Forms read:
//   2026-03-01, 2026-3-1          year, month, day (ISO 8601)
//   01.03.2026, 1.3.2026          day, month, year (the dotted European form)
//   01/03/2026, 2026/03/01        slashes: the order must be given (DateOrder);
//                                 with Dmy "01/03/2026" is 1 March, with Mdy 3 January
// Years have four digits; spaces around the date are ignored.

#include <cstdint>
#include <optional>
#include <string_view>

namespace quorvane::statement {

// How a date with slashes is read (--date-format): day first, month first,
// year first; Unset refuses slashes, which are ambiguous between the first two.
enum class DateOrder { Unset, Dmy, Mdy, Ymd };

// "dmy", "mdy", "ymd" -> the order; anything else -> none.
std::optional<DateOrder> dateOrderNamed(std::string_view name);

// Days since 1970-01-01 (the proleptic Gregorian calendar), or none for a
// text that is no date in the forms above.
//   "1970-01-01" -> 0       "2026-03-01" -> 20513     "01.03.2026" -> 20513
//   "1.3.2026" -> 20513     "2024-02-29" -> 19782     "2023-02-29" -> none
//   "01/03/2026", Dmy -> 20513;  Mdy -> 20456 (3 January);  Unset -> none
//   "2026-13-01", "1.3.26", "", "today" -> none
std::optional<std::int32_t> dayNumberOf(std::string_view text, DateOrder order = DateOrder::Unset);

// Why dayNumberOf refused `text`, to follow the quoted text in a message:
// "has slashes: give --date-format=dmy, mdy or ymd" for a date with slashes
// and no order, else "is not a date (2026-03-01, 01.03.2026)".
const char* whyNoDate(std::string_view text, DateOrder order);

}  // namespace quorvane::statement
