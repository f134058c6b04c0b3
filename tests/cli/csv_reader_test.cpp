// One column of a CSV text through libcsv: rows as a spreadsheet counts them,
// and the texts that are no CSV.
#include "cli/csv_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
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
    CsvCase{"HeaderNameMissing", "Date,Value\n1,2\n", ',', "Amount", false, {}, "no record has a cell \"Amount\"; row 1, the record with the most cells, holds \"Date\", \"Value\""},
    CsvCase{"HeaderNameTwice", "Amount,x,Amount\n1,2,3\n", ',', "Amount", false, {},
            "row 1: the header names \"Amount\" twice (columns 1 and 3)"},
    CsvCase{"NotUtf8", "1\n2,caf\xE9\n3\n", ',', "1", false, {{1, "1"}},
            "row 2, column 2: the byte \\xe9 is not UTF-8 text (save the export as UTF-8, or name its encoding: "
            "--encoding=latin1, --encoding=cp1252, ...)"},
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

// The cells as "row:column:text" (and "|other" when the second column holds
// text too), read whole and one byte at a time; the error after them.
std::vector<std::string> cellsOf(const std::string& text, const CsvSettings& settings) {
    std::vector<std::string> whole;
    for (std::size_t step : {std::size_t{1} << 20, std::size_t{1}}) {
        std::vector<std::string> all;
        TextSource source(text, step);
        try {
            readCsvColumn(source, settings, [&](const CsvCell& cell) {
                all.push_back(std::to_string(cell.row) + ":" + std::to_string(cell.column) + ":" + cell.text +
                              (cell.otherText.empty() ? "" : "|" + cell.otherText));
                return true;
            });
        } catch (const CsvError& e) {
            all.push_back(e.what());
        }
        if (step != 1) whole = all;
        else EXPECT_EQ(all, whole) << "one byte at a time";
    }
    return whole;
}

CsvSettings named(std::string name, std::string skip = "") {
    CsvSettings settings;
    settings.columnName = std::move(name);
    if (!skip.empty()) settings.skipTexts = {std::move(skip)};
    return settings;
}

TEST(Issue23_CsvColumn, HeaderBelowAPreambleAndATotalsRow) {
    const std::string text = "Account,DE12\n\nDate,AMOUNT,x\n1.1.,5\n\"2.1.\",\"  \"\ntotal ,5\n";
    EXPECT_EQ(cellsOf(text, named("amount", "TOTAL")), (std::vector<std::string>{"4:1:5"}));
    EXPECT_EQ(cellsOf(text, named("amount")), (std::vector<std::string>{"4:1:5", "6:1:5"}));
    EXPECT_EQ(cellsOf(text, named("Betrag")),
              (std::vector<std::string>{"no record has a cell \"Betrag\"; row 3, the record with the most cells, "
                                        "holds \"Date\", \"AMOUNT\", \"x\""}));
}

TEST(Issue23_CsvColumn, OfTwoNamesTheOneWithTheSameCapitals) {
    EXPECT_EQ(cellsOf("amount,Amount\n1,2\n", named("Amount")), (std::vector<std::string>{"2:1:2"}));
    EXPECT_EQ(cellsOf("AMOUNT,amount\n1,2\n", named("Amount")),
              (std::vector<std::string>{"row 1: the header names \"Amount\" twice (columns 1 and 2)"}));
}

TEST(Issue23_CsvColumn, DebitAndCreditColumns) {
    CsvSettings settings = named("Debit");
    settings.second = quorvane::cli::CsvColumn{std::nullopt, "Credit"};
    EXPECT_EQ(cellsOf("Debit,Credit,x\n5,,a\n,7\n , \n1,2\n", settings),
              (std::vector<std::string>{"2:1:5", "3:2:7", "5:1:1|2"}));
    EXPECT_EQ(cellsOf("Debit,x\n5\n", settings),
              (std::vector<std::string>{"row 1: no header cell is \"Credit\"; the header holds \"Debit\", \"x\""}));
    CsvSettings numbers;
    numbers.columnNumber = 2;
    numbers.second = quorvane::cli::CsvColumn{3, ""};
    EXPECT_EQ(cellsOf("a,1,\nb,,2\n", numbers), (std::vector<std::string>{"1:1:1", "2:2:2"}));
    EXPECT_EQ(cellsOf("a,1\nb,2\n", numbers),
              (std::vector<std::string>{"1:1:1", "2:1:2", "column 3 does not exist: no record has more than 2 fields"}));
}

TEST(Issue23_CsvColumn, LikelyDelimiters) {
    using quorvane::cli::likelyDelimiter;
    EXPECT_EQ(likelyDelimiter("2024-01-02;Rent;12.50", ','), ';');
    EXPECT_EQ(likelyDelimiter("a,1,2", ';'), ',');
    EXPECT_EQ(likelyDelimiter("1,60", ';'), 0);
    EXPECT_EQ(likelyDelimiter("\x1b]0;owned", ','), 0);
    EXPECT_EQ(likelyDelimiter("1.10", ','), 0);
    EXPECT_EQ(likelyDelimiter("5\t6", ','), '\t');
}

// ---- Other encodings ---------------------------------------------------------

// All the UTF-8 an IconvSource gives for `bytes` handed in `step` bytes at a
// time and taken out `take` bytes at a time, or the ReadError's message.
std::string converted(const std::string& bytes, const std::string& encoding, std::size_t step, std::size_t take) {
    quorvane::cli::IconvSource source(std::make_unique<TextSource>(bytes, step), encoding, "x", "\"f\"");
    std::string all;
    try {
        std::vector<char> buffer(take);
        while (std::size_t n = source.read(buffer.data(), buffer.size())) all.append(buffer.data(), n);
    } catch (const quorvane::cli::ReadError& e) {
        return e.what();
    }
    return all;
}

TEST(Issue23_Encodings, ConvertedWhateverTheChunks) {
    for (std::size_t step : {std::size_t{1}, std::size_t{3}, std::size_t{1} << 16}) {
        for (std::size_t take : {std::size_t{1}, std::size_t{1} << 16}) {
            EXPECT_EQ(converted("Geb\xFChr;\xA3" "5\n", "ISO-8859-1", step, take), "Geb\xC3\xBChr;\xC2\xA3" "5\n");
            EXPECT_EQ(converted("\x80 5", "CP1252", step, take), "\xE2\x82\xAC 5");
            // Big-endian with its mark; "\xD8\x3D\xDE\x00" is U+1F600, a surrogate pair.
            EXPECT_EQ(converted(std::string("\xFE\xFF\0" "5\xD8\x3D\xDE\x00", 8), "UTF-16", step, take),
                      "5\xF0\x9F\x98\x80");
            EXPECT_EQ(converted(std::string("\xFF\xFE" "5\0", 4), "UTF-16", step, take), "5");
            EXPECT_EQ(converted("5\x81", "CP1252", step, take),
                      "cannot read \"f\" as x: the byte \\x81 at offset 1 is no x character");
            EXPECT_EQ(converted(std::string("\xFF\xFE" "5", 3), "UTF-16", step, take),
                      "cannot read \"f\" as x: the text ends inside a character");
            EXPECT_EQ(converted("", "UTF-16", step, take),
                      "cannot read \"f\" as x: UTF-16 text begins with a byte-order mark; without one, name its byte "
                      "order: --encoding=utf-16le or --encoding=utf-16be");
            EXPECT_EQ(converted("", "CP1252", step, take), "");
        }
    }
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
                  (std::vector<std::string>{"1:abc", "2!abc", "3:abc", "4:x"}));
        EXPECT_EQ(linesOf("", 3, step), (std::vector<std::string>{}));
        // Issue 23: CR alone ends a line; a byte-order mark is dropped.
        EXPECT_EQ(linesOf("\xEF\xBB\xBF" "a\rb\r", 10, step), (std::vector<std::string>{"1:a", "2:b"}));
        EXPECT_EQ(linesOf("a\r\rb\r\n\r\n", 10, step), (std::vector<std::string>{"1:a", "2:", "3:b", "4:"}));
        EXPECT_EQ(linesOf("\xEF\xBB\xBF", 10, step), (std::vector<std::string>{"1:"}));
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
        // A "\r" alone ends a line too.
        EXPECT_EQ(linesOf("abcd\rdef\r\n\n", 3, step), (std::vector<std::string>{"1!abc", "2:def", "3:"}))
            << "step " << step;
    }
}

}  // namespace
