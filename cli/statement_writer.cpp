#include "cli/statement_writer.h"

#include <csv.h>

#include <nlohmann/json.hpp>

#include "cli/match_writer.h"

namespace quorvane::cli {
namespace {

void writeAmounts(std::ostream& out, bool rows, const std::vector<StatementAmount>& amounts) {
    for (const StatementAmount& a : amounts) {
        if (rows) out << a.row << ": ";
        out << a.value << '\n';
    }
}

void writeText(std::ostream& out, bool rows, const std::vector<StatementSum>& sums, const StatementSummary& summary) {
    for (const StatementSum& s : sums) {
        out << "Sum " << s.number;
        if (rows) out << " (row " << s.row << ")";
        out << ": " << s.text << '\n';
        writeAmounts(out, rows, s.amounts);
        out << "Status: " << s.status << '\n';
        if (!s.collidesWith.empty()) {
            out << "Collides with: ";
            for (std::size_t i = 0; i < s.collidesWith.size(); ++i) out << (i > 0 ? ", " : "") << "sum " << s.collidesWith[i];
            out << '\n';
        }
        out << "-----\n";
    }
    out << "Unused:\n";
    writeAmounts(out, rows, summary.unused);
    out << "-----\n"
        << "Sums matched: " << summary.matched << " of " << summary.sums << '\n'
        << "Assignment: " << (summary.proven ? "best" : "best found, not proven best") << '\n';
    if (!summary.ambiguityComplete) out << "Ambiguity: not every match checked\n";
}

std::string csvField(const std::string& text) {
    std::string field(text.size() * 2 + 2, '\0');
    field.resize(csv_write(field.data(), field.size(), text.data(), text.size()));
    return field;
}

template <typename List, typename Each>
std::string joined(const List& list, Each each) {
    std::string all;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) all += ';';
        all += each(list[i]);
    }
    return all;
}

void writeCsv(std::ostream& out, const std::vector<StatementSum>& sums) {
    out << "number,sum,sum_row,status,rows,texts,values,total,collides_with,candidates\n";
    for (const StatementSum& s : sums) {
        const std::vector<std::string> fields = {
            std::to_string(s.number),
            s.text,
            std::to_string(s.row),
            s.status,
            joined(s.amounts, [](const StatementAmount& a) { return std::to_string(a.row); }),
            joined(s.amounts, [](const StatementAmount& a) { return a.text; }),
            joined(s.amounts, [](const StatementAmount& a) { return machineNumber(a.value); }),
            machineNumber(s.total),
            joined(s.collidesWith, [](int n) { return std::to_string(n); }),
            std::to_string(s.candidates),
        };
        for (std::size_t i = 0; i < fields.size(); ++i) out << (i > 0 ? "," : "") << csvField(fields[i]);
        out << '\n';
    }
}

using Json = nlohmann::ordered_json;

std::string dumped(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

void writeJson(std::ostream& out, const std::vector<StatementSum>& sums, const StatementSummary& summary) {
    for (const StatementSum& s : sums) {
        Json rows = Json::array(), texts = Json::array(), values = Json::array();
        for (const StatementAmount& a : s.amounts) {
            rows.push_back(a.row);
            texts.push_back(a.text);
            values.push_back(machineNumber(a.value));
        }
        Json line = {{"number", s.number}, {"sum", s.text},     {"sum_row", s.row},
                     {"status", s.status}, {"rows", rows},      {"texts", texts},
                     {"values", values},   {"total", machineNumber(s.total)},  {"collides_with", s.collidesWith},
                     {"candidates", s.candidates}};
        out << dumped(line) << '\n';
    }
    Json unusedRows = Json::array(), unusedTexts = Json::array();
    for (const StatementAmount& a : summary.unused) {
        unusedRows.push_back(a.row);
        unusedTexts.push_back(a.text);
    }
    Json line = {{"summary", true},           {"sums", summary.sums},
                 {"matched", summary.matched}, {"unused_rows", unusedRows},
                 {"unused_texts", unusedTexts}, {"proven", summary.proven},
                 {"ambiguity_complete", summary.ambiguityComplete}};
    out << dumped(line) << '\n';
}

}  // namespace

void writeStatement(std::ostream& out, OutputFormat format, bool rows, const std::vector<StatementSum>& sums,
                    const StatementSummary& summary) {
    switch (format) {
    case OutputFormat::Csv: writeCsv(out, sums); return;
    case OutputFormat::Json: writeJson(out, sums, summary); return;
    case OutputFormat::Text: break;
    }
    writeText(out, rows, sums, summary);
}

}  // namespace quorvane::cli
