#include "cli/match_writer.h"

#include <csv.h>

#include <nlohmann/json.hpp>

namespace quorvane::cli {
namespace {

class TextWriter : public MatchWriter {
public:
    explicit TextWriter(bool rows) : rows_(rows) {}

    void writeMatch(std::ostream& out, const Match& match) override {
        for (const MatchEntry& e : match.entries) {
            if (rows_) out << e.row << ": ";
            out << e.value << '\n';
        }
        out << "-----\n";
    }

    void writeSummary(std::ostream& out, const Summary& s) override {
        out << "Total: " << s.total << '\n'
            << "Combination total: " << s.combinationTotal << '\n'
            << "Combination: " << s.combination << '\n'
            << "Status: " << s.status << '\n';
    }

private:
    bool rows_;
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
    for (std::size_t i = 0; i < entries.size(); ++i) all += (i ? ";" : "") + each(entries[i]);
    return all;
}

class CsvWriter : public MatchWriter {
public:
    void writeMatch(std::ostream& out, const Match& m) override {
        if (!headerWritten_) {
            out << "match,combination,rows,texts,values,total\n";
            headerWritten_ = true;
        }
        const std::string fields[] = {
            std::to_string(m.number),
            std::to_string(m.combination),
            joined(m.entries, [](const MatchEntry& e) { return std::to_string(e.row); }),
            joined(m.entries, [](const MatchEntry& e) { return e.text; }),
            joined(m.entries, [](const MatchEntry& e) { return e.value; }),
            m.total,
        };
        std::string record;
        for (const std::string& f : fields) record += (record.empty() ? "" : ",") + csvField(f);
        out << record << '\n';
    }

    // No summary; a search without a match still writes the header, so
    // every run's output is a CSV text with the same columns.
    void writeSummary(std::ostream& out, const Summary&) override {
        if (!headerWritten_) out << "match,combination,rows,texts,values,total\n";
        headerWritten_ = true;
    }

private:
    bool headerWritten_ = false;
};

using Json = nlohmann::ordered_json;

// Texts that are no UTF-8 never reach a match (they are no amounts); should
// one, it is written with U+FFFD rather than ending the run.
std::string dumped(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

class JsonWriter : public MatchWriter {
public:
    void writeMatch(std::ostream& out, const Match& m) override {
        Json rows = Json::array(), texts = Json::array(), values = Json::array();
        for (const MatchEntry& e : m.entries) {
            rows.push_back(e.row);
            texts.push_back(e.text);
            values.push_back(e.value);
        }
        Json line = {{"match", m.number}, {"combination", m.combination}, {"rows", rows},
                     {"texts", texts},    {"values", values},              {"total", m.total}};
        out << dumped(line) << '\n';
    }

    void writeSummary(std::ostream& out, const Summary& s) override {
        Json line = {{"summary", true},        {"total", s.total},   {"combination_total", s.combinationTotal},
                     {"combination", s.combination}, {"status", s.status}, {"matches", s.matches}};
        out << dumped(line) << '\n';
    }
};

}  // namespace

std::unique_ptr<MatchWriter> makeMatchWriter(OutputFormat format, bool rows) {
    switch (format) {
    case OutputFormat::Csv: return std::make_unique<CsvWriter>();
    case OutputFormat::Json: return std::make_unique<JsonWriter>();
    case OutputFormat::Text: break;
    }
    return std::make_unique<TextWriter>(rows);
}

}  // namespace quorvane::cli
