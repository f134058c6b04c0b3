#include "cli/match_writer.h"

#include <csv.h>

#include <array>
#include <bit>
#include <charconv>

#include <nlohmann/json.hpp>

#include "amount/text.h"
#include "cli/short_text.h"
#include "statement/fee.h"

namespace quorvane::cli {

std::string machineNumber(const std::string& value) {
    const std::string& separator = decimalSeparator();
    if (separator == ".") return value;
    const std::size_t at = value.find(separator);
    if (at == std::string::npos) return value;
    // Built by appending: GCC 12 warns falsely (-Wrestrict) on replace().
    std::string plain(value, 0, at);
    plain += '.';
    plain.append(value, at + separator.size());
    return plain;
}

namespace {

// A whole number appended as its decimal digits.
void appendNumber(std::string& out, long long number) {
    std::array<char, 24> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr;
    out.append(digits.data(), end);
}

// The pieces one slot's entry brings to a listed match in one format: its row
// and text (made once per run) and its value (made again when the value's
// text changes), each as the format writes it, followed by the separator of
// the format's lists (csv ';', json ','; the text none): a list is its
// pieces one after the other, less the last separator.
struct Piece {
    bool made = false;
    std::string row;
    std::string text;
    std::string label;
    bool valueMade = false;
    std::string valueSource;
    std::string value;
    std::uint64_t valueVersion = 0;  // one more each time `value` is made
};

template <class Escape>
class Pieces {
public:
    // `separator`: the format's list separator (0: none); `valueForm` turns
    // a value as the list shows it into the form written (csv and json:
    // machineNumber).
    Pieces(Escape escape, char separator, std::string (*valueForm)(const std::string&) = nullptr)
        : escape_(escape), separator_(separator), valueForm_(valueForm) {}

    template <class EntryAt>
    const Piece& of(std::size_t slot, const std::string& value, EntryAt entryAt) {
        Piece& piece = pieces_[slot];
        if (!piece.made) {
            const MatchEntry& entry = entryAt(slot);
            piece.row.clear();
            appendNumber(piece.row, entry.row);
            piece.text = escape_(entry.text);
            piece.label = escape_(entry.label);
            if (separator_ != 0) {
                piece.row += separator_;
                piece.text += separator_;
                piece.label += separator_;
            }
            piece.made = true;
        }
        // sameText: a call of memcmp per entry and match was 9 % of listing
        // a million matches with --rows.
        if (!piece.valueMade || !sameText(piece.valueSource, value)) {
            piece.valueSource = value;
            piece.value = escape_(valueForm_ ? valueForm_(value) : value);
            if (separator_ != 0) piece.value += separator_;
            piece.valueMade = true;
            ++piece.valueVersion;
        }
        return piece;
    }
    void reset() {
        for (Piece& piece : pieces_) piece.made = piece.valueMade = false;
    }

private:
    Escape escape_;
    char separator_;
    std::string (*valueForm_)(const std::string&);
    std::array<Piece, kSlotCount> pieces_{};
};

// Each listed entry with its value, in list order.
template <class Each>
void forEachListed(const MatchLines& lines, Each each) {
    std::size_t index = 0;
    for (auto bits = static_cast<std::uint64_t>(lines.combination); bits != 0; bits &= bits - 1) {
        const auto slot = static_cast<std::size_t>(std::countr_zero(bits));
        static const std::string none;
        each(index, slot, index < lines.values.size() ? *lines.values[index] : none);
        ++index;
    }
}

void writeAll(std::ostream& out, std::string_view text) { out.write(text.data(), static_cast<std::streamsize>(text.size())); }

std::string matchesOf(const Summary& s) { return s.matchesDigits.empty() ? std::to_string(s.matches) : s.matchesDigits; }
std::string combinationOf(const Match& m) {
    return m.combinationDigits.empty() ? std::to_string(m.combination) : m.combinationDigits;
}

// The slots of a listed match, in list order.
std::vector<std::size_t> slotsOf(const MatchLines& lines) {
    std::vector<std::size_t> slots;
    for (auto bits = static_cast<std::uint64_t>(lines.combination); bits != 0; bits &= bits - 1) {
        slots.push_back(static_cast<std::size_t>(std::countr_zero(bits)));
    }
    return slots;
}

class TextWriter : public MatchWriter {
public:
    TextWriter(bool rows, RunKind kind) : rows_(rows), kind_(kind) {}

    void writeMatch(std::ostream& out, const Match& match) override {
        for (const MatchEntry& e : match.entries) {
            if (rows_) out << e.row << ": ";
            out << e.value;
            if (!e.discounted.empty()) out << " -" << discountPercent() << "% " << e.discounted;
            if (labels() && !e.label.empty()) out << "  " << e.label;
            out << '\n';
        }
        if (fee()) {
            if (auto shortfall = feeOf(match.entries)) out << "Fee: " << *shortfall << '\n';
        }
        if (match.difference) out << "Difference: " << *match.difference << '\n';
        if (match.matches) out << "Matches: " << (*match.matches ? "yes" : "no") << '\n';
        out << "-----\n";
    }

    // Each entry's whole line is made once per value and copied as one
    // piece: with --rows, a million matches took 0.26 s with four appends
    // per line.
    void writeListed(std::ostream& out, std::int64_t /*number*/, const MatchLines& lines) override {
        text_.clear();
        forEachListed(lines, [&](std::size_t, std::size_t slot, const std::string& value) {
            const Piece& piece = pieces_.of(slot, value, [&](std::size_t s) -> const MatchEntry& { return entryAt(s); });
            Line& line = lines_[slot];
            if (line.version != piece.valueVersion) {
                line.text = rows_ ? piece.row + ": " + piece.value : piece.value;
                if (labels() && !piece.label.empty()) line.text += "  " + piece.label;
                line.text += '\n';
                line.version = piece.valueVersion;
            }
            text_.put(line.text);
        });
        if (fee()) {
            if (auto shortfall = feeOfSlots(slotsOf(lines))) {
                text_.put(std::string_view("Fee: "));
                text_.put(*shortfall);
                text_.put('\n');
            }
        }
        text_.put(std::string_view("-----\n"));
        writeAll(out, text_.view());
    }

    void writeSummary(std::ostream& out, const Summary& s) override {
        switch (kind_) {
        case RunKind::Count:
            out << "Matches: " << matchesOf(s) << '\n' << "Status: " << s.status << '\n';
            return;
        case RunKind::Nearest:
            out << "Total: " << s.total << '\n' << "Status: " << s.status << '\n';
            return;
        case RunKind::Search:
            break;
        }
        out << "Total: " << s.total << '\n'
            << "Combination total: " << s.combinationTotal << '\n'
            << "Combination: " << s.combination << '\n'
            << "Status: " << s.status << '\n';
    }

private:
    // An entry's line as the text writes it, for the piece's value version.
    struct Line {
        std::uint64_t version = 0;
        std::string text;
    };

    void entriesChanged() override {
        pieces_.reset();
        lines_ = {};
    }

    static std::string asIs(const std::string& text) { return text; }

    bool rows_;
    RunKind kind_;
    Pieces<std::string (*)(const std::string&)> pieces_{&asIs, 0};
    std::array<Line, kSlotCount> lines_{};
    TextBuffer text_;
};

// One field, quoted by libcsv (every quote doubled).
std::string csvField(const std::string& text) {
    std::string field(text.size() * 2 + 2, '\0');
    field.resize(csv_write(field.data(), field.size(), text.data(), text.size()));
    return field;
}

template <typename Each>
std::string joined(const std::vector<MatchEntry>& entries, Each each) {
    std::string all;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i > 0) all += ';';
        all += each(entries[i]);
    }
    return all;
}

// --discount: the rows of the amounts taken discounted, joined by ";".
std::string discountedRows(const std::vector<MatchEntry>& entries) {
    std::string rows;
    for (const MatchEntry& e : entries) {
        if (e.discounted.empty()) continue;
        if (!rows.empty()) rows += ';';
        rows += std::to_string(e.row);
    }
    return rows;
}

std::string csvRecord(const std::vector<std::string>& fields) {
    std::string record;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) record += ',';
        record += csvField(fields[i]);
    }
    return record;
}

class CsvWriter : public MatchWriter {
public:
    explicit CsvWriter(RunKind kind) : kind_(kind) {}

    void writeMatch(std::ostream& out, const Match& m) override {
        writeHeader(out);
        std::vector<std::string> fields = {
            std::to_string(m.number),
            combinationOf(m),
            joined(m.entries, [](const MatchEntry& e) { return std::to_string(e.row); }),
            joined(m.entries, [](const MatchEntry& e) { return e.text; }),
            joined(m.entries, [](const MatchEntry& e) { return machineNumber(e.value); }),
        };
        if (labels()) fields.push_back(joined(m.entries, [](const MatchEntry& e) { return e.label; }));
        fields.push_back(machineNumber(m.total));
        if (fee()) fields.push_back(machineNumber(feeOf(m.entries).value_or("")));
        if (discount()) fields.push_back(discountedRows(m.entries));
        if (kind_ == RunKind::Nearest) {
            fields.push_back(machineNumber(m.difference.value_or("")));
            fields.push_back(m.matches ? (*m.matches ? "yes" : "no") : "");
        }
        out << csvRecord(fields) << '\n';
    }

    void writeListed(std::ostream& out, std::int64_t number, const MatchLines& lines) override {
        writeHeader(out);
        const auto entry = [&](std::size_t s) -> const MatchEntry& { return entryAt(s); };
        std::array<const Piece*, kSlotCount> pieces;  // the first `count` are set (no 512 bytes cleared per match)
        std::size_t count = 0;
        forEachListed(lines, [&](std::size_t, std::size_t slot, const std::string& value) {
            pieces[count++] = &pieces_.of(slot, value, entry);
        });
        const auto joinedField = [&](std::string Piece::*member) {
            text_.put(std::string_view("\",\""));
            for (std::size_t i = 0; i < count; ++i) text_.put(pieces[i]->*member);
            if (count > 0) text_.drop(1);
        };
        text_.clear();
        text_.put('"');
        text_.putNumber(number);
        text_.put(std::string_view("\",\""));
        text_.putNumber(lines.combination);
        joinedField(&Piece::row);
        joinedField(&Piece::text);
        joinedField(&Piece::value);
        if (labels()) joinedField(&Piece::label);
        text_.put(std::string_view("\","));
        if (!lines.total || !sameText(*lines.total, totalSource_)) {
            totalSource_ = lines.total ? *lines.total : std::string();
            total_ = csvField(machineNumber(totalSource_));
        }
        text_.put(total_);
        if (fee()) {
            text_.put(',');
            text_.put(csvField(machineNumber(feeOfSlots(slotsOf(lines)).value_or(""))));
        }
        text_.put('\n');
        writeAll(out, text_.view());
    }

    // No summary but the count's; a search without a match still writes the
    // header, so every run's output is a CSV text with the same columns.
    void writeSummary(std::ostream& out, const Summary& s) override {
        writeHeader(out);
        if (kind_ == RunKind::Count) out << csvRecord({matchesOf(s), s.status}) << '\n';
    }

    void writeFailed(std::ostream& out) override { writeHeader(out); }

private:
    void writeHeader(std::ostream& out) {
        if (headerWritten_) return;
        headerWritten_ = true;
        switch (kind_) {
        case RunKind::Count: out << "matches,status\n"; return;
        case RunKind::Nearest:
            out << "nearest,combination,rows,texts,values," << (labels() ? "labels," : "")
                << "total,difference,matches\n";
            return;
        case RunKind::Search:
            out << "match,combination,rows,texts,values," << (labels() ? "labels," : "") << "total"
                << (fee() ? ",fee" : "") << (discount() ? ",discounted" : "") << "\n";
            return;
        }
    }

    void entriesChanged() override { pieces_.reset(); }

    // A text inside a field: as libcsv quotes it, without the outer quotes.
    static std::string quotedInside(const std::string& text) {
        const std::string field = csvField(text);
        return field.substr(1, field.size() - 2);
    }

    RunKind kind_;
    bool headerWritten_ = false;
    Pieces<std::string (*)(const std::string&)> pieces_{&quotedInside, ';', &machineNumber};
    std::string totalSource_ = "\x01";  // no total text is this
    std::string total_;
    TextBuffer text_;
};

using Json = nlohmann::ordered_json;

// Texts that are no UTF-8 never reach a match (they are no amounts); should
// one, it is written with U+FFFD rather than ending the run.
std::string dumped(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

// A whole number of any length as a JSON number: the library holds 64 bits,
// so the member is written with a marker string that is then replaced by
// the digits.
constexpr const char* kDigitsMarker = "\x01" "digits" "\x01";
constexpr const char* kDumpedMarker = "\"\\u0001digits\\u0001\"";

Json numberMember(std::int64_t value, const std::string& digits) {
    return digits.empty() ? Json(value) : Json(kDigitsMarker);
}

std::string withDigits(std::string line, const std::string& digits) {
    if (digits.empty()) return line;
    const std::size_t at = line.find(kDumpedMarker);
    if (at != std::string::npos) line.replace(at, std::char_traits<char>::length(kDumpedMarker), digits);
    return line;
}

class JsonWriter : public MatchWriter {
public:
    explicit JsonWriter(RunKind kind) : kind_(kind) {}

    void writeMatch(std::ostream& out, const Match& m) override {
        Json rows = Json::array(), texts = Json::array(), values = Json::array(), labelList = Json::array();
        for (const MatchEntry& e : m.entries) {
            rows.push_back(e.row);
            texts.push_back(e.text);
            values.push_back(machineNumber(e.value));
            labelList.push_back(e.label);
        }
        Json line = {{kind_ == RunKind::Nearest ? "nearest" : "match", m.number},
                     {"combination", numberMember(m.combination, m.combinationDigits)}, {"rows", rows}, {"texts", texts},
                     {"values", values}};
        if (labels()) line["labels"] = labelList;
        line["total"] = machineNumber(m.total);
        if (fee()) {
            const std::optional<std::string> shortfall = feeOf(m.entries);
            line["fee"] = shortfall ? Json(machineNumber(*shortfall)) : Json(nullptr);
        }
        if (discount()) {
            Json discounted = Json::array();
            for (const MatchEntry& e : m.entries) {
                if (!e.discounted.empty()) discounted.push_back(e.row);
            }
            line["discounted"] = discounted;
        }
        if (m.difference) line["difference"] = machineNumber(*m.difference);
        if (m.matches) line["matches"] = *m.matches;
        out << withDigits(dumped(line), m.combinationDigits) << '\n';
    }

    void writeListed(std::ostream& out, std::int64_t number, const MatchLines& lines) override {
        const auto entry = [&](std::size_t s) -> const MatchEntry& { return entryAt(s); };
        std::array<const Piece*, kSlotCount> pieces;  // the first `count` are set (no 512 bytes cleared per match)
        std::size_t count = 0;
        forEachListed(lines, [&](std::size_t, std::size_t slot, const std::string& value) {
            pieces[count++] = &pieces_.of(slot, value, entry);
        });
        const auto array = [&](std::string_view name, std::string Piece::*member) {
            text_.put(name);
            for (std::size_t i = 0; i < count; ++i) text_.put(pieces[i]->*member);
            if (count > 0) text_.drop(1);
            text_.put(']');
        };
        text_.clear();
        text_.put(std::string_view(kind_ == RunKind::Nearest ? "{\"nearest\":" : "{\"match\":"));
        text_.putNumber(number);
        text_.put(std::string_view(",\"combination\":"));
        text_.putNumber(lines.combination);
        array(",\"rows\":[", &Piece::row);
        array(",\"texts\":[", &Piece::text);
        array(",\"values\":[", &Piece::value);
        if (labels()) array(",\"labels\":[", &Piece::label);
        text_.put(std::string_view(",\"total\":"));
        static const std::string none;
        const std::string& total = lines.total ? *lines.total : none;
        if (!totalMade_ || !sameText(total, totalSource_)) {
            totalSource_ = total;
            total_ = quotedString(machineNumber(total));
            totalMade_ = true;
        }
        text_.put(total_);
        if (fee()) {
            const std::optional<std::string> shortfall = feeOfSlots(slotsOf(lines));
            text_.put(std::string_view(",\"fee\":"));
            text_.put(shortfall ? quotedString(machineNumber(*shortfall)) : std::string("null"));
        }
        text_.put(std::string_view("}\n"));
        writeAll(out, text_.view());
    }

    void writeSummary(std::ostream& out, const Summary& s) override {
        Json line;
        switch (kind_) {
        case RunKind::Count:
            line = {{"summary", true}, {"status", s.status}, {"matches", numberMember(s.matches, s.matchesDigits)}};
            break;
        case RunKind::Nearest:
            line = {{"summary", true}, {"total", machineNumber(s.total)}, {"status", s.status}, {"matches", numberMember(s.matches, s.matchesDigits)}};
            break;
        case RunKind::Search:
            line = {{"summary", true},        {"total", machineNumber(s.total)},   {"combination_total", machineNumber(s.combinationTotal)},
                    {"combination", s.combination}, {"status", s.status}, {"matches", numberMember(s.matches, s.matchesDigits)}};
            break;
        }
        out << withDigits(dumped(line), s.matchesDigits) << '\n';
    }

private:
    void entriesChanged() override { pieces_.reset(); }

    static std::string quotedString(const std::string& text) { return dumped(Json(text)); }

    RunKind kind_;
    Pieces<std::string (*)(const std::string&)> pieces_{&quotedString, ',', &machineNumber};
    bool totalMade_ = false;
    std::string totalSource_;
    std::string total_;
    TextBuffer text_;
};

}  // namespace

std::optional<std::string> MatchWriter::feeOfSlots(const std::vector<std::size_t>& slots) const {
    std::vector<std::string> texts;
    for (std::size_t slot : slots) texts.push_back(entryAt(slot).listed);
    return statement::feeOf(texts, *feeSum_, decimalSeparator());
}

std::optional<std::string> MatchWriter::feeOf(const std::vector<MatchEntry>& entries) const {
    std::vector<std::string> texts;
    for (const MatchEntry& e : entries) texts.push_back(e.listed);
    return statement::feeOf(texts, *feeSum_, decimalSeparator());
}

std::unique_ptr<MatchWriter> makeMatchWriter(OutputFormat format, bool rows, RunKind kind) {
    switch (format) {
    case OutputFormat::Csv: return std::make_unique<CsvWriter>(kind);
    case OutputFormat::Json: return std::make_unique<JsonWriter>(kind);
    case OutputFormat::Text: break;
    }
    return std::make_unique<TextWriter>(rows, kind);
}

}  // namespace quorvane::cli
