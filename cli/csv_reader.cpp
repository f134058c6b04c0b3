#include "cli/csv_reader.h"

#include <csv.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "cli/terminal_text.h"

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

class ColumnReader {
public:
    ColumnReader(const CsvSettings& settings, const std::function<bool(const CsvCell&)>& take)
        : settings_(settings), take_(take), byName_(!settings.columnName.empty()) {
        if (!byName_) column_ = settings.columnNumber.value_or(1) - 1;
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
        if (byName_ && !headerSeen_) throw CsvError("no header: the text has no record");
        if (!byName_ && widest_ <= column_) {
            throw CsvError("column " + std::to_string(column_ + 1) + " does not exist: no record has more than " +
                           std::to_string(widest_) + (widest_ == 1 ? " field" : " fields"));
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
            error_ = "row " + std::to_string(row_ + 1) + ", column " + std::to_string(index + 1) +
                     ": the byte " + hex + " is not UTF-8 text (save the export as UTF-8)";
            return;
        }
        if (firstRecord() && byName_) {
            headerCell(index, text);
            return;
        }
        if (index == column_ && !text.empty()) cell_ = std::string(text);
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
        if (fields_ == 0) return;  // a blank line: a row without cells
        if (fields_ > widest_) widest_ = fields_;
        if (firstRecord()) {
            recordSeen_ = true;
            if (byName_) findHeaderColumn();
            if (byName_ || settings_.header) {
                fields_ = 0;
                cell_.reset();
                return;
            }
        }
        recordSeen_ = true;
        fields_ = 0;
        if (cell_) {
            CsvCell cell{row_, std::move(*cell_)};
            cell_.reset();
            if (!take_(cell)) stopped_ = true;
        }
    }

    bool firstRecord() const { return !recordSeen_; }

    void headerCell(std::size_t index, std::string_view text) {
        if (trimmedSpaces(text) == trimmedSpaces(settings_.columnName)) matches_.push_back(index);
    }

    void findHeaderColumn() {
        headerSeen_ = true;
        const std::string name = quoted(settings_.columnName);
        if (matches_.empty()) {
            error_ = "row " + std::to_string(row_) + ": no header cell is " + name;
        } else if (matches_.size() > 1) {
            error_ = "row " + std::to_string(row_) + ": the header names " + name + " twice (columns " +
                     std::to_string(matches_[0] + 1) + " and " + std::to_string(matches_[1] + 1) + ")";
        } else {
            column_ = matches_[0];
        }
    }

    const CsvSettings& settings_;
    const std::function<bool(const CsvCell&)>& take_;
    const bool byName_;
    std::size_t column_ = 0;
    long row_ = 0;                 // rows ended so far
    std::size_t fields_ = 0;       // fields of the record being read
    std::size_t widest_ = 0;       // the most fields of any record
    int lastTerminator_ = 0;
    bool recordSeen_ = false;
    bool headerSeen_ = false;
    std::vector<std::size_t> matches_;
    std::optional<std::string> cell_;
    bool stopped_ = false;
    std::string error_;
};

}  // namespace

void readCsvColumn(ByteSource& source, const CsvSettings& settings,
                   const std::function<bool(const CsvCell&)>& take) {
    ColumnReader(settings, take).read(source);
}

}  // namespace quorvane::cli
