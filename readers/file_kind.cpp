#include "readers/file_kind.h"

#include <algorithm>

#include "readers/zip_archive.h"

namespace quorvane::readers {
namespace {

constexpr std::string_view kOdsMime = "application/vnd.oasis.opendocument.spreadsheet";

// The first kilobytes tell a text kind; a statement's namespace stands in
// its root element, near the top.
constexpr std::size_t kHeadBytes = 4096;

std::string_view afterMarkAndSpaces(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    const std::size_t first = bytes.find_first_not_of(" \t\r\n");
    return first == std::string_view::npos ? std::string_view{} : bytes.substr(first);
}

bool isCamtNamespace(std::string_view head) {
    for (std::string_view ns : {"xsd:camt.052.", "xsd:camt.053.", "xsd:camt.054."}) {
        if (head.find(ns) != std::string_view::npos) return true;
    }
    return false;
}

// ":20:" and ":61:" each at the start of a line (or of the text).
bool hasTagLine(std::string_view text, std::string_view tag) {
    for (std::size_t at = text.find(tag); at != std::string_view::npos; at = text.find(tag, at + 1)) {
        if (at == 0 || text[at - 1] == '\n' || text[at - 1] == '\r') return true;
    }
    return false;
}

std::optional<FileKind> zipKind(std::string_view bytes) {
    std::optional<ZipArchive> archive = ZipArchive::open(bytes);
    if (!archive) return std::nullopt;
    if (archive->has("xl/workbook.xml")) return FileKind::Xlsx;
    try {
        if (std::optional<std::string> mime = archive->read("mimetype"); mime && mime->starts_with(kOdsMime)) {
            return FileKind::Ods;
        }
    } catch (...) {
        return FileKind::Xlsx;  // its reader tells what is damaged
    }
    return FileKind::Xlsx;
}

}  // namespace

bool looksLikeZip(std::string_view bytes) { return bytes.starts_with("PK\x03\x04") || bytes.starts_with("PK\x05\x06"); }

std::optional<FileKind> recognisedKind(std::string_view bytes) {
    if (looksLikeZip(bytes)) return zipKind(bytes);
    const std::string_view text = afterMarkAndSpaces(bytes);
    const std::string_view head = text.substr(0, std::min(text.size(), kHeadBytes));
    if (head.starts_with("OFXHEADER") || head.starts_with("<OFX>")) return FileKind::Ofx;
    if (head.starts_with("<?xml") || head.starts_with("<")) {
        if (head.find("<?OFX") != std::string_view::npos || head.find("<OFX>") != std::string_view::npos) {
            return FileKind::Ofx;
        }
        if (isCamtNamespace(head)) return FileKind::Camt;
        return std::nullopt;
    }
    if (hasTagLine(text, ":20:") && hasTagLine(text, ":61:")) return FileKind::Mt940;
    return std::nullopt;
}

std::optional<std::string> unreadableKind(std::string_view bytes) {
    if (bytes.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) {
        return "an Excel 97-2003 workbook (.xls) or another Office 97-2003 file: save it as .xlsx, .ods or CSV";
    }
    if (bytes.starts_with("%PDF-")) return "a PDF document: export the statement as camt, MT940, OFX or CSV";
    return std::nullopt;
}

std::optional<FileKind> kindNamed(std::string_view name) {
    if (name == "lines") return FileKind::Lines;
    if (name == "csv") return FileKind::Csv;
    if (name == "xlsx") return FileKind::Xlsx;
    if (name == "ods") return FileKind::Ods;
    if (name == "camt") return FileKind::Camt;
    if (name == "mt940") return FileKind::Mt940;
    if (name == "ofx") return FileKind::Ofx;
    return std::nullopt;
}

std::string kindDescription(FileKind kind) {
    switch (kind) {
    case FileKind::Lines: return "a text of one amount a line";
    case FileKind::Csv: return "a CSV text";
    case FileKind::Xlsx: return "an xlsx workbook";
    case FileKind::Ods: return "an ods spreadsheet";
    case FileKind::Camt: return "a camt bank statement";
    case FileKind::Mt940: return "an MT940 statement";
    case FileKind::Ofx: return "an OFX statement";
    }
    return "";
}

bool isStatement(FileKind kind) { return kind == FileKind::Camt || kind == FileKind::Mt940 || kind == FileKind::Ofx; }

bool isTable(FileKind kind) { return kind != FileKind::Lines && kind != FileKind::Csv; }

}  // namespace quorvane::readers
