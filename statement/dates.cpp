#include "statement/dates.h"

#include <array>
#include <string>

namespace quorvane::statement {
namespace {

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Three runs of digits split by `separator`; none when the text is not that.
std::optional<std::array<std::string_view, 3>> threeParts(std::string_view text, char separator) {
    std::array<std::string_view, 3> parts;
    std::size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        const std::size_t end = i < 2 ? text.find(separator, start) : text.size();
        if (end == std::string_view::npos) return std::nullopt;
        parts[static_cast<std::size_t>(i)] = text.substr(start, end - start);
        start = end + 1;
    }
    for (std::string_view p : parts) {
        if (p.empty() || p.size() > 4) return std::nullopt;
        for (char c : p) {
            if (c < '0' || c > '9') return std::nullopt;
        }
    }
    return parts;
}

int number(std::string_view digits) {
    int n = 0;
    for (char c : digits) n = n * 10 + (c - '0');
    return n;
}

bool leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysIn(int year, int month) {
    constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leap(year) ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

// Howard Hinnant's days_from_civil: days since 1970-01-01 of a valid date.
std::int32_t daysFromCivil(int year, int month, int day) {
    year -= month <= 2 ? 1 : 0;
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yearOfEra = year - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// Year, month and day as digit runs; the year has four digits, the others one or two.
std::optional<std::int32_t> dayOf(std::string_view year, std::string_view month, std::string_view day) {
    if (year.size() != 4 || month.size() > 2 || day.size() > 2) return std::nullopt;
    const int y = number(year), m = number(month), d = number(day);
    if (y < 1 || m < 1 || m > 12 || d < 1 || d > daysIn(y, m)) return std::nullopt;
    return daysFromCivil(y, m, d);
}

}  // namespace

std::optional<DateOrder> dateOrderNamed(std::string_view name) {
    if (name == "dmy") return DateOrder::Dmy;
    if (name == "mdy") return DateOrder::Mdy;
    if (name == "ymd") return DateOrder::Ymd;
    return std::nullopt;
}

std::optional<std::int32_t> dayNumberOf(std::string_view text, DateOrder order) {
    text = trimmed(text);
    if (auto p = threeParts(text, '-')) return dayOf((*p)[0], (*p)[1], (*p)[2]);
    if (auto p = threeParts(text, '.')) return dayOf((*p)[2], (*p)[1], (*p)[0]);
    if (auto p = threeParts(text, '/')) {
        switch (order) {
        case DateOrder::Dmy: return dayOf((*p)[2], (*p)[1], (*p)[0]);
        case DateOrder::Mdy: return dayOf((*p)[2], (*p)[0], (*p)[1]);
        case DateOrder::Ymd: return dayOf((*p)[0], (*p)[1], (*p)[2]);
        case DateOrder::Unset: break;
        }
    }
    return std::nullopt;
}

const char* whyNoDate(std::string_view text, DateOrder order) {
    if (order == DateOrder::Unset && threeParts(trimmed(text), '/')) {
        return "has slashes: give --date-format=dmy, mdy or ymd";
    }
    return "is not a date (2026-03-01, 01.03.2026)";
}

}  // namespace quorvane::statement
