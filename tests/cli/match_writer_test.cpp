// The three output forms of a match and of the summary, byte for byte.
#include "cli/match_writer.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using quorvane::cli::makeMatchWriter;
using quorvane::cli::Match;
using quorvane::cli::OutputFormat;
using quorvane::cli::Summary;

// Texts as an export may hold them: a quote, a separator, a control byte, UTF-8.
Match awkwardMatch() {
    return Match{2, 5, {{2, "\"1,608.49\"", "1608.49"}, {14, "€ 5\t;\x1b", "5.00"}}, "1613.49"};
}
const Summary kSummary{"1613.49", "1613.49", "3 of 3", "Success", 2};

std::string written(OutputFormat format, bool rows) {
    std::ostringstream out;
    auto writer = makeMatchWriter(format, rows);
    writer->writeMatch(out, awkwardMatch());
    writer->writeMatch(out, Match{3, 1, {{2, "7", "7.00"}}, "7.00"});
    writer->writeSummary(out, kSummary);
    return out.str();
}

TEST(Issue11_MatchWriter, TextIsTheResultList) {
    EXPECT_EQ(written(OutputFormat::Text, false),
              "1608.49\n5.00\n-----\n7.00\n-----\n"
              "Total: 1613.49\nCombination total: 1613.49\nCombination: 3 of 3\nStatus: Success\n");
}

TEST(Issue11_MatchWriter, TextWithRows) {
    EXPECT_EQ(written(OutputFormat::Text, true),
              "2: 1608.49\n14: 5.00\n-----\n2: 7.00\n-----\n"
              "Total: 1613.49\nCombination total: 1613.49\nCombination: 3 of 3\nStatus: Success\n");
}

TEST(Issue11_MatchWriter, CsvQuotesEveryFieldAndDoublesQuotes) {
    EXPECT_EQ(written(OutputFormat::Csv, false),
              "match,combination,rows,texts,values,total\n"
              "\"2\",\"5\",\"2;14\",\"\"\"1,608.49\"\";€ 5\t;\x1b\",\"1608.49;5.00\",\"1613.49\"\n"
              "\"3\",\"1\",\"2\",\"7\",\"7.00\",\"7.00\"\n");
}

TEST(Issue11_MatchWriter, CsvWithoutAMatchIsTheHeaderAlone) {
    std::ostringstream out;
    makeMatchWriter(OutputFormat::Csv, false)->writeSummary(out, kSummary);
    EXPECT_EQ(out.str(), "match,combination,rows,texts,values,total\n");
}

TEST(Issue11_MatchWriter, JsonLinesEscapeWhatTheTextsHold) {
    EXPECT_EQ(written(OutputFormat::Json, false),
              "{\"match\":2,\"combination\":5,\"rows\":[2,14],\"texts\":[\"\\\"1,608.49\\\"\",\"€ 5\\t;\\u001b\"],"
              "\"values\":[\"1608.49\",\"5.00\"],\"total\":\"1613.49\"}\n"
              "{\"match\":3,\"combination\":1,\"rows\":[2],\"texts\":[\"7\"],\"values\":[\"7.00\"],\"total\":\"7.00\"}\n"
              "{\"summary\":true,\"total\":\"1613.49\",\"combination_total\":\"1613.49\",\"combination\":\"3 of 3\","
              "\"status\":\"Success\",\"matches\":2}\n");
}

}  // namespace
