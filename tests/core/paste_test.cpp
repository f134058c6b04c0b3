// Pasting several amounts into Edit1: cutting the text into cells, adding
// each as a typed entry, and the box about the cells left out.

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
const std::string kLimit = "Maximum number of items reached";

// "1", "2", ... up to `count`.
Texts counting(int count) {
    Texts cells;
    for (int i = 1; i <= count; ++i) cells.push_back(std::to_string(i));
    return cells;
}

// ---- Cutting the text into cells ----------------------------------------------------

struct SplitCase {
    std::string name;
    std::string text;
    bool addsEntries;
    std::string plainText;
    Texts cells;
};
void PrintTo(const SplitCase& row, std::ostream* os) { *os << row.name; }

class SplitPasted : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitPasted, IntoCellsOrAPlainPaste) {
    const SplitCase& c = GetParam();
    const PastedText pasted = SplitPastedText(c.text);
    EXPECT_EQ(pasted.addsEntries, c.addsEntries);
    EXPECT_EQ(pasted.plainText, c.plainText);
    EXPECT_EQ(pasted.cells, c.cells);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitPasted,
    ::testing::Values(
        SplitCase{"OneLineWithoutBreak", "12.50", false, "12.50", {}},
        SplitCase{"OneCellWithWindowsBreak", "12.50\r\n", false, "12.50", {}},
        SplitCase{"OneCellWithBlankLinesAround", "\n\n12.50\n \n", false, "12.50", {}},
        SplitCase{"OneCellWithTrailingTab", "5\t", false, "5", {}},
        SplitCase{"PlainTextKeepsItsSpaces", " 5 ", false, " 5 ", {}},
        SplitCase{"Empty", "", false, "", {}},
        SplitCase{"OnlyBreaksAndSpaces", "\n \n", false, "", {}},
        SplitCase{"Column", "10\n20\n", true, "", {"10", "20"}},
        SplitCase{"ColumnWithoutLastBreak", "10\n20", true, "", {"10", "20"}},
        SplitCase{"WindowsColumn", "10\r\n20\r\n", true, "", {"10", "20"}},
        SplitCase{"OldMacColumn", "10\r20\r", true, "", {"10", "20"}},
        SplitCase{"RowOfCells", "10\t20", true, "", {"10", "20"}},
        SplitCase{"RowsOfCells", "10\t20\r\n30", true, "", {"10", "20", "30"}},
        SplitCase{"EmptyCellsOfARowDropped", "10\t\t20\t", true, "", {"10", "20"}},
        SplitCase{"BlankLinesDropped", "Amount\n\n 5\n  ", true, "", {"Amount", " 5"}},
        SplitCase{"CellsKeepTheirCharacters", " 5 \n1,234.56\n0", true, "", {" 5 ", "1,234.56", "0"}}),
    rowName<SplitCase>);

// ---- Adding the cells ---------------------------------------------------------------

using Paste = CoreTest;

TEST_F(Paste, FiveLinesAddEveryOneAsTypedAndShowNoBox) {
    const Texts cells{"1608.5", "12.50", "-3", "00", "7/8"};
    const PasteReport report = PasteAmounts(state, window, cells);
    EXPECT_EQ(window.numbers(), cells);
    EXPECT_EQ(caption(Caption::NumofNum), "5");
    EXPECT_EQ(state.EntryCount, 5);
    EXPECT_EQ(report.cells, 5);
    EXPECT_EQ(report.added, 5);
    EXPECT_TRUE(report.leftOut.empty());
    EXPECT_EQ(PasteSummary(report), "");
    EXPECT_TRUE(window.informations().empty());
}

TEST_F(Paste, EachCellGoesThroughTheEnterKeyOfEdit1) {
    // The same operations as typing each cell and pressing Enter, and then
    // the text Edit1 held before put back.
    PasteAmounts(state, window, {"10", "x", "0"});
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
    PasteAmounts(state, window, {"10", "20"});
    EXPECT_EQ(window.numbers(), (Texts{"4", "10", "20"}));
    EXPECT_EQ(window.editText(EditField::Edit1), "99");
}

TEST_F(Paste, LinesTheCheckRefusesAreListedWithTheirReason) {
    // A spreadsheet column with its header, thousands separators, a zero and a blank line.
    const PastedText pasted = SplitPastedText("Amount\r\n1,234.56\r\n\r\n0\r\n12.50\r\n \r\n-3\r\n0.0\r\n");
    ASSERT_TRUE(pasted.addsEntries);
    const PasteReport report = PasteAmounts(state, window, pasted.cells);
    EXPECT_EQ(window.numbers(), (Texts{"12.50", "-3", "0.0"}));
    EXPECT_EQ(caption(Caption::NumofNum), "3");
    EXPECT_TRUE(window.informations().empty());  // the check itself discards silently
    EXPECT_EQ(PasteSummary(report),
              "3 of 6 lines added. Not added:\n"
              "\"Amount\" (not a plain number)\n"
              "\"1,234.56\" (not a plain number)\n"
              "\"0\" (a lone 0)");
}

TEST_F(Paste, ThirtyFiveLinesFillTheListAndStopAtTheLimitOnce) {
    const PasteReport report = PasteAmounts(state, window, counting(35));
    EXPECT_EQ(window.numbers(), counting(30));
    EXPECT_EQ(caption(Caption::NumofNum), "30");
    EXPECT_EQ(window.informations(), Texts{kLimit});
    EXPECT_EQ(window.editText(EditField::Edit1), "");
    EXPECT_EQ(PasteSummary(report),
              "30 of 35 lines added. Not added:\n"
              "\"31\" (the list is full)\n\"32\" (the list is full)\n\"33\" (the list is full)\n"
              "\"34\" (the list is full)\n\"35\" (the list is full)");
}

TEST_F(Paste, IntoANearlyFullListLeavesTheEntriesThere) {
    addEntries(counting(28));
    const PasteReport report = PasteAmounts(state, window, {"0", "100", "200", "300"});
    Texts expected = counting(28);
    expected.insert(expected.end(), {"100", "200"});
    EXPECT_EQ(window.numbers(), expected);
    EXPECT_EQ(window.informations(), Texts{kLimit});
    EXPECT_EQ(PasteSummary(report),
              "2 of 4 lines added. Not added:\n\"0\" (a lone 0)\n\"300\" (the list is full)");
}

TEST_F(Paste, MoreThanTenLeftOutAreCountedAfterTheTenth) {
    Texts cells(12, "0");
    cells.push_back("5");
    const PasteReport report = PasteAmounts(state, window, cells);
    std::string expected = "1 of 13 lines added. Not added:";
    for (int i = 0; i < 10; ++i) expected += "\n\"0\" (a lone 0)";
    expected += "\nand 2 more";
    EXPECT_EQ(PasteSummary(report), expected);
}

TEST_F(Paste, LongLinesAreShortenedInTheBoxWithoutCuttingACharacter) {
    const std::string header(50, 'A');
    std::string euros;
    for (int i = 0; i < 41; ++i) euros += "\xE2\x82\xAC";  // "€", three bytes each
    std::string forty;
    for (int i = 0; i < 40; ++i) forty += "\xE2\x82\xAC";
    const PasteReport report = PasteAmounts(state, window, {header, euros, forty});
    std::string shortEuros;
    for (int i = 0; i < 37; ++i) shortEuros += "\xE2\x82\xAC";
    EXPECT_EQ(PasteSummary(report), "0 of 3 lines added. Not added:\n\"" + std::string(37, 'A') +
                                        "...\" (not a plain number)\n\"" + shortEuros +
                                        "...\" (not a plain number)\n\"" + forty + "\" (not a plain number)");
}

TEST_F(Paste, AfterASuccessTheLockRefusesOnceAndNothingIsAdded) {
    addEntries({"10", "20"});
    window.answers = {Answer::No};
    runWith("10");
    ASSERT_TRUE(state.SuccessFound);
    window.userTypes(EditField::Edit1, "7");
    const PasteReport report = PasteAmounts(state, window, {"1", "2", "3"});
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
        if (call == 1) report = PasteAmounts(state, window, {"5", "6", "7"});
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
