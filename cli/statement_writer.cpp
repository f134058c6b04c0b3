#include "cli/statement_writer.h"

#include <csv.h>

#include <nlohmann/json.hpp>

#include "cli/match_writer.h"

namespace quorvane::cli {
namespace {

void writeAmounts(std::ostream& out, bool rows, const std::vector<StatementAmount>& amounts,
                  const std::string& percent) {
    for (const StatementAmount& a : amounts) {
        if (rows) out << a.row << ": ";
        out << a.value;
        if (!a.discounted.empty()) out << " -" << percent << "% " << a.discounted;
        if (!a.label.empty()) out << "  " << a.label;
        out << '\n';
    }
}

void writeText(std::ostream& out, bool rows, const std::vector<StatementSum>& sums, const StatementSummary& summary,
               const std::string& percent) {
    for (const StatementSum& s : sums) {
        out << "Sum " << s.number;
        if (rows) out << " (row " << s.row << ")";
        out << ": " << s.text;
        if (!s.label.empty()) out << "  " << s.label;
        out << '\n';
        writeAmounts(out, rows, s.amounts, percent);
        if (s.fee) out << "Fee: " << *s.fee << '\n';
        out << "Status: " << s.status << '\n';
        if (!s.collidesWith.empty()) {
            out << "Collides with: ";
            for (std::size_t i = 0; i < s.collidesWith.size(); ++i) out << (i > 0 ? ", " : "") << "sum " << s.collidesWith[i];
            out << '\n';
        }
        if (s.hasAlternative) {
            out << (s.alternative.empty() ? "Alternative: none\n" : "Alternative:\n");
            writeAmounts(out, rows, s.alternative, percent);
        }
        for (const std::string& notice : s.notices) out << "Note: " << notice << '\n';
        out << "-----\n";
    }
    out << "Unused:\n";
    writeAmounts(out, rows, summary.unused, percent);
    out << "-----\n"
        << "Sums matched: " << summary.matched << " of " << summary.sums << '\n'
        << "Assignment: " << (summary.proven ? "best" : "best found") << '\n';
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

// --discount: the rows of the amounts taken discounted.
std::vector<long> discountedOf(const std::vector<StatementAmount>& amounts) {
    std::vector<long> rows;
    for (const StatementAmount& a : amounts) {
        if (!a.discounted.empty()) rows.push_back(a.row);
    }
    return rows;
}

void writeCsv(std::ostream& out, const std::vector<StatementSum>& sums, StatementShown shown) {
    out << "number,sum," << (shown.sumLabels ? "sum_label," : "") << "sum_row,status,rows,texts,values,"
        << (shown.labels ? "labels," : "") << "total," << (shown.fee ? "fee," : "")
        << (shown.discount.empty() ? "" : "discounted,") << "collides_with,candidates\n";
    for (const StatementSum& s : sums) {
        std::vector<std::string> fields = {std::to_string(s.number), s.text};
        if (shown.sumLabels) fields.push_back(s.label);
        fields.insert(fields.end(), {
            std::to_string(s.row),
            s.status,
            joined(s.amounts, [](const StatementAmount& a) { return std::to_string(a.row); }),
            joined(s.amounts, [](const StatementAmount& a) { return a.text; }),
            joined(s.amounts, [](const StatementAmount& a) { return machineNumber(a.value); }),
        });
        if (shown.labels) fields.push_back(joined(s.amounts, [](const StatementAmount& a) { return a.label; }));
        fields.push_back(machineNumber(s.total));
        if (shown.fee) fields.push_back(machineNumber(s.fee.value_or("")));
        if (!shown.discount.empty()) fields.push_back(joined(discountedOf(s.amounts), [](long row) { return std::to_string(row); }));
        fields.insert(fields.end(), {
            joined(s.collidesWith, [](int n) { return std::to_string(n); }),
            std::to_string(s.candidates),
        });
        for (std::size_t i = 0; i < fields.size(); ++i) out << (i > 0 ? "," : "") << csvField(fields[i]);
        out << '\n';
    }
}

using Json = nlohmann::ordered_json;

std::string dumped(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

struct AmountLists {
    Json rows = Json::array(), texts = Json::array(), values = Json::array(), labels = Json::array();
};

AmountLists listsOf(const std::vector<StatementAmount>& amounts) {
    AmountLists lists;
    for (const StatementAmount& a : amounts) {
        lists.rows.push_back(a.row);
        lists.texts.push_back(a.text);
        lists.values.push_back(a.value);
        lists.labels.push_back(a.label);
    }
    return lists;
}

Json alternativeOf(const StatementSum& s, StatementShown shown) {
    if (s.alternative.empty()) return nullptr;
    AmountLists lists = listsOf(s.alternative);
    Json alternative = {{"rows", lists.rows}, {"texts", lists.texts}, {"values", lists.values}};
    if (shown.labels) alternative["labels"] = lists.labels;
    return alternative;
}

void writeJson(std::ostream& out, const std::vector<StatementSum>& sums, const StatementSummary& summary,
               StatementShown shown) {
    for (const StatementSum& s : sums) {
        AmountLists lists = listsOf(s.amounts);
        Json line = {{"number", s.number}, {"sum", s.text}};
        if (shown.sumLabels) line["sum_label"] = s.label;
        line["sum_row"] = s.row;
        line["status"] = s.status;
        line["rows"] = lists.rows;
        line["texts"] = lists.texts;
        line["values"] = lists.values;
        if (shown.labels) line["labels"] = lists.labels;
        line["total"] = machineNumber(s.total);
        if (shown.fee) line["fee"] = s.fee ? Json(machineNumber(*s.fee)) : Json(nullptr);
        if (!shown.discount.empty()) line["discounted"] = discountedOf(s.amounts);
        line["collides_with"] = s.collidesWith;
        line["candidates"] = s.candidates;
        if (s.hasAlternative) line["alternative"] = alternativeOf(s, shown);
        if (!s.notices.empty()) line["notices"] = s.notices;
        out << dumped(line) << '\n';
    }
    AmountLists unused = listsOf(summary.unused);
    Json line = {{"summary", true}, {"sums", summary.sums}, {"matched", summary.matched},
                 {"unused_rows", unused.rows}, {"unused_texts", unused.texts}};
    if (shown.labels) line["unused_labels"] = unused.labels;
    line["proven"] = summary.proven;
    line["ambiguity_complete"] = summary.ambiguityComplete;
    out << dumped(line) << '\n';
}

}  // namespace

void writeStatement(std::ostream& out, OutputFormat format, bool rows, const std::vector<StatementSum>& sums,
                    const StatementSummary& summary, StatementShown shown) {
    switch (format) {
    case OutputFormat::Csv: writeCsv(out, sums, shown); return;
    case OutputFormat::Json: writeJson(out, sums, summary, shown); return;
    case OutputFormat::Text: break;
    }
    writeText(out, rows, sums, summary, shown.discount);
}

}  // namespace quorvane::cli
