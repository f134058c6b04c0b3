// Pasting several amounts into Edit1: reading the rows and cells, making
// exported money plain, the shape of a paste, adding each cell as a typed
// entry, and the box about the cells left out.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/paste.h"
#include "tests/core/core_fixture.h"

namespace quorvane {
namespace {

const std::string kLock = "Success achieved, click the Clear button.";
const std::string kStopFirst = "Stop the search before changing the list.";

// "1", "2", ... up to `count`.
Texts counting(int count) {
    Texts cells;
    for (int i = 1; i <= count; ++i) cells.push_back(std::to_string(i));
    return cells;
}

// "1\n2\n..." up to `count`, one amount a row.
std::string countingRows(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += std::to_string(i) + "\n";
    return text;
}

// ---- Reading the rows and cells ---------------------------------------------------

TEST(PastedRows, EndAtEveryKindOfLineBreakAndOnlyOnceAtCrLf) {
    PastedRows rows("10\r\n20\n\n30\r40\r\n");
    Texts seen;
    for (std::string_view row; rows.next(row);) seen.emplace_back(row);
    EXPECT_EQ(seen, (Texts{"10", "20", "", "30", "40"}));
}

TEST(PastedRows, CellsAreCutAtTabs) {
    EXPECT_EQ(cellOf("10\t1006", 0), "10");
    EXPECT_EQ(cellOf("10\t1006", 1), "1006");
    EXPECT_EQ(cellOf("10\t1006", 2), "");
    EXPECT_EQ(cellOf("\t\t5", 2), "5");
    EXPECT_EQ(cellCount("10\t\t20"), 3);
    EXPECT_EQ(cellCount(""), 1);
}

// ---- A cell made plain before it reaches the field -----------------------------------

struct PlainCase {
    std::string name;
    std::string separator;
    std::string cell;
    std::string plain;
    bool amount;
};
void PrintTo(const PlainCase& row, std::ostream* os) { *os << row.name; }

class Issue21_PlainCell : public ::testing::TestWithParam<PlainCase> {};

TEST_P(Issue21_PlainCell, ExportedMoneyBecomesItsPlainAmount) {
    const PlainCase& c = GetParam();
    const SeparatorScope separator(c.separator);
    EXPECT_EQ(plainCellText(c.cell), c.plain);
    EXPECT_EQ(isAmountCell(c.cell), c.amount);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Issue21_PlainCell,
    ::testing::Values(PlainCase{"Thousands", ".", "1,234.56", "1234.56", true},
                      PlainCase{"Dollars", ".", "$12.00", "12.00", true},
                      PlainCase{"Parentheses", ".", "(5.00)", "-5.00", true},
                      PlainCase{"TrailingMinus", ".", "12.00-", "-12.00", true},
                      PlainCase{"EurosWithComma", ",", "1.234,56 \xE2\x82\xAC", "1234,56", true},
                      PlainCase{"CommaFormUnderPoint", ".", "1.234,56 \xE2\x82\xAC", "1.234,56 \xE2\x82\xAC", false},
                      PlainCase{"PointFormUnderComma", ",", "1,234.56", "1,234.56", false},
                      PlainCase{"PlainStaysPlain", ".", "1608.5", "1608.5", true},
                      PlainCase{"SpacesAround", ".", " 5 ", "5", true},
                      PlainCase{"FractionAsTyped", ".", "7/8", "7/8", true},
                      PlainCase{"LoneZero", ".", "0", "0", true},
                      PlainCase{"Header", ".", "Amount", "Amount", false},
                      PlainCase{"Blank", ".", "  ", "  ", false}),
    rowName<PlainCase>);

// A code of letters beside digits is money only when it is a currency's.
INSTANTIATE_TEST_SUITE_P(
    Issue31_Codes, Issue21_PlainCell,
    ::testing::Values(PlainCase{"CurrencyCode", ".", "USD 12.00", "12.00", true},
                      PlainCase{"CurrencyCodeAfter", ".", "12.00 EUR", "12.00", true},
                      PlainCase{"InvoiceNumber", ".", "INV-1001", "INV-1001", false},
                      PlainCase{"StockKeepingUnit", ".", "SKU-20.5", "SKU-20.5", false},
                      PlainCase{"MonthBefore", ".", "JAN-12", "JAN-12", false},
                      PlainCase{"MonthAfter", ".", "12-JAN", "12-JAN", false},
                      PlainCase{"Reference", ".", "REF1001", "REF1001", false}),
    rowName<PlainCase>);

// ---- The shape of a paste ------------------------------------------------------------

using Kind = PasteShape::Kind;

struct ShapeCase {
    std::string name;
    std::string text;
    Kind kind;
    std::string plainText;
    int column;
};
void PrintTo(const ShapeCase& row, std::ostream* os) { *os << row.name; }

class ShapeOfPasted : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeOfPasted, PlainColumnRowOrColumns) {
    const ShapeCase& c = GetParam();
    const PasteShape shape = ShapeOfPaste(c.text);
    EXPECT_EQ(shape.kind, c.kind);
    EXPECT_EQ(shape.plainText, c.plainText);
    if (c.kind == Kind::Column) {
        EXPECT_EQ(shape.column, c.column);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShapeOfPasted,
    ::testing::Values(
        ShapeCase{"OneLineWithoutBreak", "12.50", Kind::Plain, "12.50", 0},
        ShapeCase{"OneCellWithWindowsBreak", "12.50\r\n", Kind::Plain, "12.50", 0},
        ShapeCase{"OneCellWithBlankLinesAround", "\n\n12.50\n \n", Kind::Plain, "12.50", 0},
        ShapeCase{"OneCellWithTrailingTab", "5\t", Kind::Plain, "5", 0},
        ShapeCase{"PlainTextKeepsItsSpaces", " 5 ", Kind::Plain, " 5 ", 0},
        ShapeCase{"Empty", "", Kind::Plain, "", 0},
        ShapeCase{"OnlyBreaksAndSpaces", "\n \n", Kind::Plain, "", 0},
        ShapeCase{"Column", "10\n20\n", Kind::Column, "", 0},
        ShapeCase{"WindowsColumn", "10\r\n20\r\n", Kind::Column, "", 0},
        ShapeCase{"OldMacColumn", "10\r20\r", Kind::Column, "", 0},
        ShapeCase{"ColumnBesideAnEmptyOne", "\t10\r\n\t20\r\n", Kind::Column, "", 1},
        ShapeCase{"RowOfCells", "10\t20", Kind::Row, "", 0},
        ShapeCase{"RowWithEmptyCells", "10\t\t20\t\n", Kind::Row, "", 0},
        ShapeCase{"RowsOfTwoCells", "10\t20\r\n30\t40\r\n", Kind::Columns, "", 0}),
    rowName<ShapeCase>);

TEST(ShapeOfPasted, Issue21_ColumnsAreNamedAndTheFirstOfAmountsIsPreselected) {
    // Invoice numbers first, a notes column, then the amounts: the first
    // column of nothing but amounts is the invoice numbers', so a column of
    // text before them makes the amounts column the one preselected.
    const PasteShape shape =
        ShapeOfPaste("Note\tAmount\tInvoice\r\nrent\t$1,337.30\t1006\r\nfee\t(618.24)\t1007\r\n"
                     "\t12.00-\t1008\r\nx\t5\t1009\r\n");
    ASSERT_EQ(shape.kind, Kind::Columns);
    ASSERT_EQ(shape.columns.size(), 3U);
    EXPECT_EQ(shape.columns[0].header, "Note");
    EXPECT_EQ(shape.columns[0].firstCells, (Texts{"rent", "fee", "x"}));
    EXPECT_FALSE(shape.columns[0].allAmounts);
    EXPECT_EQ(shape.columns[1].header, "Amount");
    EXPECT_EQ(shape.columns[1].firstCells, (Texts{"$1,337.30", "(618.24)", "12.00-"}));
    EXPECT_TRUE(shape.columns[1].allAmounts);
    EXPECT_EQ(shape.columns[2].header, "Invoice");
    EXPECT_TRUE(shape.columns[2].allAmounts);
    EXPECT_EQ(shape.preselected, 1);
}

TEST(ShapeOfPasted, Issue21_WithoutAColumnOfAmountsTheFirstIsPreselected) {
    const PasteShape shape = ShapeOfPaste("a\t1\nb\tx\n");
    ASSERT_EQ(shape.kind, Kind::Columns);
    EXPECT_FALSE(shape.columns[0].allAmounts);
    EXPECT_FALSE(shape.columns[1].allAmounts);
    EXPECT_EQ(shape.columns[1].header, "");  // "1" is an amount, no header
    EXPECT_EQ(shape.preselected, 0);
}

TEST(ShapeOfPasted, Issue24_OnlyTheFirst64ColumnsAreOffered) {
    std::string row;
    for (int column = 0; column < 100; ++column) row += std::to_string(column + 1) + "\t";
    const PasteShape shape = ShapeOfPaste(row + "\r\n" + row + "\r\n");
    ASSERT_EQ(shape.kind, Kind::Columns);
    ASSERT_EQ(shape.columns.size(), static_cast<std::size_t>(kChoosableColumns));
    EXPECT_EQ(shape.columns.back().column, kChoosableColumns - 1);
}

TEST(ShapeOfPasted, Issue24_ARowOfMillionsOfCellsIsReadInOnePass) {
    std::string row;
    for (int i = 0; i < 2000000; ++i) row += "7\t";
    EXPECT_EQ(ShapeOfPaste(row).kind, Kind::Row);
    ReconcileState state;
    RecordingWindow window;
    ClearBtnClick(state, window);
    const PasteReport report = PasteAmounts(state, window, row, PasteChoice{true, 0});
    EXPECT_EQ(report.pasted, 2000000);
    EXPECT_EQ(report.added, 30);
    EXPECT_EQ(PasteSummary(report).substr(0, 34), "30 of 2000000 cells added. Not add");
}

TEST(ShapeOfPasted, APlainTextIsCutToWhatTheFieldHolds) {
    std::string text(kEdit1MaxLength - 1, '1');
    text += "\xE2\x82\xAC";  // "€" straddles the field's end: it is left out whole
    text += std::string(100, '2');
    const PasteShape shape = ShapeOfPaste(text);
    EXPECT_EQ(shape.kind, Kind::Plain);
    EXPECT_EQ(shape.plainText, std::string(kEdit1MaxLength - 1, '1'));
}

// ---- The line that names a column in the choice ----------------------------------------

struct ColumnLineCase {
    std::string name;
    PastedColumn column;
    std::string line;
};
void PrintTo(const ColumnLineCase& row, std::ostream* os) { *os << row.name; }

class Issue22_ColumnLine : public ::testing::TestWithParam<ColumnLineCase> {};

TEST_P(Issue22_ColumnLine, NamesTheColumnByItsHeaderAndFirstCells) {
    EXPECT_EQ(ColumnLine(GetParam().column), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Issue22_ColumnLine,
    ::testing::Values(
        ColumnLineCase{"HeaderAlone", {0, "Amount", {}, false}, "Column 1: Amount"},
        ColumnLineCase{"OneCellNoHeader", {0, "", {"5"}, true}, "Column 1: 5"},
        ColumnLineCase{"TwoCellsNoHeader", {1, "", {"1006", "1007"}, true}, "Column 2: 1006, 1007"},
        ColumnLineCase{"ThreeCellsMayHaveMore", {1, "", {"1006", "1007", "1008"}, true},
                       "Column 2: 1006, 1007, 1008, ..."},
        ColumnLineCase{"HeaderAndOneCell", {2, "No", {"5"}, true}, "Column 3: No (5)"},
        ColumnLineCase{"HeaderAndThreeCells", {0, "Amount", {"$1,337.30", "$618.24", "($40.00)"}, true},
                       "Column 1: Amount ($1,337.30, $618.24, ($40.00), ...)"},
        ColumnLineCase{"ShortenedCellsAsShown", {63, "Euro \xE2\x82\xAC", {std::string(37, '1') + "..."}, false},
                       "Column 64: Euro \xE2\x82\xAC (" + std::string(37, '1') + "...)"}),
    rowName<ColumnLineCase>);

TEST(Issue22_ColumnLine, TheLinesOfAPasteOfAmountsAndInvoices) {
    const PasteShape shape = ShapeOfPaste("Amount\tInvoice\r\n$1,337.30\t1006\r\n$618.24\t1007\r\n");
    ASSERT_EQ(shape.kind, Kind::Columns);
    ASSERT_EQ(shape.columns.size(), 2U);
    EXPECT_EQ(ColumnLine(shape.columns[0]), "Column 1: Amount ($1,337.30, $618.24)");
    EXPECT_EQ(ColumnLine(shape.columns[1]), "Column 2: Invoice (1006, 1007)");
}

// ---- Adding the cells ---------------------------------------------------------------

class Paste : public CoreTest {
protected:
    PasteReport pasteColumn(const std::string& text, int column = 0) {
        return PasteAmounts(state, window, text, PasteChoice{false, column});
    }
};

TEST_F(Paste, FiveLinesAddEveryOneAsTypedAndShowNoBox) {
    const PasteReport report = pasteColumn("1608.5\n12.50\n-3\n00\n7/8\n");
    EXPECT_EQ(window.numbers(), (Texts{"1608.5", "12.50", "-3", "00", "7/8"}));
    EXPECT_EQ(caption(Caption::NumofNum), "5");
    EXPECT_EQ(state.EntryCount, 5);
    EXPECT_EQ(report.pasted, 5);
    EXPECT_EQ(report.added, 5);
    EXPECT_EQ(report.leftOutCount, 0);
    EXPECT_EQ(PasteSummary(report), "");
    EXPECT_TRUE(window.informations().empty());
}

TEST_F(Paste, Issue31_InvoiceNumbersBesideAmountsAddNoInventedAmounts) {
    const PasteReport report = pasteColumn("12.00 EUR\nINV-1001\nSKU-20.5\nJAN-12\n12-JAN\nREF1001\n$5\n");
    EXPECT_EQ(window.numbers(), (Texts{"12.00", "5"}));
    EXPECT_EQ(report.added, 2);
    EXPECT_EQ(report.leftOutCount, 5);
    EXPECT_EQ(PasteSummary(report), "2 of 7 rows added. Not added:\n"
                                    "\"INV-1001\" (not a plain number)\n\"SKU-20.5\" (not a plain number)\n"
                                    "\"JAN-12\" (not a plain number)\n\"12-JAN\" (not a plain number)\n"
                                    "\"REF1001\" (not a plain number)");
}

TEST_F(Paste, EachCellGoesThroughTheEnterKeyOfEdit1) {
    // The same operations as typing each cell and pressing Enter, and then
    // the text Edit1 held before put back.
    PasteAmounts(state, window, "10\tx\t0", PasteChoice{true, 0});
    const Texts pasted = window.log();

    ReconcileState typedState;
    RecordingWindow typed;
    ClearBtnClick(typedState, typed);
    typed.clearLog();
    for (const char* cell : {"10", "x", "0"}) {
        typed.setEditText(EditField::Edit1, cell);
        Edit1KeyDown(typedState, typed, kEnterKey);
    }
    typed.setEditText(EditField::Edit1, "");
    EXPECT_EQ(pasted, typed.log());
}

TEST_F(Paste, WhatWasTypedInEdit1StaysThere) {
    addEntries({"4"});
    window.userTypes(EditField::Edit1, "99");
    pasteColumn("10\n20");
    EXPECT_EQ(window.numbers(), (Texts{"4", "10", "20"}));
    EXPECT_EQ(window.editText(EditField::Edit1), "99");
}

TEST_F(Paste, Issue21_ExportedMoneyIsAddedAsItsPlainAmount) {
    const PasteReport report = pasteColumn("Amount\r\n1,234.56\r\n$12.00\r\n(5.00)\r\n12.00-\r\n");
    EXPECT_EQ(window.numbers(), (Texts{"1234.56", "12.00", "-5.00", "-12.00"}));
    EXPECT_EQ(report.pasted, 4);  // the header is no row of amounts
    EXPECT_EQ(PasteSummary(report), "");
    EXPECT_TRUE(window.informations().empty());
}

TEST_F(Paste, Issue21_MoneyInTheRegionalSeparatorIsAddedInIt) {
    const SeparatorScope separator(",");
    const PasteReport report = pasteColumn("1.234,56 \xE2\x82\xAC\n-7,50 \xE2\x82\xAC\n1,234.56\n");
    EXPECT_EQ(window.numbers(), (Texts{"1234,56", "-7,50"}));
    EXPECT_EQ(PasteSummary(report), "2 of 3 rows added. Not added:\n"
                                    "\"1,234.56\" (\".\" after the decimal separator)");
}

TEST_F(Paste, Issue21_TheChosenColumnAloneIsAddedAndItsHeaderSkipped) {
    const std::string block = "Amount\tInvoice\r\n1337.30\t1006\r\n618.24\t1007\r\n\t1008\r\n40.00\t1009\r\n";
    const PasteReport report = pasteColumn(block, 0);
    EXPECT_EQ(window.numbers(), (Texts{"1337.30", "618.24", "40.00"}));
    EXPECT_EQ(report.pasted, 3);  // the row without an amount holds no cell of the column
    EXPECT_EQ(report.added, 3);
    EXPECT_TRUE(window.informations().empty());
}

TEST_F(Paste, Issue21_TheSummaryCountsRowsOfTheChosenColumn) {
    // 200 rows of an amount that is no plain number and an invoice number.
    std::string block = "Amount\tInvoice\r\n";
    for (int i = 0; i < 200; ++i) block += "12,34\t" + std::to_string(1000 + i) + "\r\n";
    const PasteReport report = pasteColumn(block, 0);
    EXPECT_TRUE(window.numbers().empty());
    std::string expected = "0 of 200 rows added. Not added:";
    for (int i = 0; i < 10; ++i) expected += "\n\"12,34\" (the thousands separators do not group the digits in threes)";
    expected += "\nand 190 more";
    EXPECT_EQ(PasteSummary(report), expected);
}

TEST_F(Paste, Issue21_TheCellsOfOneRowAreCountedAsCells) {
    const PasteReport report = PasteAmounts(state, window, "10\t\tInvoice\t0\r\n", PasteChoice{true, 0});
    EXPECT_EQ(window.numbers(), Texts{"10"});
    EXPECT_EQ(PasteSummary(report), "1 of 3 cells added. Not added:\n"
                                    "\"Invoice\" (not a plain number)\n\"0\" (a lone 0)");
}

TEST_F(Paste, LinesTheCheckRefusesAreListedWithTheirReason) {
    // A spreadsheet column with its header, a zero, a blank line and cells no
    // cleaning makes an amount of.
    const PasteReport report = pasteColumn("Amount\r\n1,60\r\n\r\n0\r\n12.50\r\n \r\n-3\r\n0.0\r\n5 apples\r\n");
    EXPECT_EQ(window.numbers(), (Texts{"12.50", "-3", "0.0"}));
    EXPECT_EQ(caption(Caption::NumofNum), "3");
    EXPECT_TRUE(window.informations().empty());  // the check itself discards silently
    EXPECT_EQ(PasteSummary(report),
              "3 of 6 rows added. Not added:\n"
              "\"1,60\" (the thousands separators do not group the digits in threes)\n"
              "\"0\" (a lone 0)\n"
              "\"5 apples\" (not a plain number)");
}

TEST_F(Paste, Issue21_FortyRowsFillTheListWithOneSummaryAndNoLimitBox) {
    const PasteReport report = pasteColumn(countingRows(40));
    EXPECT_EQ(window.numbers(), counting(30));
    EXPECT_EQ(caption(Caption::NumofNum), "30");
    EXPECT_TRUE(window.informations().empty());  // no "Maximum number of items reached"
    EXPECT_EQ(window.editText(EditField::Edit1), "");
    std::string expected = "30 of 40 rows added. Not added:";
    for (int i = 31; i <= 40; ++i) expected += "\n\"" + std::to_string(i) + "\" (the list is full)";
    // Issue 35: the last line says where all of them can be searched.
    expected += "\nTo search all of them: quorvane-cli --limit=N takes up to N amounts.";
    EXPECT_EQ(PasteSummary(report), expected);
}

TEST_F(Paste, IntoANearlyFullListLeavesTheEntriesThere) {
    addEntries(counting(28));
    const PasteReport report = pasteColumn("0\n100\n200\n300\nx\n");
    Texts expected = counting(28);
    expected.insert(expected.end(), {"100", "200"});
    EXPECT_EQ(window.numbers(), expected);
    EXPECT_TRUE(window.informations().empty());
    // After the list is full a cell the check refuses keeps its own reason.
    EXPECT_EQ(PasteSummary(report), "2 of 5 rows added. Not added:\n\"0\" (a lone 0)\n"
                                    "\"300\" (the list is full)\n\"x\" (not a plain number)\n"
                                    "To search all of them: quorvane-cli --limit=N takes up to N amounts.");
}

TEST_F(Paste, MoreThanTenLeftOutAreCountedAfterTheTenth) {
    std::string text;
    for (int i = 0; i < 12; ++i) text += "0\n";
    text += "5\n";
    const PasteReport report = pasteColumn(text);
    std::string expected = "1 of 13 rows added. Not added:";
    for (int i = 0; i < 10; ++i) expected += "\n\"0\" (a lone 0)";
    expected += "\nand 2 more";
    EXPECT_EQ(PasteSummary(report), expected);
}

TEST_F(Paste, Issue24_AfterTheListIsFullAndTenAreListedTheRestIsOnlyCounted) {
    // A million rows: every one is counted, none after the fortieth goes
    // anywhere near the field.
    const PasteReport report = pasteColumn(countingRows(1000000));
    EXPECT_EQ(report.pasted, 1000000);
    EXPECT_EQ(report.added, 30);
    EXPECT_EQ(report.leftOutCount, 1000000 - 30);
    EXPECT_EQ(report.leftOut.size(), 10U);
    long edits = 0;
    for (const std::string& line : window.log()) edits += line.starts_with("setEditText(Edit1") ? 1 : 0;
    EXPECT_LE(edits, 2 * 30 + 2);  // each added cell in and out, and the text before put back
}

TEST_F(Paste, ACellLongerThanTheFieldIsLeftOut) {
    const std::string longCell(kEdit1MaxLength + 1, '7');
    const PasteReport report = pasteColumn("5\n" + longCell + "\n");
    EXPECT_EQ(window.numbers(), Texts{"5"});
    EXPECT_EQ(PasteSummary(report), "1 of 2 rows added. Not added:\n\"" + std::string(37, '7') +
                                        "...\" (longer than the field holds)");
}

TEST_F(Paste, LongLinesAreShortenedInTheBoxWithoutCuttingACharacter) {
    const std::string header(50, 'A');
    std::string euros;
    for (int i = 0; i < 41; ++i) euros += "\xE2\x82\xAC";  // "€", three bytes each
    std::string forty;
    for (int i = 0; i < 40; ++i) forty += "\xE2\x82\xAC";
    const PasteReport report = PasteAmounts(state, window, header + "\t" + euros + "\t" + forty, PasteChoice{true, 0});
    std::string shortEuros;
    for (int i = 0; i < 37; ++i) shortEuros += "\xE2\x82\xAC";
    EXPECT_EQ(PasteSummary(report), "0 of 3 cells added. Not added:\n\"" + std::string(37, 'A') +
                                        "...\" (not a plain number)\n\"" + shortEuros +
                                        "...\" (not a plain number)\n\"" + forty + "\" (not a plain number)");
}

TEST_F(Paste, AfterASuccessTheLockRefusesOnceAndNothingIsAdded) {
    addEntries({"10", "20"});
    window.answers = {Answer::No};
    runWith("10");
    ASSERT_TRUE(state.SuccessFound);
    window.userTypes(EditField::Edit1, "7");
    const PasteReport report = PasteAmounts(state, window, "1\n2\n3", PasteChoice{});
    EXPECT_EQ(window.numbers(), (Texts{"10", "20"}));
    EXPECT_EQ(window.informations(), Texts{kLock});
    EXPECT_TRUE(report.refusedByLock);
    EXPECT_EQ(report.added, 0);
    EXPECT_EQ(PasteSummary(report), "");  // the lock's message has said it
    EXPECT_EQ(window.editText(EditField::Edit1), "7");
}

TEST_F(Paste, DuringARunTheRunRefusesOnceAndNothingIsAdded) {
    addEntries(counting(12));
    PasteReport report;
    window.logEveryStep = false;
    window.onProcessEvents = [&](long call) {
        if (call == 1) report = PasteAmounts(state, window, "5\n6\n7", PasteChoice{});
    };
    runWith("1000");
    EXPECT_EQ(window.numbers(), counting(12));
    EXPECT_EQ(window.informations(), Texts{kStopFirst});
    EXPECT_TRUE(report.refusedByLock);
    EXPECT_EQ(PasteSummary(report), "");
    EXPECT_EQ(caption(Caption::Label4), "Solution Not Found");  // the run went on to its end
}

}  // namespace
}  // namespace quorvane
