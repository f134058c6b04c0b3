#include "readers/statement_text.h"

namespace quorvane::readers {

std::optional<std::string> signedAmount(std::string_view digits, bool negative) {
    std::string plain;
    bool separator = false;
    bool digit = false;
    for (char c : digits) {
        if (c >= '0' && c <= '9') {
            plain += c;
            digit = true;
        } else if ((c == '.' || c == ',') && !separator) {
            plain += '.';
            separator = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digit) return std::nullopt;
    if (plain.ends_with('.')) plain.pop_back();
    if (plain.starts_with('.')) plain.insert(plain.begin(), '0');
    return negative ? "-" + plain : plain;
}

std::string tidied(std::string_view text) {
    std::string out;
    bool space = false;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            space = !out.empty();
            continue;
        }
        if (space) out += ' ';
        space = false;
        out += c;
    }
    return out;
}

std::string joinedText(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return a + " " + b;
}

}  // namespace quorvane::readers
