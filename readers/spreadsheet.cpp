#include "readers/spreadsheet.h"

#include <cmath>
#include <cstdio>
#include <optional>

namespace quorvane::readers {
namespace {

std::string lowered(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

std::string listed(const std::vector<std::string>& names) {
    std::string all;
    for (const std::string& name : names) all += (all.empty() ? "\"" : ", \"") + name + "\"";
    return all;
}

}  // namespace

std::size_t chooseSheet(const std::string& wanted, const std::vector<std::string>& names) {
    if (names.empty()) throw TableError("the workbook holds no sheet");
    if (wanted.empty()) return 0;
    if (wanted.find_first_not_of("0123456789") == std::string::npos && wanted.size() < 10) {
        const std::size_t number = std::stoul(wanted);
        if (number >= 1 && number <= names.size()) return number - 1;
        throw TableError("the workbook has " + std::to_string(names.size()) +
                         (names.size() == 1 ? " sheet" : " sheets") + ", not " + wanted);
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == wanted) return i;
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (lowered(names[i]) == lowered(wanted)) return i;
    }
    throw TableError("no sheet is named \"" + wanted + "\"; the sheets are " + listed(names));
}

// Howard Hinnant's civil_from_days: exact for every day of the proleptic
// Gregorian calendar.
std::string dateOfDay(std::int64_t day) {
    day += 719468;
    const std::int64_t era = (day >= 0 ? day : day - 146096) / 146097;
    const std::int64_t dayOfEra = day - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t mp = (5 * dayOfYear + 2) / 153;
    const std::int64_t d = dayOfYear - (153 * mp + 2) / 5 + 1;
    const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t y = yearOfEra + era * 400 + (m <= 2 ? 1 : 0);
    char text[64];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld", static_cast<long long>(y), static_cast<long long>(m),
                  static_cast<long long>(d));
    return text;
}

std::optional<std::string> dateOfSerial(const std::string& serial, bool from1904) {
    double value = 0;
    try {
        std::size_t used = 0;
        value = std::stod(serial, &used);
        if (used != serial.size()) return std::nullopt;
    } catch (...) {
        return std::nullopt;
    }
    if (!(value >= 0 && value < 3e6)) return std::nullopt;  // past the year 9999: no date
    const auto whole = static_cast<std::int64_t>(std::floor(value));
    constexpr std::int64_t k1904 = -24107;  // 1904-01-01, before 1970-01-01
    constexpr std::int64_t k1899 = -25568;  // 1899-12-31: day 0 of the 1900 system
    if (from1904) return dateOfDay(k1904 + whole);
    if (whole == 60) return std::string("1900-02-29");
    return dateOfDay(k1899 + whole - (whole > 60 ? 1 : 0));
}

void putCell(TableRow& row, std::size_t index, std::string text, bool numeric) {
    if (row.cells.size() <= index) {
        row.cells.resize(index + 1);
        row.numeric.resize(index + 1, false);
    }
    row.cells[index] = std::move(text);
    row.numeric[index] = numeric;
}

}  // namespace quorvane::readers
