// One column of a CSV text through libcsv: rows as a spreadsheet counts them,
// and the texts that are no CSV.
#include "cli/csv_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "cli/line_reader.h"

namespace {

using quorvane::cli::ByteSource;
using quorvane::cli::CsvCell;
using quorvane::cli::CsvError;
using quorvane::cli::CsvSettings;
using quorvane::cli::readCsvColumn;

// A text handed out `step` bytes at a time, as a slow pipe would.
class TextSource : public ByteSource {
public:
    TextSource(std::string text, std::size_t step) : text_(std::move(text)), step_(step) {}
    std::size_t read(char* buffer, std::size_t size) override {
        std::size_t n = std::min({size, step_, text_.size() - at_});
        std::memcpy(buffer, text_.data() + at_, n);
        at_ += n;
        return n;
    }

private:
    std::string text_;
    std::size_t step_;
    std::size_t at_ = 0;
};

struct CsvCase {
    const char* name;
    std::string text;
    char delimiter;
    std::string column;  // a number or a header's text; empty for the default
    bool header;
    std::vector<std::pair<long, std::string>> cells;
    std::string error;  // the CsvError's message; empty when none
};

void PrintTo(const CsvCase& c, std::ostream* os) { *os << c.name; }

std::vector<std::pair<long, std::string>> read(const CsvCase& c, std::size_t step, std::string& error) {
    CsvSettings settings;
    settings.delimiter = c.delimiter;
    settings.header = c.header;
    if (!c.column.empty() && std::all_of(c.column.begin(), c.column.end(), ::isdigit))
        settings.columnNumber = std::stoul(c.column);
    else
        settings.columnName = c.column;
    std::vector<std::pair<long, std::string>> cells;
    TextSource source(c.text, step);
    try {
        readCsvColumn(source, settings, [&](const CsvCell& cell) {
            cells.emplace_back(cell.row, cell.text);
            return true;
        });
    } catch (const CsvError& e) {
        error = e.what();
    }
    return cells;
}

class Issue11_CsvColumn : public ::testing::TestWithParam<CsvCase> {};

// Read whole and one byte at a time: the same cells, rows and errors.
TEST_P(Issue11_CsvColumn, GivesTheCellsWithTheirRows) {
    const CsvCase& c = GetParam();
    for (std::size_t step : {std::size_t{1} << 20, std::size_t{1}}) {
        std::string error;
        EXPECT_EQ(read(c, step, error), c.cells) << "step " << step;
        EXPECT_EQ(error, c.error) << "step " << step;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, Issue11_CsvColumn, ::testing::Values(
    CsvCase{"HeaderByNameWithCrLf", "Date,Amount\r\n1.1.,10\r\n2.1.,\"1,5\"\r\n", ',', "Amount", false,
            {{2, "10"}, {3, "1,5"}}, ""},
    CsvCase{"ByteOrderMarkBlankLineSemicolons", "\xEF\xBB\xBF" "a;b\n\n5;6\n", ';', "2", true, {{3, "6"}}, ""},
    CsvCase{"ByteOrderMarkBeforeTheHeaderName", "\xEF\xBB\xBF" "Amount\n7\n", ',', "Amount", false, {{2, "7"}}, ""},
    CsvCase{"DoubledQuotesAndEmbeddedLineBreak", "\"a \"\"b\"\"\nc\",1\n\"x\",2\n", ',', "2", false,
            {{1, "1"}, {2, "2"}}, ""},
    CsvCase{"LineBreakInsideAFieldIsOneRow", "n,\"multi\r\nline\"\n3,4\n", ',', "1", false, {{1, "n"}, {2, "3"}}, ""},
    CsvCase{"EmptyCellsAndShortRecordsSkipped", "1,2\n,5\n7\n\"\",9\n", ',', "1", false, {{1, "1"}, {3, "7"}}, ""},
    CsvCase{"SpacesBelongToTheCell", " 5 , 6\n", ',', "2", false, {{1, " 6"}}, ""},
    CsvCase{"TabDelimiter", "a\tb\n1\t2\n", '\t', "2", true, {{2, "2"}}, ""},
    CsvCase{"CarriageReturnsOnly", "1\r2\r\r3", ',', "1", false, {{1, "1"}, {2, "2"}, {4, "3"}}, ""},
    CsvCase{"HeaderNameWithSpacesAround", " Amount ,x\n5,6\n", ',', "Amount", false, {{2, "5"}}, ""},
    CsvCase{"UnterminatedQuote", "1\n\"2\n3\n", ',', "1", false, {{1, "1"}},
            "row 2: not CSV: a quoted field has no closing quote, or a quote stands inside an unquoted field "
            "or after a closing quote"},
    CsvCase{"QuoteInsideAnUnquotedField", "1\n2\"3\n", ',', "1", false, {{1, "1"}},
            "row 2: not CSV: a quoted field has no closing quote, or a quote stands inside an unquoted field "
            "or after a closing quote"},
    CsvCase{"ColumnThatDoesNotExist", "1,2\n3,4\n", ',', "3", false, {},
            "column 3 does not exist: no record has more than 2 fields"},
    CsvCase{"HeaderNameMissing", "Date,Value\n1,2\n", ',', "Amount", false, {}, "row 1: no header cell is \"Amount\""},
    CsvCase{"HeaderNameTwice", "Amount,x,Amount\n1,2,3\n", ',', "Amount", false, {},
            "row 1: the header names \"Amount\" twice (columns 1 and 3)"},
    CsvCase{"NotUtf8", "1\n2,caf\xE9\n3\n", ',', "1", false, {{1, "1"}},
            "row 2, column 2: the byte \\xe9 is not UTF-8 text (save the export as UTF-8)"},
    CsvCase{"EmptyText", "", ',', "1", false, {}, "column 1 does not exist: no record has more than 0 fields"}),
    [](const auto& row) { return std::string(row.param.name); });

// A field of 2 MiB is refused after at most a little over 1 MiB is held.
TEST(Issue11_CsvColumn, FieldLongerThanOneMebibyteIsRefused) {
    CsvCase c{"", "1\n2\n" + std::string(2 << 20, '7') + "\n", ',', "1", false, {}, ""};
    std::string error;
    EXPECT_EQ(read(c, std::size_t{1} << 16, error), (std::vector<std::pair<long, std::string>>{{1, "1"}, {2, "2"}}));
    EXPECT_EQ(error, "row 3: a field longer than 1 MiB");
}

// The limit is exact: a field of 1 MiB is taken, one of 1 MiB + 1 byte is
// refused, and so is the longest field the growing buffer could once hold
// (1 MiB + 64 KiB - 1), quoted or not.
struct FieldEdge {
    const char* name;
    std::size_t size;
    bool quoted;
    bool taken;
};

void PrintTo(const FieldEdge& c, std::ostream* os) { *os << c.name; }

class Issue24_CsvFieldLimit : public ::testing::TestWithParam<FieldEdge> {};

TEST_P(Issue24_CsvFieldLimit, IsExactlyOneMebibyte) {
    const FieldEdge& edge = GetParam();
    const std::string field = std::string(edge.size, '7');
    CsvCase c{"", "1\n" + (edge.quoted ? "\"" + field + "\"" : field) + "\n3\n", ',', "1", false, {}, ""};
    for (std::size_t step : {std::size_t{1} << 16, std::size_t{1000}}) {
        std::string error;
        std::vector<std::pair<long, std::string>> cells = read(c, step, error);
        if (edge.taken) {
            EXPECT_EQ(cells, (std::vector<std::pair<long, std::string>>{{1, "1"}, {2, field}, {3, "3"}}));
            EXPECT_EQ(error, "");
        } else {
            EXPECT_EQ(cells, (std::vector<std::pair<long, std::string>>{{1, "1"}}));
            EXPECT_EQ(error, "row 2: a field longer than 1 MiB");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, Issue24_CsvFieldLimit, ::testing::Values(
    FieldEdge{"OneMebibyte", std::size_t{1} << 20, false, true},
    FieldEdge{"OneMebibyteQuoted", std::size_t{1} << 20, true, true},
    FieldEdge{"OneByteMore", (std::size_t{1} << 20) + 1, false, false},
    FieldEdge{"OneByteMoreQuoted", (std::size_t{1} << 20) + 1, true, false},
    FieldEdge{"ABlockLessOneMore", (std::size_t{1} << 20) + (std::size_t{1} << 16) - 1, false, false},
    FieldEdge{"ABlockMore", (std::size_t{1} << 20) + (std::size_t{1} << 16), true, false}),
    [](const auto& row) { return std::string(row.param.name); });

// Reading stops where the taker says so.
TEST(Issue11_CsvColumn, StopsWhenTheTakerSaysSo) {
    TextSource source("1\n2\n3\n", 100);
    std::vector<long> rows;
    readCsvColumn(source, CsvSettings{}, [&](const CsvCell& cell) {
        rows.push_back(cell.row);
        return cell.row < 2;
    });
    EXPECT_EQ(rows, (std::vector<long>{1, 2}));
}

// ---- Lines -----------------------------------------------------------------

using quorvane::cli::Line;
using quorvane::cli::LineReader;

std::vector<std::string> linesOf(const std::string& text, std::size_t limit, std::size_t step) {
    TextSource source(text, step);
    LineReader reader(source, limit);
    std::vector<std::string> all;
    for (Line line; reader.next(line);)
        all.push_back(std::to_string(line.number) + (line.tooLong ? "!" : ":") + line.text);
    return all;
}

TEST(Issue15_Lines, HeaderExamplesAndTheLimit) {
    for (std::size_t step : {std::size_t{1}, std::size_t{1000}}) {
        EXPECT_EQ(linesOf("a\r\nb", 10, step), (std::vector<std::string>{"1:a", "2:b"}));
        EXPECT_EQ(linesOf("a\n\nb\n", 10, step), (std::vector<std::string>{"1:a", "2:", "3:b"}));
        EXPECT_EQ(linesOf("abcdef\nx", 3, step), (std::vector<std::string>{"1!abc", "2:x"}));
        // Exactly the limit, with or without a CRLF end, is a line; one more is too long.
        EXPECT_EQ(linesOf("abc\r\nabcd\r\nabc\rx\n", 3, step),
                  (std::vector<std::string>{"1:abc", "2!abc", "3!abc"}));
        EXPECT_EQ(linesOf("", 3, step), (std::vector<std::string>{}));
    }
}

// Endless bytes without a line end (/dev/zero).
class EndlessSource : public ByteSource {
public:
    std::size_t read(char* buffer, std::size_t size) override {
        std::memset(buffer, '7', size);
        given += size;
        return size;
    }
    std::size_t given = 0;
};

// A line that passes the limit is reported as soon as it does, before the
// rest of it is read: a line that never ends is reported too.
TEST(Issue24_Lines, TooLongLineIsReportedBeforeItsEnd) {
    EndlessSource source;
    LineReader reader(source, std::size_t{1} << 20);
    Line line;
    ASSERT_TRUE(reader.next(line));
    EXPECT_TRUE(line.tooLong);
    EXPECT_EQ(line.number, 1);
    EXPECT_EQ(line.text, std::string(std::size_t{1} << 20, '7'));
    EXPECT_LE(source.given, (std::size_t{1} << 20) + (std::size_t{1} << 16));
}

// The line after a too long one, whatever the chunks: its rest is skipped.
TEST(Issue24_Lines, RestOfATooLongLineIsSkipped) {
    for (std::size_t step : {std::size_t{1}, std::size_t{2}, std::size_t{5}, std::size_t{1000}}) {
        EXPECT_EQ(linesOf("abcdefgh\nx\nabcd\r\ny", 3, step),
                  (std::vector<std::string>{"1!abc", "2:x", "3!abc", "4:y"}))
            << "step " << step;
        EXPECT_EQ(linesOf("abc\rdef\r\n\n", 3, step), (std::vector<std::string>{"1!abc", "2:"})) << "step " << step;
    }
}

}  // namespace
