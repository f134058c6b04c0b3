// The three output forms of a match and of the summary, byte for byte.
#include "cli/match_writer.h"
#include "tests/support/row_name.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using quorvane::cli::makeMatchWriter;
using quorvane::cli::Match;
using quorvane::cli::OutputFormat;
using quorvane::cli::RunKind;
using quorvane::cli::Summary;

// Texts as an export may hold them: a quote, a separator, a control byte, UTF-8.
Match awkwardMatch() {
    return Match{2, 5, {{2, "\"1,608.49\"", "1608.49"}, {14, "€ 5\t;\x1b", "5.00"}}, "1613.49", std::nullopt, std::nullopt};
}
const Summary kSummary{"1613.49", "1613.49", "3 of 3", "Success", 2};

std::string written(OutputFormat format, bool rows) {
    std::ostringstream out;
    auto writer = makeMatchWriter(format, rows);
    writer->writeMatch(out, awkwardMatch());
    writer->writeMatch(out, Match{3, 1, {{2, "7", "7.00"}}, "7.00", std::nullopt, std::nullopt});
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

// --nearest and --count: each nearest combination carries its difference, and
// the summary holds only what those runs know.
struct KindCase {
    const char* name;
    OutputFormat format;
    RunKind kind;
    std::string expected;
};

class Issue13_WriterOfKind : public ::testing::TestWithParam<KindCase> {};

TEST_P(Issue13_WriterOfKind, WritesTheRunsOwnFields) {
    const KindCase& c = GetParam();
    std::ostringstream out;
    auto writer = makeMatchWriter(c.format, false, c.kind);
    if (c.kind == RunKind::Nearest) {
        writer->writeMatch(out, Match{1, 3, {{1, "10", "10.00"}, {2, "20", "20.00"}}, "30.00", "0.00", true});
        writer->writeMatch(out, Match{2, 4, {{3, "30.01", "30.01"}}, "30.01", "0.01", false});
    }
    writer->writeSummary(out, Summary{"60.01", "", "", "Success", 1});
    EXPECT_EQ(out.str(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Issue13_WriterOfKind,
    ::testing::Values(
        KindCase{"NearestText", OutputFormat::Text, RunKind::Nearest,
                 "10.00\n20.00\nDifference: 0.00\nMatches: yes\n-----\n30.01\nDifference: 0.01\nMatches: no\n-----\n"
                 "Total: 60.01\nStatus: Success\n"},
        KindCase{"NearestCsv", OutputFormat::Csv, RunKind::Nearest,
                 "nearest,combination,rows,texts,values,total,difference,matches\n"
                 "\"1\",\"3\",\"1;2\",\"10;20\",\"10.00;20.00\",\"30.00\",\"0.00\",\"yes\"\n"
                 "\"2\",\"4\",\"3\",\"30.01\",\"30.01\",\"30.01\",\"0.01\",\"no\"\n"},
        KindCase{"NearestJson", OutputFormat::Json, RunKind::Nearest,
                 "{\"nearest\":1,\"combination\":3,\"rows\":[1,2],\"texts\":[\"10\",\"20\"],"
                 "\"values\":[\"10.00\",\"20.00\"],\"total\":\"30.00\",\"difference\":\"0.00\",\"matches\":true}\n"
                 "{\"nearest\":2,\"combination\":4,\"rows\":[3],\"texts\":[\"30.01\"],"
                 "\"values\":[\"30.01\"],\"total\":\"30.01\",\"difference\":\"0.01\",\"matches\":false}\n"
                 "{\"summary\":true,\"total\":\"60.01\",\"status\":\"Success\",\"matches\":1}\n"},
        KindCase{"CountText", OutputFormat::Text, RunKind::Count, "Matches: 1\nStatus: Success\n"},
        KindCase{"CountCsv", OutputFormat::Csv, RunKind::Count, "matches,status\n\"1\",\"Success\"\n"},
        KindCase{"CountJson", OutputFormat::Json, RunKind::Count,
                 "{\"summary\":true,\"status\":\"Success\",\"matches\":1}\n"}),
    quorvane::testsupport::rowName<KindCase>);

}  // namespace

namespace {

// The same matches through writeListed: the list's entries set once, each
// match given as its combination, its values and its total. The bytes must be
// writeMatch's, for awkward texts, an invalid UTF-8 byte, a value whose text
// changes between matches, an empty combination and no total.
std::string listed(OutputFormat format, bool rows) {
    std::ostringstream out;
    auto writer = makeMatchWriter(format, rows);
    writer->setEntries({{2, "\"1,608.49\"", ""}, {14, "€ 5\t;\x1b", ""}, {3, "bad \xff byte", ""}});
    const std::string a = "1608.49", b = "5.00", c = "7.00", total = "1613.49", other = "7,00";
    const std::string* first[] = {&a, &b};
    writer->writeListed(out, 1, {0b011, first, &total});
    const std::string* second[] = {&c};
    writer->writeListed(out, 2, {0b100, second, &c});
    const std::string* third[] = {&other};
    writer->writeListed(out, 3, {0b100, third, &other});
    writer->writeListed(out, 4, {0, {}, nullptr});
    return out.str();
}

std::string matched(OutputFormat format, bool rows) {
    std::ostringstream out;
    auto writer = makeMatchWriter(format, rows);
    writer->writeMatch(out, Match{1, 3, {{2, "\"1,608.49\"", "1608.49"}, {14, "€ 5\t;\x1b", "5.00"}}, "1613.49", std::nullopt, std::nullopt});
    writer->writeMatch(out, Match{2, 4, {{3, "bad \xff byte", "7.00"}}, "7.00", std::nullopt, std::nullopt});
    writer->writeMatch(out, Match{3, 4, {{3, "bad \xff byte", "7,00"}}, "7,00", std::nullopt, std::nullopt});
    writer->writeMatch(out, Match{4, 0, {}, "", std::nullopt, std::nullopt});
    return out.str();
}

struct FormCase {
    const char* name;
    OutputFormat format;
    bool rows;
};

class Issue25_WriteListed : public testing::TestWithParam<FormCase> {};

TEST_P(Issue25_WriteListed, WritesTheBytesOfWriteMatch) {
    EXPECT_EQ(listed(GetParam().format, GetParam().rows), matched(GetParam().format, GetParam().rows));
}

INSTANTIATE_TEST_SUITE_P(Forms, Issue25_WriteListed,
                         testing::Values(FormCase{"Text", OutputFormat::Text, false},
                                         FormCase{"TextWithRows", OutputFormat::Text, true},
                                         FormCase{"Csv", OutputFormat::Csv, false},
                                         FormCase{"Json", OutputFormat::Json, false}),
                         quorvane::testsupport::rowName<FormCase>);

}  // namespace
