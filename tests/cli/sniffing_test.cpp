// The examples of the headers of the units that tell what a text is and
// what a refused amount needs: the separator, the totals, the decimal point
// of json and csv, and the hints.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "amount/text.h"
#include "cli/amount_hints.h"
#include "cli/arguments.h"
#include "cli/match_writer.h"
#include "cli/statement_run.h"
#include "cli/text_sniffer.h"
#include "cli/total_rows.h"
#include "tests/support/row_name.h"

namespace {

using namespace quorvane::cli;

struct SniffRow {
    const char* name;
    std::string head;
    bool whole;
    std::optional<char> delimiter;
};

class Issue32_Sniff : public ::testing::TestWithParam<SniffRow> {};

TEST_P(Issue32_Sniff, TellsTheSeparator) {
    EXPECT_EQ(sniffDelimiter(GetParam().head, GetParam().whole), GetParam().delimiter);
}

INSTANTIATE_TEST_SUITE_P(Heads, Issue32_Sniff, ::testing::Values(
    SniffRow{"HeaderWithoutComma", "Date;Amount\n2024-01-02;-187,40\n", true, ';'},
    SniffRow{"Tabs", "a\tb\n1,5\t2\n", true, '\t'},
    SniffRow{"Commas", "Date,Amount\n2024-01-02,10\n", true, std::nullopt},
    SniffRow{"BothSplitEveryRecordInTwo", "x;1,5\ny;2,5\n", true, std::nullopt},
    SniffRow{"DecimalCommasAlone", "12,50\n3\n", true, std::nullopt},
    SniffRow{"OneColumn", "10\n20\n", true, std::nullopt},
    SniffRow{"Empty", "", true, std::nullopt},
    // Only ";" gives every record the same number of fields.
    SniffRow{"CommasVaryInNumber", "a;1,5\nb;2,5,5\n", true, ';'},
    SniffRow{"PreambleAndBlankLines", "\xEF\xBB\xBF" "Konto;DE12\n\nDatum;Text;Betrag\n02.01.;Miete;-1.608,49\n", true,
             ';'},
    // A cut last record is not counted: "b" alone would say ";" splits nothing.
    SniffRow{"CutLastRecord", "Date;Amount\n1;2,5\nb", false, ';'},
    SniffRow{"QuotedSeparator", "Text,Amount\n\"a;b\",10\n", true, std::nullopt}),
    quorvane::testsupport::rowName<SniffRow>);

TEST(Issue32_Sniff, TheNotes) {
    EXPECT_EQ(delimiterNote(';'), "reading \";\"-separated fields; --delimiter=\";\" says so");
    EXPECT_EQ(delimiterNote('\t'), "reading tab-separated fields; --delimiter=tab says so");
    EXPECT_TRUE(beginsWithUtf16Mark("\xFF\xFE" "1"));
    EXPECT_TRUE(beginsWithUtf16Mark("\xFE\xFF"));
    EXPECT_FALSE(beginsWithUtf16Mark("\xEF\xBB\xBF"));
}

TEST(Issue32_TotalRows, TheLabels) {
    for (const char* yes : {"TOTAL", "Total:", "Grand Total", "Total AR", "  saldo ", "Opening balance", "Subtotal",
                            "Closing BALANCE", "Summe:", "Balance"}) {
        EXPECT_TRUE(isTotalLabel(yes)) << yes;
    }
    for (const char* no : {"Totals", "Grand", "Sub total", "", "Saldos", "Balanced", "Rent"}) {
        EXPECT_FALSE(isTotalLabel(no)) << no;
    }
}

TEST(Issue32_TotalRows, TheNote) {
    EXPECT_EQ(totalRowsNote({{5, "TOTAL"}}), "left out row 5 (\"TOTAL\"), a total or balance; --keep-total-rows keeps it");
    EXPECT_EQ(totalRowsNote({{5, "Summe"}, {9, "Saldo"}}),
              "left out rows 5 (\"Summe\") and 9 (\"Saldo\"), totals or balances; --keep-total-rows keeps them");
    std::vector<TotalRow> many;
    for (long row = 1; row <= 11; ++row) many.push_back({row, "T"});
    EXPECT_EQ(totalRowsNote(many), "left out rows 1 (\"T\"), 2 (\"T\"), 3 (\"T\"), 4 (\"T\"), 5 (\"T\"), 6 (\"T\"), "
                                   "7 (\"T\"), 8 (\"T\"), 9 (\"T\"), 10 (\"T\"), ... (11 rows), totals or balances; "
                                   "--keep-total-rows keeps them");
}

// The separator of one test, put back after it.
class Separator {
public:
    explicit Separator(const std::string& s) : before_(quorvane::decimalSeparator()) { quorvane::setDecimalSeparator(s); }
    ~Separator() { quorvane::setDecimalSeparator(before_); }

private:
    std::string before_;
};

TEST(Issue32_Hints, MachineNumbersHaveThePoint) {
    {
        Separator comma(",");
        EXPECT_EQ(machineNumber("-1234,56"), "-1234.56");
        EXPECT_EQ(machineNumber("0"), "0");
    }
    EXPECT_EQ(machineNumber("12.50"), "12.50");
}

TEST(Issue32_Hints, ReadingHints) {
    CliOptions plain;
    EXPECT_EQ(readingHint("-187,40", plain),
              " (the decimal separator in force is \".\"; with --decimal=, \"-187,40\" is read as a number)");
    EXPECT_EQ(readingHint("£84.20", plain), " (with --clean \"£84.20\" is read as 84.20)");
    EXPECT_EQ(readingHint("1.234,56", plain), " (with --clean --decimal=, \"1.234,56\" is read as 1234,56)");
    EXPECT_EQ(readingHint("1,000", plain), " (with --clean \"1,000\" is read as 1000)");
    EXPECT_EQ(readingHint("x", plain), "");
    CliOptions cleaning;
    cleaning.clean = true;
    EXPECT_EQ(readingHint("£84.20", cleaning), "");
    EXPECT_EQ(readingHint("1.608,49 €", cleaning), " (with --decimal=, \"1.608,49 €\" is read as 1608,49)");
    EXPECT_EQ(readingHint("1,60", cleaning),
              " (the decimal separator in force is \".\"; with --decimal=, \"1,60\" is read as a number)");
    Separator comma(",");
    EXPECT_EQ(readingHint("30.5", plain),
              " (the decimal separator in force is \",\"; with --decimal=. \"30.5\" is read as a number)");
}

TEST(Issue32_Hints, LimitAndSplitNumbers) {
    EXPECT_EQ(limitHint(30), " (the limit in force is 30 amounts; --limit=N takes up to 10000)");
    EXPECT_EQ(limitHint(10000), " (the limit in force is 10000 amounts, the most --limit takes)");
    CsvCell cents;
    cents.row = 2;
    cents.text = "40";
    cents.before = "2024-01-02;-187";
    EXPECT_EQ(splitNumberMessage(cents, ','),
              "row 2 \"40\" looks like the cents of \"2024-01-02;-187,40\" split at its decimal comma: the fields "
              "are separated by \";\" (--delimiter=\";\") and \",\" is the decimal separator (--decimal=,)");
    EXPECT_EQ(splitNumberMessage(cents, ';'), std::nullopt);
    CsvCell dated;
    dated.row = 2;
    dated.text = "10";
    dated.before = "2024-01-02";
    EXPECT_EQ(splitNumberMessage(dated, ','), std::nullopt);
    CsvCell described;
    described.row = 3;
    described.text = "12";
    described.before = "Rent; flat 3";
    EXPECT_EQ(splitNumberMessage(described, ','), std::nullopt);
    CsvCell first;
    first.row = 4;
    first.text = "2024-01-02\t-1'187";
    first.after = "40";
    EXPECT_EQ(splitNumberMessage(first, ','),
              "row 4 \"2024-01-02\t-1'187\" looks like a part of \"2024-01-02\t-1'187,40\" split at its decimal "
              "comma: the fields are separated by tabs (--delimiter=tab) and \",\" is the decimal separator "
              "(--decimal=,)");
}

// The reader's cells carry the label of a totals row and their neighbours.
TEST(Issue32_CsvCells, TotalLabelsAndNeighbours) {
    const std::string text = "Account;DE12\n\nDate;amount;Note\n1.1.;5;x\nTOTAL;5\n";
    TextSource source(text);
    CsvSettings settings;
    settings.delimiter = ';';
    settings.columnName = "Amount";
    std::vector<std::string> seen;
    readCsvColumn(source, settings, [&](const CsvCell& cell) {
        seen.push_back(std::to_string(cell.row) + ":" + cell.text + ":" + cell.totalLabel + ":" + cell.before + ":" +
                       cell.after);
        return true;
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"4:5::1.1.:x", "5:5:TOTAL:TOTAL:"}));
}

TEST(Issue32_Arguments, ShortOptionsAndStandardInput) {
    const auto parsed = [](std::vector<std::string_view> args) { return parseArguments(args); };
    EXPECT_EQ(parsed({"-h"}).action, Action::Help);
    EXPECT_EQ(parsed({"-V"}).action, Action::Version);
    EXPECT_EQ(parsed({"--", "-h"}).options.amounts, (std::vector<std::string>{"-h"}));
    EXPECT_EQ(parsed({"-"}).options.input, "-");
    EXPECT_EQ(parsed({"-"}).options.inputFile(), std::nullopt);
    EXPECT_EQ(parsed({"--input=-"}).options.inputFile(), std::nullopt);
    EXPECT_EQ(parsed({"--input=x.csv"}).options.inputFile(), "x.csv");
    EXPECT_EQ(parsed({"5", "-"}).options.amounts, (std::vector<std::string>{"5", "-"}));
    EXPECT_EQ(parsed({"--skip-rows=Total", "--skip-rows=Summe"}).options.skipRows,
              (std::vector<std::string>{"Total", "Summe"}));
    EXPECT_EQ(parsed({"--keep-total-rows", "--keep-total-rows"}).error, "\"--keep-total-rows\" given twice");
}

}  // namespace
