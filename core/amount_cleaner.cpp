#include "core/amount_cleaner.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <optional>
#include <vector>

#include "core/currency_codes.h"

namespace quorvane::cli {
namespace {

constexpr std::array<std::string_view, 4> kSpaces = {" ", "\t", "\xC2\xA0", "\xE2\x80\xAF"};
// The signs with letters before "$": "US$5" is no "$" after "US".
constexpr std::array<std::string_view, 17> kCurrencySigns = {"US$", "HK$", "NZ$", "A$", "C$", "R$", "$", "€", "£",
                                                            "¥", "₹", "₽", "₩", "₺", "₪", "₣", "¢"};
constexpr std::string_view kUnicodeMinus = "\xE2\x88\x92";  // U+2212, as typeset text writes "-"

// A sign at the front or the back: its length, and whether it is a minus;
// 0 when there is none.
struct Sign {
    std::size_t length = 0;
    bool minus = false;
};

Sign signAtFront(std::string_view t) {
    if (t.starts_with('-')) return {1, true};
    if (t.starts_with('+')) return {1, false};
    if (t.starts_with(kUnicodeMinus)) return {kUnicodeMinus.size(), true};
    return {};
}

// After the number also "CR" (credit, positive) and "DR" (debit, negative),
// in capitals or not, as statements write them: "12.50 DR".
Sign signAtBack(std::string_view t) {
    if (t.ends_with('-')) return {1, true};
    if (t.ends_with('+')) return {1, false};
    if (t.ends_with(kUnicodeMinus)) return {kUnicodeMinus.size(), true};
    if (t.size() >= 2) {
        std::string two(t.substr(t.size() - 2));
        for (char& c : two) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        const bool letterBefore = t.size() > 2 && std::isalpha(static_cast<unsigned char>(t[t.size() - 3]));
        if (!letterBefore && two == "CR") return {2, false};
        if (!letterBefore && two == "DR") return {2, true};
    }
    return {};
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view trimSpaces(std::string_view text) {
    for (bool changed = true; changed;) {
        changed = false;
        for (std::string_view space : kSpaces) {
            if (text.starts_with(space)) { text.remove_prefix(space.size()); changed = true; }
            if (text.ends_with(space)) { text.remove_suffix(space.size()); changed = true; }
        }
    }
    return text;
}

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The length of a currency sign or code at the start (front) or the end of
// the text; 0 when there is none. A code is one of ISO 4217's, standing
// apart from any other letter: "USD 12", "USD12" and "12 EUR" hold one,
// "USDX 12" and "INV-1001" none (the letters then make the text no amount).
std::size_t currencyAtFront(std::string_view t) {
    for (std::string_view sign : kCurrencySigns) {
        if (t.starts_with(sign)) return sign.size();
    }
    if (t.size() >= 3 && isCurrencyCode(t.substr(0, 3)) && (t.size() == 3 || !isLetter(t[3]))) return 3;
    return 0;
}

std::size_t currencyAtBack(std::string_view t) {
    for (std::string_view sign : kCurrencySigns) {
        if (t.ends_with(sign)) return sign.size();
    }
    const std::size_t n = t.size();
    if (n >= 3 && isCurrencyCode(t.substr(n - 3)) && (n == 3 || !isLetter(t[n - 4]))) return 3;
    return 0;
}

CleanedAmount refused(std::string problem) { return {"", std::move(problem)}; }

// The integer digits of `part` with its thousands separators taken out, or a problem.
std::optional<std::string> ungrouped(std::string_view part, const std::vector<std::string_view>& separators,
                                     std::string& problem) {
    std::string digits;
    std::string_view used;       // the thousands separator of this number
    std::size_t groupLength = 0;  // digits since the last separator
    bool grouped = false;
    for (std::size_t at = 0; at < part.size();) {
        if (isDigit(part[at])) {
            digits += part[at++];
            ++groupLength;
            continue;
        }
        std::string_view found;
        for (std::string_view s : separators) {
            if (part.substr(at).starts_with(s)) { found = s; break; }
        }
        if (found.empty()) {
            problem = "not a number";
            return std::nullopt;
        }
        if (!used.empty() && found != used) {
            problem = "two kinds of thousands separators";
            return std::nullopt;
        }
        if (digits.empty() || (grouped ? groupLength != 3 : groupLength > 3)) {
            problem = "the thousands separators do not group the digits in threes";
            return std::nullopt;
        }
        used = found;
        grouped = true;
        groupLength = 0;
        at += found.size();
    }
    if (grouped && groupLength != 3) {
        problem = "the thousands separators do not group the digits in threes";
        return std::nullopt;
    }
    return digits;
}

}  // namespace

CleanedAmount cleanAmount(std::string_view text, std::string_view decimalSeparator) {
    const std::string_view decimal = decimalSeparator.empty() ? "." : decimalSeparator;
    std::vector<std::string_view> thousands;
    if (decimal == ",") thousands = {".", "'"};
    else thousands = {",", "'"};
    for (std::string_view space : kSpaces) thousands.push_back(space);

    std::string_view t = trimSpaces(text);
    int signs = 0;
    bool negative = false;
    if (t.size() >= 2 && t.front() == '(' && t.back() == ')') {
        t = trimSpaces(t.substr(1, t.size() - 2));
        negative = true;
        ++signs;
    }
    // Before the number: a currency and a sign, in either order.
    bool currency = false;
    for (int round = 0; round < 2; ++round) {
        if (!currency) {
            if (std::size_t n = currencyAtFront(t)) { t = trimSpaces(t.substr(n)); currency = true; continue; }
        }
        if (Sign sign = signAtFront(t); sign.length > 0) {
            negative = negative != sign.minus;
            ++signs;
            t = trimSpaces(t.substr(sign.length));
        }
    }
    // After the number: a sign and a currency, in either order.
    for (int round = 0; round < 2; ++round) {
        if (!currency) {
            if (std::size_t n = currencyAtBack(t)) { t = trimSpaces(t.substr(0, t.size() - n)); currency = true; continue; }
        }
        if (Sign sign = signAtBack(t); sign.length > 0) {
            negative = negative != sign.minus;
            ++signs;
            t = trimSpaces(t.substr(0, t.size() - sign.length));
        }
    }
    if (signs > 1) return refused("two signs");
    // A letter left over is no currency: the text is no amount ("1001 REF").
    if (t.empty() || std::any_of(t.begin(), t.end(), isLetter)) return refused("not a number");

    std::string_view integer = t, fraction;
    bool hasFraction = false;
    if (std::size_t at = t.find(decimal); at != std::string_view::npos) {
        integer = t.substr(0, at);
        fraction = t.substr(at + decimal.size());
        hasFraction = true;
    }
    for (char c : fraction) {
        if (!isDigit(c)) {
            bool separator = c == ',' || c == '.' || c == '\'';
            return refused(separator ? std::string("\"") + c + "\" after the decimal separator" : "not a number");
        }
    }
    std::string problem;
    std::optional<std::string> digits = ungrouped(integer, thousands, problem);
    if (!digits) return refused(problem);
    if (digits->empty() && fraction.empty()) return refused("not a number");
    std::string plain = negative ? "-" : "";
    plain += *digits;
    if (hasFraction) plain += std::string(decimal) + std::string(fraction);
    return {plain, ""};
}

}  // namespace quorvane::cli
