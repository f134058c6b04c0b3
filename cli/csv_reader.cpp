#include "cli/csv_reader.h"

#include <csv.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "cli/terminal_text.h"
#include "cli/total_rows.h"

namespace quorvane::cli {
namespace {

constexpr std::size_t kChunk = 64 * 1024;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr const char* kFieldTooLong = "a field longer than 1 MiB";

// libcsv grows a field's buffer through this, a block (64 KiB) at a time;
// refusing to grow it past the limit and a block makes csv_parse stop with
// CSV_ENOMEM, so a 1 GB field costs 1 MiB. A field that fits the buffer but
// not the limit (up to a block less one byte more) is refused when it ends.
void* boundedRealloc(void* old, std::size_t size) {
    if (size > kMaxFieldBytes + kChunk) return nullptr;
    return std::realloc(old, size);
}

// Spaces belong to the field: "texts exactly as given".
int noSpace(unsigned char) { return 0; }

std::string trimmedSpaces(std::string_view text) {
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return "";
    std::size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

// A header name as a message quotes it, cut and escaped.
std::string quoted(std::string_view text) { return escapeControls(quotedText(text)); }

std::string listed(const std::vector<std::string>& cells) {
    constexpr std::size_t kShown = 12;  // a header's first twelve cells tell which file it is
    std::string all;
    for (std::size_t i = 0; i < cells.size() && i < kShown; ++i) all += (i > 0 ? ", " : "") + quoted(cells[i]);
    if (cells.size() > kShown) all += ", ...";
    return all;
}

class ColumnReader {
public:
    ColumnReader(const CsvSettings& settings, const std::function<bool(const CsvCell&)>& take)
        : settings_(settings), take_(take) {
        columns_.push_back({settings.columnNumber, settings.columnName});
        if (settings.second) columns_.push_back(*settings.second);
        amountColumns_ = columns_.size();
        columns_.insert(columns_.end(), settings.beside.begin(), settings.beside.end());
        for (CsvColumn& c : columns_) {
            if (!c.name.empty()) byName_ = true;
            else c.number = c.number.value_or(1);
        }
        index_.assign(columns_.size(), 0);
        cells_.resize(columns_.size());
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            if (columns_[i].name.empty()) index_[i] = *columns_[i].number - 1;
        }
    }

    void read(ByteSource& source) {
        csv_parser parser;
        csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI | CSV_REPALL_NL);
        csv_set_delim(&parser, static_cast<unsigned char>(settings_.delimiter));
        csv_set_space_func(&parser, &noSpace);
        csv_set_realloc_func(&parser, &boundedRealloc);
        csv_set_blk_size(&parser, kChunk);
        try {
            feedAll(parser, source);
        } catch (...) {
            csv_free(&parser);
            throw;
        }
        csv_free(&parser);
        if (!error_.empty()) throw CsvError(error_);
        if (stopped_) return;
        if (byName_ && !headerSeen_) throw CsvError(noHeaderMessage());
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            if (byName_ || widest_ > index_[i]) continue;
            const bool named = i >= amountColumns_ && !settings_.sourceName.empty();
            throw CsvError((named ? settings_.sourceName + ": " : "") + "column " + std::to_string(index_[i] + 1) + " does not exist: no record has more than " +
                           std::to_string(widest_) + (widest_ == 1 ? " field" : " fields") + guessHint());
        }
    }

private:
    void feedAll(csv_parser& parser, ByteSource& source) {
        std::vector<char> chunk(kChunk);
        std::string head;  // the first bytes, until the byte-order mark can be told
        bool started = false;
        while (!done()) {
            std::size_t got = source.read(chunk.data(), chunk.size());
            if (got == 0) break;
            std::string_view data(chunk.data(), got);
            if (!started) {
                head.append(data);
                if (head.size() < kByteOrderMark.size() && kByteOrderMark.starts_with(head)) continue;
                started = true;
                std::string_view first = head;
                if (first.starts_with(kByteOrderMark)) first.remove_prefix(kByteOrderMark.size());
                feed(parser, first);
                continue;
            }
            feed(parser, data);
        }
        if (!started && !done()) {
            std::string_view first = head;
            if (first.starts_with(kByteOrderMark)) first.remove_prefix(kByteOrderMark.size());
            feed(parser, first);
        }
        if (!done() && csv_fini(&parser, &onField, &onRecord, this) != 0) fail(parser);
    }

    void feed(csv_parser& parser, std::string_view data) {
        if (done() || data.empty()) return;
        if (csv_parse(&parser, data.data(), data.size(), &onField, &onRecord, this) != data.size()) fail(parser);
    }

    bool done() const { return stopped_ || !error_.empty(); }

    void fail(csv_parser& parser) {
        if (!error_.empty()) return;
        std::string where = "row " + std::to_string(row_ + 1) + ": ";
        switch (csv_error(&parser)) {
        case CSV_EPARSE:
            error_ = where + "not CSV: a quoted field has no closing quote, or a quote stands inside an "
                             "unquoted field or after a closing quote";
            break;
        case CSV_ENOMEM:
        case CSV_ETOOBIG:
            error_ = where + kFieldTooLong;
            break;
        default:
            error_ = where + csv_strerror(csv_error(&parser));
        }
    }

    static void onField(void* data, std::size_t size, void* self) {
        static_cast<ColumnReader*>(self)->field(std::string_view(static_cast<const char*>(data), size));
    }
    static void onRecord(int terminator, void* self) { static_cast<ColumnReader*>(self)->record(terminator); }

    void field(std::string_view text) {
        if (done()) return;
        const std::size_t index = fields_++;
        if (text.size() > kMaxFieldBytes) {
            error_ = "row " + std::to_string(row_ + 1) + ": " + kFieldTooLong;
            return;
        }
        if (std::size_t bad = firstNonUtf8(text); bad != std::string_view::npos) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(text[bad]));
            // 0x80 to 0x9F are Windows-1252 signs ("€" is 0x80) and control
            // codes in Latin-1: cp1252 is the likelier encoding then.
            const auto byte = static_cast<unsigned char>(text[bad]);
            const char* encodings = byte >= 0x80 && byte <= 0x9F ? "--encoding=cp1252, --encoding=latin1"
                                                                 : "--encoding=latin1, --encoding=cp1252";
            error_ = "row " + std::to_string(row_ + 1) + ", column " + std::to_string(index + 1) +
                     ": the byte " + hex + " is not UTF-8 text (save the export as UTF-8, or name its " +
                     "encoding: " + encodings + ", ...)";
            return;
        }
        // Only while every record has had one cell is a separator guessed;
        // its first 4 KiB tell one.
        if (index == 0 && !guess_ && widest_ <= 1) firstField_.assign(text.substr(0, 4096));
        for (const std::string& skip : settings_.skipTexts) {
            if (cellTextEquals(text, skip)) skipRecord_ = true;
        }
        if (byName_ && !headerSeen_) {
            recordCells_.emplace_back(shortened(text, 40));
            headerCell(index, text);
            return;
        }
        bool amountCell = false;
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            if (index == index_[i]) {
                amountCell = true;
                if (!isEmptyCell(text)) cells_[i] = std::string(text);
                if (index > 0) before_ = previous_;
            }
            if (index == index_[i] + 1 && cells_[i]) after_.assign(text.substr(0, kNeighbourBytes));
        }
        if (!amountCell && totalLabel_.empty() && isTotalLabel(text)) totalLabel_.assign(shortened(text, 40));
        previous_.assign(text.substr(0, kNeighbourBytes));
    }

    // A record ends (terminator CR, LF, or -1 at the end of the text). With
    // every CR and LF reported, the LF of a CRLF comes as a record of no
    // fields right after the CR: not a row of its own.
    void record(int terminator) {
        if (done()) return;
        const bool lineFeedOfCrLf = fields_ == 0 && terminator == CSV_LF && lastTerminator_ == CSV_CR;
        lastTerminator_ = terminator;
        if (lineFeedOfCrLf) return;
        ++row_;
        const std::size_t fields = fields_;
        const bool skipped = skipRecord_;
        fields_ = 0;
        skipRecord_ = false;
        if (fields == 0) return;  // a blank line: a row without cells
        if (fields > widest_) widest_ = fields;
        if (widest_ == 1 && !guess_) guess_ = likelyDelimiter(firstField_, settings_.delimiter);
        const bool first = !recordSeen_;
        recordSeen_ = true;
        if (byName_ && !headerSeen_) {
            headerRecord();
            return;
        }
        if (first && settings_.header && !byName_) {
            clearCells();
            return;
        }
        if (skipped) {
            clearCells();
            return;
        }
        passCells(fields);
    }

    void passCells(std::size_t fields) {
        CsvCell cell;
        cell.row = row_;
        cell.fields = fields;
        cell.totalLabel = std::move(totalLabel_);
        cell.before = std::move(before_);
        cell.after = std::move(after_);
        for (std::size_t i = amountColumns_; i < cells_.size(); ++i) cell.beside.push_back(cells_[i].value_or(""));
        for (std::size_t i = 0; i < amountColumns_; ++i) {
            if (!cells_[i]) continue;
            if (cell.text.empty()) {
                cell.text = std::move(*cells_[i]);
                cell.column = static_cast<int>(i + 1);
            } else {
                cell.otherText = std::move(*cells_[i]);
            }
        }
        clearCells();
        if (!cell.text.empty() && !take_(cell)) stopped_ = true;
    }

    void clearCells() {
        for (auto& c : cells_) c.reset();
        totalLabel_.clear();
        before_.clear();
        after_.clear();
        previous_.clear();
    }

    // Within a record that may be the header: the cells equal to a column's
    // name, and among them those equal with the same capitals.
    void headerCell(std::size_t index, std::string_view text) {
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            const std::string& name = columns_[i].name;
            if (name.empty() || !cellTextEquals(text, name)) continue;
            found_.push_back({i, index, trimmedSpaces(text) == trimmedSpaces(name)});
        }
    }

    // The header is the first record holding a cell equal to a column's
    // name; every named column must then be in it, once.
    void headerRecord() {
        std::vector<std::string> cells = std::move(recordCells_);
        recordCells_.clear();
        std::vector<Found> found = std::move(found_);
        found_.clear();
        if (found.empty()) {
            if (cells.size() > likelyHeader_.size()) {
                likelyHeader_ = std::move(cells);
                likelyHeaderRow_ = row_;
            }
            return;
        }
        headerSeen_ = true;
        const std::string where = "row " + std::to_string(row_) + ": ";
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            if (columns_[i].name.empty()) continue;
            std::vector<Found> mine, exact;
            for (const Found& f : found) {
                if (f.column != i) continue;
                mine.push_back(f);
                if (f.exact) exact.push_back(f);
            }
            if (mine.size() > 1 && exact.size() == 1) mine = exact;
            const std::string name = quoted(columns_[i].name);
            if (mine.empty()) {
                const bool named = i >= amountColumns_ && !settings_.sourceName.empty();
                error_ = (named ? settings_.sourceName + ", " : "") + where + "no header cell is " + name +
                         "; the header holds " + listed(cells);
                return;
            }
            if (mine.size() > 1) {
                error_ = where + "the header names " + name + " twice (columns " + std::to_string(mine[0].index + 1) +
                         " and " + std::to_string(mine[1].index + 1) + ")";
                return;
            }
            index_[i] = mine[0].index;
        }
    }

    std::string noHeaderMessage() const {
        std::string names;
        for (const CsvColumn& c : columns_) {
            if (!c.name.empty()) names += (names.empty() ? "" : " or ") + quoted(c.name);
        }
        if (!recordSeen_) return "no header: the text has no record";
        std::string message = "no record has a cell " + names;
        if (!likelyHeader_.empty()) {
            message += "; row " + std::to_string(likelyHeaderRow_) + ", the record with the most cells, holds " +
                       listed(likelyHeader_);
        }
        return message + guessHint();
    }

    // " (the records hold ";": try --delimiter=";")" when one-cell records
    // seem to be split by another separator.
    std::string guessHint() const {
        if (!guess_ || widest_ > 1) return "";
        return std::string(" (a record of one cell holds ") + quoted(std::string(1, guess_)) + ": " +
               delimiterHint(guess_) + ")";
    }

    struct Found {
        std::size_t column;  // which of columns_
        std::size_t index;   // the cell's index in the record
        bool exact;          // the same capitals as the name
    };

    const CsvSettings& settings_;
    const std::function<bool(const CsvCell&)>& take_;
    std::vector<CsvColumn> columns_;  // the amount's one or two, then those beside it
    std::size_t amountColumns_ = 1;
    std::vector<std::size_t> index_;  // each column's cell index, once known
    bool byName_ = false;
    long row_ = 0;                 // rows ended so far
    std::size_t fields_ = 0;       // fields of the record being read
    std::size_t widest_ = 0;       // the most fields of any record
    int lastTerminator_ = 0;
    bool recordSeen_ = false;
    bool headerSeen_ = false;
    bool skipRecord_ = false;      // the record being read holds the skip text
    std::string firstField_;       // of the record being read
    char guess_ = 0;               // the separator a one-cell record seems to use
    std::vector<Found> found_;
    std::vector<std::string> recordCells_;  // the record being read, while the header is sought
    std::vector<std::string> likelyHeader_;
    long likelyHeaderRow_ = 0;
    std::vector<std::optional<std::string>> cells_;  // each column's cell of the record being read
    static constexpr std::size_t kNeighbourBytes = 64;
    std::string totalLabel_;       // of the record being read
    std::string previous_;         // the last cell read of the record
    std::string before_;           // the cell before the amount's
    std::string after_;            // the cell after the amount's
    bool stopped_ = false;
    std::string error_;
};

}  // namespace

bool cellTextEquals(std::string_view cell, std::string_view text) {
    const std::string a = trimmedSpaces(cell);
    const std::string b = trimmedSpaces(text);
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
               return lower(x) == lower(y);
           });
}

bool isEmptyCell(std::string_view cell) { return cell.find_first_not_of(" \t") == std::string_view::npos; }

// A part of a record split by a separator that looks like a number or a
// date: digits with ".", ",", "-", "/", "'" and spaces ("2024-01-02", "12.50").
bool numberLike(std::string_view part) {
    bool digit = false;
    for (char c : part) {
        if (c >= '0' && c <= '9') digit = true;
        else if (std::string_view(".,-/' ").find(c) == std::string_view::npos) return false;
    }
    return digit;
}

char likelyDelimiter(std::string_view text, char delimiter) {
    for (char c : {';', '\t', ','}) {
        if (c == delimiter) continue;
        const auto count = std::count(text.begin(), text.end(), c);
        // One "," is as likely a decimal comma ("1,60") as a separator.
        if (count == 0 || (c == ',' && count < 2)) continue;
        for (std::size_t start = 0; start <= text.size();) {
            const std::size_t end = std::min(text.find(c, start), text.size());
            if (numberLike(text.substr(start, end - start))) return c;
            start = end + 1;
        }
    }
    return 0;
}

std::string delimiterHint(char likely) {
    if (likely == '\t') return "try --delimiter=tab";
    return std::string("try --delimiter=\"") + likely + "\"";
}

void readCsvColumn(ByteSource& source, const CsvSettings& settings,
                   const std::function<bool(const CsvCell&)>& take) {
    ColumnReader(settings, take).read(source);
}

}  // namespace quorvane::cli
