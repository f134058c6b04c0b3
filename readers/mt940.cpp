// An MT940 statement (SWIFT customer statement): lines of fields, each
// beginning ":TAG:" and running on over the lines that do not. Every :61:
// is one entry: value date YYMMDD, booking date MMDD (optional), the mark
// C (credit), D (debit), RC (reversal of a credit: money out) or RD
// (reversal of a debit: money in), an optional funds code letter, the
// amount with a decimal comma ("1234,56", "100,"), the transaction type
// (4 characters), the owner's reference and, after "//", the bank's. The
// :86: after it holds the entry's text: free, or in subfields ?20 to ?29
// (purpose), ?32 and ?33 (the counterparty) after a 3-digit code.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "readers/read_table.h"
#include "readers/statement_text.h"

namespace quorvane::readers {
namespace {

struct Field {
    std::string tag;    // "61", "86", "20", ...
    std::string value;  // its lines joined by "\n"
};

bool isDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// ":61:..." -> tag "61" and the rest; ":NS:" and ":28C:" too.
std::optional<std::pair<std::string, std::string>> tagOf(std::string_view line) {
    if (line.size() < 4 || line[0] != ':') return std::nullopt;
    const std::size_t end = line.find(':', 1);
    if (end == std::string_view::npos || end > 4 || end < 3) return std::nullopt;
    const std::string_view tag = line.substr(1, end - 1);
    for (char c : tag) {
        if (!std::isalnum(static_cast<unsigned char>(c))) return std::nullopt;
    }
    return std::pair{std::string(tag), std::string(line.substr(end + 1))};
}

std::vector<Field> fieldsOf(std::string_view text) {
    std::vector<Field> fields;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (line.ends_with('\r')) line.remove_suffix(1);
        // The message's envelope: {1:...}{2:...}{4: before the fields, "-}" after.
        if (line.starts_with('{')) {
            const std::size_t body = line.rfind("{4:");
            if (body == std::string_view::npos) continue;
            line.remove_prefix(body + 3);
        }
        if (line == "-}" || line == "-") continue;
        if (auto tagged = tagOf(line)) {
            fields.push_back({tagged->first, tagged->second});
        } else if (!fields.empty()) {
            fields.back().value += "\n";
            fields.back().value += line;
        }
    }
    return fields;
}

// "240115" -> "2024-01-15"; years 80 to 99 are 19xx.
std::optional<std::string> dateOfYymmdd(std::string_view text) {
    if (text.size() != 6 || !isDigits(text)) return std::nullopt;
    const int yy = std::stoi(std::string(text.substr(0, 2)));
    const int mm = std::stoi(std::string(text.substr(2, 2)));
    const int dd = std::stoi(std::string(text.substr(4, 2)));
    if (mm < 1 || mm > 12 || dd < 1 || dd > 31) return std::nullopt;
    char out[32];
    std::snprintf(out, sizeof out, "%04d-%02d-%02d", yy < 80 ? 2000 + yy : 1900 + yy, mm, dd);
    return std::string(out);
}

// The booking date MMDD in the year of the value date, or the year next to
// it across New Year (booked 12-31 for a value date of 01-02).
std::string bookingDate(const std::string& valueDate, std::string_view mmdd) {
    int year = std::stoi(valueDate.substr(0, 4));
    const int valueMonth = std::stoi(valueDate.substr(5, 2));
    const int month = std::stoi(std::string(mmdd.substr(0, 2)));
    if (month == 12 && valueMonth == 1) --year;
    if (month == 1 && valueMonth == 12) ++year;
    char out[32];
    std::snprintf(out, sizeof out, "%04d-%.2s-%.2s", year, mmdd.data(), mmdd.data() + 2);
    return out;
}

StatementEntry entryOf(const std::string& field, long number) {
    const std::string where = "entry " + std::to_string(number) + ": ";
    const std::string_view line = std::string_view(field).substr(0, field.find('\n'));
    StatementEntry entry;
    std::optional<std::string> valueDate = dateOfYymmdd(line.substr(0, 6));
    if (!valueDate) throw TableError(where + ":61: does not begin with its value date YYMMDD");
    entry.valueDate = *valueDate;
    entry.date = *valueDate;
    std::size_t at = 6;
    if (line.size() >= at + 4 && isDigits(line.substr(at, 4))) {
        entry.date = bookingDate(*valueDate, line.substr(at, 4));
        at += 4;
    }
    bool negative = false;
    if (line.substr(at, 2) == "RC" || line.substr(at, 2) == "RD") {
        negative = line[at + 1] == 'C';  // a credit reversed takes money out
        at += 2;
    } else if (line.substr(at, 1) == "C" || line.substr(at, 1) == "D") {
        negative = line[at] == 'D';
        at += 1;
    } else {
        throw TableError(where + ":61: has no mark C, D, RC or RD after its dates");
    }
    if (at < line.size() && std::isalpha(static_cast<unsigned char>(line[at]))) ++at;  // the funds code
    const std::size_t digits = line.find_first_not_of("0123456789,.", at);
    const std::string_view amount = line.substr(at, (digits == std::string_view::npos ? line.size() : digits) - at);
    std::optional<std::string> signedText = amount.find('.') == std::string_view::npos
                                                ? signedAmount(amount, negative) : std::nullopt;
    if (!signedText) throw TableError(where + "the amount \"" + std::string(amount) + "\" is no number");
    entry.amount = *signedText;
    at += amount.size() + 4;  // the transaction type: N, F or S and three characters
    if (at < line.size()) {
        const std::string_view references = line.substr(at);
        const std::size_t slashes = references.find("//");
        const std::string owner = tidied(references.substr(0, slashes));
        entry.id = slashes == std::string_view::npos ? "" : tidied(references.substr(slashes + 2));
        if (entry.id.empty() && owner != "NONREF") entry.id = owner;
    }
    return entry;
}

// A purpose line that begins a new part of the text: a keyword such as
// "EREF+" or "SVWZ+".
bool beginsWithKeyword(std::string_view part) {
    return part.size() > 5 && part[4] == '+' &&
           std::all_of(part.begin(), part.begin() + 4, [](char c) { return c >= 'A' && c <= 'Z'; });
}

// The :86: text into the entry's reference and counterparty. Subfields are
// lines of up to 27 characters cut anywhere, a word too ("Rech" "nung"), so
// they are joined as they stand; a keyword begins a new part.
void addDetails(const std::string& value, StatementEntry& entry) {
    std::string flat;
    for (char c : value) {
        if (c != '\n' && c != '\r') flat += c;
    }
    const bool structured = flat.size() > 4 && isDigits(flat.substr(0, 3)) && flat[3] == '?';
    if (!structured) {
        entry.reference = tidied(value);
        return;
    }
    std::string reference;
    std::string name;
    for (std::size_t at = flat.find('?'); at != std::string::npos && at + 3 <= flat.size();) {
        const std::string code = flat.substr(at + 1, 2);
        std::size_t next = at + 3;
        while ((next = flat.find('?', next)) != std::string::npos &&
               !(next + 3 <= flat.size() && isDigits(flat.substr(next + 1, 2)))) {
            ++next;
        }
        const std::string part = flat.substr(at + 3, (next == std::string::npos ? flat.size() : next) - at - 3);
        if (isDigits(code)) {
            const int n = std::stoi(code);
            if ((n >= 20 && n <= 29) || (n >= 60 && n <= 63)) {
                if (!reference.empty() && beginsWithKeyword(part)) reference += ' ';
                reference += part;
            } else if (n == 32 || n == 33) {
                name += part;
            }
        }
        at = next;
    }
    entry.reference = tidied(reference);
    entry.name = tidied(name);
}

}  // namespace

Table readMt940(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    Table table;
    table.header = statementColumns();
    long number = 0;
    bool afterEntry = false;
    for (const Field& field : fieldsOf(bytes)) {
        if (field.tag == "61") {
            ++number;
            table.rows.push_back(statementRow(number, entryOf(field.value, number)));
            afterEntry = true;
        } else if (field.tag == "86" && afterEntry) {
            StatementEntry entry{table.rows.back().cells[0], table.rows.back().cells[1], table.rows.back().cells[2],
                                 "", "", table.rows.back().cells[5]};
            addDetails(field.value, entry);
            table.rows.back() = statementRow(number, entry);
            afterEntry = false;
        } else {
            afterEntry = false;
        }
    }
    if (table.rows.empty()) throw TableError("the MT940 statement holds no entry (:61:)");
    return table;
}

}  // namespace quorvane::readers
