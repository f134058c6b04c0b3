#include "core/dropped_file.h"

#include <algorithm>
#include <cstdio>

#include "core/amount_cleaner.h"

namespace quorvane {

namespace {

std::string_view pastLead(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    const std::size_t first = bytes.find_first_not_of(" \t\r\n");
    return first == std::string_view::npos ? std::string_view{} : bytes.substr(first);
}

bool isStatement(std::string_view start, std::string_view head) {
    if (start.starts_with("OFXHEADER") || start.starts_with("<OFX>")) return true;
    if (start.starts_with("<?xml"))
        return head.find("camt.05") != std::string_view::npos || head.find("<OFX>") != std::string_view::npos ||
               head.find("<?OFX") != std::string_view::npos;
    return head.find(":20:") != std::string_view::npos && head.find(":61:") != std::string_view::npos;
}

// The first line holding anything.
std::string_view firstLine(std::string_view text) {
    text = pastLead(text);
    return text.substr(0, text.find_first_of("\r\n"));
}

// Whether a line is cut into fields by "," or ";" as a CSV export cuts it:
// it holds one of them and is not one amount written as money with either
// decimal separator ("1,608.49", "1.234,56 \u20AC" and "1,60" are amounts,
// "Date,Amount", "2024-01-05,12.50" and "a;b" are fields).
bool cutIntoFields(std::string_view line) {
    if (line.find('\t') != std::string_view::npos) return false;  // tab-separated cells: a paste's text
    if (line.find_first_of(",;") == std::string_view::npos) return false;
    return !cli::cleanAmount(line, ".").problem.empty() && !cli::cleanAmount(line, ",").problem.empty();
}

}  // namespace

DroppedKind KindOfDropped(std::string_view bytes) {
    if (bytes.starts_with("PK\x03\x04") || bytes.starts_with("PK\x05\x06")) return DroppedKind::Workbook;
    const std::string_view head = bytes.substr(0, std::min<std::size_t>(bytes.size(), 4096));
    if (head.find('\0') != std::string_view::npos) {
        // UTF-16 text has NUL bytes too; it begins with its byte-order mark.
        if (!(bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))) return DroppedKind::Binary;
        return DroppedKind::Csv;  // read by the CSV reader, which knows UTF-16
    }
    const std::string_view start = pastLead(head);
    if (isStatement(start, head)) return DroppedKind::Statement;
    return cutIntoFields(firstLine(bytes)) ? DroppedKind::Csv : DroppedKind::Text;
}

std::string DroppedKindName(DroppedKind kind) {
    switch (kind) {
        case DroppedKind::Text: return "a text";
        case DroppedKind::Csv: return "a CSV text";
        case DroppedKind::Workbook: return "an xlsx or ods workbook";
        case DroppedKind::Statement: return "a bank statement";
        case DroppedKind::Binary: break;
    }
    return "no text file";
}

std::string UnreadableFileMessage(std::string_view fileName, std::string_view reason) {
    std::string message = "\"";
    message.append(fileName).append("\" cannot be read: ").append(reason);
    return message;
}

DroppedText TextOfDropped(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    // Checked as UTF-8: lead bytes and the continuation bytes they announce.
    for (std::size_t at = 0; at < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[at]);
        const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        bool valid = length > 0 && at + length <= bytes.size() && !(c == 0xC0 || c == 0xC1 || c > 0xF4);
        for (std::size_t i = 1; valid && i < length; ++i)
            valid = (static_cast<unsigned char>(bytes[at + i]) & 0xC0U) == 0x80U;
        if (!valid) {
            char problem[64];
            std::snprintf(problem, sizeof problem, "the byte \\x%02X at offset %zu is no UTF-8", c, at);
            return {{}, problem};
        }
        at += length;
    }
    return {std::string(bytes), {}};
}

std::string RowsAsPasteText(const std::vector<std::vector<std::string>>& rows) {
    std::string text;
    for (const std::vector<std::string>& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0) text += '\t';
            for (char c : row[i]) text += (c == '\t' || c == '\n' || c == '\r') ? ' ' : c;
        }
        text += '\n';
    }
    return text;
}

}  // namespace quorvane
