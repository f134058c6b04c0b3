// The search run.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "amount/errors.h"
#include "amount/text.h"
#include "core/match.h"
#include "core/engine.h"
#include "core/search.h"
#include "tests/core/core_fixture.h"

namespace quorvane {
namespace {

const std::string kLock = "Success achieved, click the Clear button.";
const std::string kStopFirst = "Stop the search before changing the list.";
const std::string kQuestion = "Success..Continue Searching?";
// 10^38, typed as digits (the character check refuses an exponent), and its negative.
const std::string kTenTo38 = "1" + std::string(38, '0');
const std::string kMinusTenTo38 = "-" + kTenTo38;

// ---- Whole runs: entries, target, variance and answers -> what the window shows ----------

struct RunCase {
    std::string name;
    Texts entries;
    std::string sum;
    std::string variance;
    std::vector<Answer> answers;
    Texts results;          // ListBox2 afterwards
    std::string combLabel;
    std::string label4;
    std::string combTot;
    std::size_t questions;  // continue questions asked
    bool binaryOnly = false;  // the 48-bit test alone
};
void PrintTo(const RunCase& row, std::ostream* os) { *os << row.name; }

class SearchRun : public CoreTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(SearchRun, ShowsTheMatchesAndTheCount) {
    const RunCase& c = GetParam();
    addEntries(c.entries);
    ASSERT_EQ(window.numbers(), c.entries);
    window.answers.assign(c.answers.begin(), c.answers.end());
    state.ExactTest = !c.binaryOnly;
    runWith(c.sum, c.variance);
    EXPECT_EQ(window.results(), c.results);
    EXPECT_EQ(caption(Caption::CombLabel), c.combLabel);
    EXPECT_EQ(caption(Caption::Label4), c.label4);
    EXPECT_EQ(caption(Caption::CombTot), c.combTot);
    EXPECT_EQ(window.questions(), Texts(c.questions, kQuestion));
    EXPECT_EQ(state.SuccessFound, !c.results.empty());
    EXPECT_TRUE(window.informations().empty());
    EXPECT_EQ(window.gaugeProgress(), window.gaugeMax());
    EXPECT_FALSE(state.RunInProgress);
}

const Texts kTenTwentyThirty{"10", "20", "30"};

INSTANTIATE_TEST_SUITE_P(
    Cases, SearchRun,
    ::testing::Values(
        // 60, 50, 40 fail; 30 alone matches at K = 4.
        RunCase{"TenTwentyThirty_No", kTenTwentyThirty, "30", "0", {Answer::No},
                {"30.00", "-----"}, "3 of 7", "Success", "30.00", 1},
        // K = 3 (10 + 20) matches as well.
        RunCase{"TenTwentyThirty_AllYes", kTenTwentyThirty, "30", "0", {},
                {"30.00", "-----", "10.00", "20.00", "-----"}, "7 of 7", "Success", "30.00", 2},
        RunCase{"TenTwentyThirty_YesThenNo", kTenTwentyThirty, "30", "0", {Answer::Yes, Answer::No},
                {"30.00", "-----", "10.00", "20.00", "-----"}, "4 of 7", "Success", "30.00", 2},
        // Closing the box goes on like Yes.
        RunCase{"TenTwentyThirty_BoxClosed", kTenTwentyThirty, "30", "0", {Answer::Neither, Answer::Neither},
                {"30.00", "-----", "10.00", "20.00", "-----"}, "7 of 7", "Success", "30.00", 2},
        RunCase{"NoMatch", kTenTwentyThirty, "35", "0", {}, {}, "7", "Solution Not Found", "0", 0},
        // The rounded 10.10 + 20.20 lies 2^-35 above the rounded 30.30, but
        // the amounts as written add up: the exact test finds it.
        RunCase{"Issue18_DecimalsThatAddUpExactly", {"10.10", "20.20"}, "30.30", "0", {},
                {"10.10", "20.20", "-----"}, "3 of 3", "Success", "30.30", 1},
        RunCase{"Issue18_DecimalsMissByOneRoundingBinaryOnly", {"10.10", "20.20"}, "30.30", "0", {}, {}, "3",
                "Solution Not Found", "0", 0, true},
        RunCase{"DecimalsThatMeet", {"10.10", "20.10"}, "30.20", "0", {},
                {"10.10", "20.10", "-----"}, "3 of 3", "Success", "30.20", 1},
        RunCase{"HalvesThatMeet", {"12.50", "7.50"}, "20", "0", {Answer::No},
                {"12.50", "7.50", "-----"}, "0 of 3", "Success", "20.00", 1},
        // The rounded difference (about 0.0500000000175) exceeds the rounded
        // 0.05, but exactly the difference is the variance.
        RunCase{"Issue18_VarianceOfExactlyTheDifference", {"10.00", "10.05"}, "20", "0.05", {},
                {"10.00", "10.05", "-----"}, "3 of 3", "Success", "20.05", 1},
        RunCase{"Issue18_VarianceJustTooSmallBinaryOnly", {"10.00", "10.05"}, "20", "0.05", {}, {}, "3",
                "Solution Not Found", "0", 0, true},
        RunCase{"Issue18_TheNewUsersStatement", {"1337.30", "618.24", "1200.00", "455.10"}, "1955.54", "0",
                {Answer::No}, {"1337.30", "618.24", "-----"}, "12 of 15", "Success", "1955.54", 1},
        RunCase{"VarianceLargeEnough", {"10.00", "10.05"}, "20", "0.06", {Answer::No},
                {"10.00", "10.05", "-----"}, "0 of 3", "Success", "20.05", 1},
        // Within the variance below the target as well as above it.
        RunCase{"VarianceBelowTarget", {"19.96", "1"}, "20", "0.05", {},
                {"19.96", "-----"}, "3 of 3", "Success", "19.96", 1},
        RunCase{"NegativeVarianceExactTotal", {"5", "15"}, "20", "-1", {},
                {"5.00", "15.00", "-----"}, "3 of 3", "Success", "20.00", 1},
        RunCase{"NegativeVarianceNearTotal", {"5", "15"}, "20.001", "-1", {}, {}, "3",
                "Solution Not Found", "0", 0},
        // Typed as 5, listed from the loaded number; a lone point loads as 0.
        RunCase{"ListedFromLoadedValues", {".", "5", "0.001"}, "5", "0", {Answer::No},
                {"0.00", "5.00", "-----"}, "4 of 7", "Success", "5.00", 1},
        RunCase{"NegativeEntries", {"-3", "10", "-7"}, "0", "0", {},
                {"-3.00", "10.00", "-7.00", "-----"}, "7 of 7", "Success", "0.00", 1},
        RunCase{"TargetWithExponent", {"250", "750"}, "1e3", "0", {},
                {"250.00", "750.00", "-----"}, "3 of 3", "Success", "1000.00", 1}),
    rowName<RunCase>);

// The mend for the empty list: no combination is tested, not even the empty one.
TEST_F(CoreTest, Issue3_EmptyListFindsNothing) {
    runWith("0", "0");  // the empty combination's sum 0 would match this target
    EXPECT_TRUE(window.questions().empty());
    EXPECT_TRUE(window.results().empty());
    EXPECT_EQ(caption(Caption::CombLabel), "0");
    EXPECT_EQ(caption(Caption::Label4), "Solution Not Found");
    EXPECT_FALSE(state.SuccessFound);
    EXPECT_EQ(window.log(), (Texts{"caption PossTot = 0.00", "caption Label4 = ", "caption TotCombLabel = 0",
                                   "gauge max 0", "events", "gauge progress 0", "caption CombLabel = 0",
                                   "caption Label4 = Solution Not Found"}));
}

TEST_F(CoreTest, CombinationsRunFromAllEntriesDownToTheFirstAlone) {
    addEntries(kTenTwentyThirty);
    Texts tested;
    window.onProcessEvents = [&](long call) {
        if (call > 1) tested.push_back(state.BinaryDigitText);  // call 1 comes before the first combination
    };
    runWith("1000");
    EXPECT_EQ(tested, (Texts{"0111", "0110", "0101", "0100", "0011", "0010", "0001"}));
}

TEST_F(CoreTest, RunLoadsSelectsAndCounts) {
    addEntries({"1.25", "2.5", "4"});
    window.clearLog();
    runWith("100");
    EXPECT_EQ(window.selections(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(window.numbersSelected(), 2);
    EXPECT_EQ(caption(Caption::PossTot), "7.75");
    EXPECT_EQ(state.PossibleTotal, parseAmount("7.75"));
    EXPECT_EQ(state.EntryValues[1], parseAmount("2.5"));
    EXPECT_EQ(state.RunEntryCount, 3);
    EXPECT_EQ(state.PredictedCombinations, 9);
    EXPECT_EQ(caption(Caption::TotCombLabel), "9");
    EXPECT_EQ(state.Variance, Real48());
    EXPECT_EQ(state.TargetSum, parseAmount("100"));
    // Up to the first combination, step by step.
    const Texts start(window.log().begin(), window.log().begin() + 15);
    EXPECT_EQ(start, (Texts{"caption PossTot = 0.00",
                            "numbers select 0", "caption PossTot = 1.25",
                            "numbers select 1", "caption PossTot = 3.75",
                            "numbers select 2", "caption PossTot = 7.75",
                            "caption Label4 = ", "caption TotCombLabel = 9", "gauge max 7", "events",
                            "gauge progress 1", "events", "gauge progress 2", "events"}));
    const Texts end(window.log().end() - 3, window.log().end());
    EXPECT_EQ(end, (Texts{"gauge progress 7", "caption CombLabel = 7", "caption Label4 = Solution Not Found"}));
}

TEST_F(CoreTest, Issue3_PossibleTotalRestartsEachRun) {
    addEntries({"10", "20"});
    runWith("99");
    runWith("98");
    EXPECT_EQ(caption(Caption::PossTot), "30.00");
    EXPECT_EQ(state.PossibleTotal, parseAmount("30"));
    // A second run with a changed target searches the same entries.
    window.answers = {Answer::No};
    runWith("20");
    EXPECT_EQ(window.results(), (Texts{"20.00", "-----"}));
    EXPECT_EQ(caption(Caption::CombLabel), "1 of 3");
}

// ---- Refusals before the run starts -----------------------------------------------------

TEST_F(CoreTest, EmptySumIsRefusedFirst) {
    addEntries({"5"});
    state.SuccessFound = true;  // the empty target is checked before the lock
    window.clearLog();
    runWith("");
    EXPECT_EQ(window.informations(), Texts{"Please Enter a Sum value"});
    EXPECT_EQ(window.log(), Texts{"information Please Enter a Sum value"});
}

TEST_F(CoreTest, RunAfterAMatchIsRefusedUntilClear) {
    addEntries({"5", "6"});
    window.answers = {Answer::No};
    runWith("5");
    ASSERT_EQ(window.results(), (Texts{"5.00", "-----"}));
    window.clearLog();

    runWith("6");
    window.userTypes(EditField::Edit1, "7");
    AddBtnClick(state, window);
    window.userSelects(0);
    DelNumButClick(state, window);
    EXPECT_EQ(window.informations(), (Texts{kLock, kLock, kLock}));
    EXPECT_EQ(window.log().size(), 3u);  // nothing loaded, nothing changed
    EXPECT_EQ(window.results(), (Texts{"5.00", "-----"}));

    ClearBtnClick(state, window);
    addEntries({"6"});
    window.answers = {Answer::No};
    runWith("6");
    EXPECT_EQ(window.results(), (Texts{"6.00", "-----"}));
}

TEST_F(CoreTest, StopPressedBeforeARunDoesNotStopIt) {
    addEntries({"1", "2"});
    StopSpeedButton1Click(state, window);
    EXPECT_TRUE(state.StopRequested);
    runWith("100");
    EXPECT_FALSE(state.StopRequested);
    EXPECT_EQ(window.processEventsCalls(), 4);  // once before, then after each of the 3 combinations
}

// ---- Stop -----------------------------------------------------------------------------

TEST_F(CoreTest, StopEndsTheRunAtItsNextCheck) {
    addEntries({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"});
    window.onProcessEvents = [&](long call) {
        if (call == 4) StopSpeedButton1Click(state, window);  // after the 3rd combination
    };
    const long gaugeCallsBefore = window.gaugeProgressCalls();
    runWith("1000");
    EXPECT_EQ(window.informations(), Texts{"Stop Button Pressed"});
    EXPECT_EQ(window.processEventsCalls(), 4);
    EXPECT_EQ(window.gaugeProgressCalls() - gaugeCallsBefore, 4);  // 1, 2, 3, then full
    // Without a match: the number of all combinations, not the number tested.
    EXPECT_EQ(caption(Caption::CombLabel), "1023");
    EXPECT_EQ(caption(Caption::Label4), "Solution Not Found");
    EXPECT_EQ(window.gaugeProgress(), 1023);
}

TEST_F(CoreTest, StopBeforeTheFirstCombinationStillTestsOne) {
    addEntries({"1", "2", "3"});
    window.onProcessEvents = [&](long call) {
        if (call == 1) StopSpeedButton1Click(state, window);
    };
    runWith("1000");
    EXPECT_EQ(window.processEventsCalls(), 2);
    EXPECT_EQ(caption(Caption::CombLabel), "7");
}

TEST_F(CoreTest, StopAfterAMatchShowsTheCountTried) {
    addEntries({"1", "2", "3", "4"});
    window.onProcessEvents = [&](long call) {
        if (call == 6) StopSpeedButton1Click(state, window);
    };
    runWith("9");  // K = 14 (2+3+4) matches; Yes
    EXPECT_EQ(window.results(), (Texts{"2.00", "3.00", "4.00", "-----"}));
    EXPECT_EQ(caption(Caption::CombLabel), "5 of 15");
    EXPECT_EQ(caption(Caption::Label4), "Success");
}

// With more than 20 entries the gauge counts in millionths, in proportion.
TEST_F(CoreTest, Issue3_GaugeInProportionAboveTwentyEntries) {
    Texts entries;
    for (int i = 1; i <= 21; ++i) entries.push_back(std::to_string(i));
    addEntries(entries);
    std::vector<int> progress;
    window.onProcessEvents = [&](long call) {
        if (call > 1) progress.push_back(window.gaugeProgress());
        if (call == 11) StopSpeedButton1Click(state, window);
    };
    // The literal run: it moves the gauge after every combination.
    window.userTypes(EditField::SumStr, "0.5");
    window.userTypes(EditField::VaryEdit, "0");
    run1Click(state, window, &SearchLiteral);
    EXPECT_EQ(window.gaugeMax(), 1000000);
    // Tried * 1000000 / 2097151, truncated.
    EXPECT_EQ(progress, (std::vector<int>{0, 0, 1, 1, 2, 2, 3, 3, 4, 4}));
    EXPECT_EQ(window.gaugeProgress(), 1000000);
    EXPECT_EQ(caption(Caption::CombLabel), "2097151");
    EXPECT_EQ(caption(Caption::TotCombLabel), "441");
}

TEST_F(CoreTest, LiteralLoopMovesAFixedMaximumGaugeInProportion) {
    addEntries(kTenTwentyThirty);
    window.userTypes(EditField::SumStr, "1000");
    LoadEntryValues(state, window);
    state.TargetSum = parseAmount("1000");
    state.RunEntryCount = 3;
    window.setGaugeMax(1000000);
    std::vector<int> progress;
    window.onProcessEvents = [&](long) { progress.push_back(window.gaugeProgress()); };
    const SearchResult result = SearchLiteral(state, window, 3, 7);
    EXPECT_EQ(result.Tried, 7);
    EXPECT_FALSE(result.AnyMatch);
    EXPECT_FALSE(result.Cleared);
    EXPECT_EQ(progress, (std::vector<int>{142857, 285714, 428571, 571428, 714285, 857142, 1000000}));
}

struct GaugeCase {
    std::string name;
    std::int64_t tried;
    std::int64_t total;
    int maximum;
    int progress;
};
void PrintTo(const GaugeCase& row, std::ostream* os) { *os << row.name; }

class GaugeProgress : public ::testing::TestWithParam<GaugeCase> {};

TEST_P(GaugeProgress, TriedTimesMaximumOverTotal) {
    const GaugeCase& c = GetParam();
    EXPECT_EQ(GaugeProgressFor(c.tried, c.total, c.maximum), c.progress);
}

INSTANTIATE_TEST_SUITE_P(
    HeaderExamples, GaugeProgress,
    ::testing::Values(GaugeCase{"MaximumIsTotal", 3, 7, 7, 3},
                      GaugeCase{"HalfOfThirtyEntries", 536870912, 1073741823, 1000000, 500000},
                      GaugeCase{"WholeOfThirtyEntries", 1073741823, 1073741823, 1000000, 1000000},
                      GaugeCase{"ExactHalfTruncates", 1, 2, 1, 0},
                      GaugeCase{"NoCombinations", 5, 0, 0, 0},
                      GaugeCase{"TwentyEntriesAllTried", 1048575, 1048575, 1048575, 1048575}),
    rowName<GaugeCase>);

// ---- Commands from inside a run -------------------------------------------------------

TEST_F(CoreTest, Issue3_ClearDuringARunEndsItWithoutFinalCaptions) {
    addEntries({"1", "2", "3", "4"});
    window.onProcessEvents = [&](long call) {
        if (call == 3) ClearBtnClick(state, window);
    };
    runWith("1000");
    EXPECT_EQ(window.processEventsCalls(), 3);
    EXPECT_FALSE(state.RunInProgress);
    EXPECT_TRUE(window.numbers().empty());
    EXPECT_EQ(caption(Caption::CombLabel), "0");
    EXPECT_EQ(caption(Caption::Label4), "");
    EXPECT_EQ(window.gaugeProgress(), 0);
    EXPECT_EQ(window.gaugeMax(), 15);

    // The window works normally afterwards.
    addEntries({"8"});
    window.answers = {Answer::No};
    runWith("8");
    EXPECT_EQ(window.results(), (Texts{"8.00", "-----"}));
    EXPECT_EQ(caption(Caption::CombLabel), "0 of 1");
}

TEST_F(CoreTest, Issue3_ClearBeforeTheFirstCombinationTestsNothing) {
    addEntries({"5", "10"});
    window.onProcessEvents = [&](long call) {
        if (call == 1) ClearBtnClick(state, window);
    };
    runWith("0");  // the zeroed slots would sum to this target
    EXPECT_EQ(window.processEventsCalls(), 1);
    EXPECT_TRUE(window.questions().empty());
    EXPECT_TRUE(window.results().empty());
    EXPECT_EQ(caption(Caption::Label4), "");
    EXPECT_FALSE(state.SuccessFound);
}

TEST_F(CoreTest, Issue3_ClearWhileAMatchIsListedKeepsTheWindowReset) {
    addEntries({"1", "2"});
    window.onProcessEvents = [&](long call) {
        if (call == 2) ClearBtnClick(state, window);  // right after the match at K = 3
    };
    runWith("3");
    EXPECT_EQ(window.questions(), Texts{kQuestion});
    EXPECT_TRUE(window.results().empty());
    EXPECT_EQ(caption(Caption::CombLabel), "0");
    EXPECT_EQ(caption(Caption::Label4), "");
    EXPECT_FALSE(state.SuccessFound);
}

TEST_F(CoreTest, Issue3_ListChangesDuringARunAreRefused) {
    addEntries({"1", "2", "3"});
    window.onProcessEvents = [&](long call) {
        if (call != 2) return;
        window.userTypes(EditField::Edit1, "99");
        AddBtnClick(state, window);
        Edit1KeyDown(state, window, kEnterKey);
        AddEntry(state, window);
        window.userSelects(0);
        DelNumButClick(state, window);
    };
    runWith("1000");
    EXPECT_EQ(window.informations(), (Texts{kStopFirst, kStopFirst, kStopFirst, kStopFirst}));
    EXPECT_EQ(window.numbers(), (Texts{"1", "2", "3"}));
    EXPECT_EQ(window.editText(EditField::Edit1), "99");
    EXPECT_EQ(state.EntryCount, 3);
    EXPECT_EQ(caption(Caption::CombLabel), "7");
    // After the run the same commands work again.
    AddBtnClick(state, window);
    EXPECT_EQ(window.numbers(), (Texts{"1", "2", "3", "99"}));
}

TEST_F(CoreTest, Issue3_RunDuringARunStartsNoSecondRun) {
    addEntries({"1", "2", "3"});
    window.onProcessEvents = [&](long call) {
        if (call != 3) return;
        StopSpeedButton1Click(state, window);
        run1Click(state, window);  // must neither run nor forget the Stop
    };
    runWith("1000");
    EXPECT_EQ(window.selections(), (std::vector<int>{0, 1, 2}));  // loaded once
    EXPECT_EQ(window.processEventsCalls(), 3);
    EXPECT_EQ(window.informations(), Texts{"Stop Button Pressed"});
    EXPECT_EQ(caption(Caption::CombLabel), "7");
}

// ---- Conversion and overflow errors -----------------------------------------------------

TEST_F(CoreTest, BadEntryLeavesEarlierEntriesLoadedAndSelectsIt) {
    addEntries({"5"});
    runWith("99");
    ASSERT_EQ(caption(Caption::Label4), "Solution Not Found");
    addEntries({"1-2", "7"});
    const long eventsBefore = window.processEventsCalls();
    try {
        runWith("12");
        FAIL() << "no conversion error";
    } catch (const ConversionError& e) {
        EXPECT_EQ(std::string(e.what()), "'1-2' is not a valid floating point value");
        EXPECT_EQ(e.text(), "1-2");
    }
    EXPECT_EQ(window.numbersSelected(), 1);
    EXPECT_EQ(state.EntryValues[0], parseAmount("5"));
    EXPECT_EQ(state.PossibleTotal, parseAmount("5"));
    EXPECT_EQ(caption(Caption::PossTot), "5.00");
    EXPECT_EQ(caption(Caption::Label4), "Solution Not Found");  // the run ended before emptying it
    EXPECT_FALSE(state.RunInProgress);
    EXPECT_EQ(window.processEventsCalls(), eventsBefore);  // the search never started
}

struct ConversionCase {
    std::string name;
    Texts entries;
    std::string variance;
    std::string sum;
    std::string offending;  // the text in the message
};
void PrintTo(const ConversionCase& row, std::ostream* os) { *os << row.name; }

class ConversionOrder : public CoreTest, public ::testing::WithParamInterface<ConversionCase> {};

TEST_P(ConversionOrder, EntriesThenVarianceThenSum) {
    const ConversionCase& c = GetParam();
    addEntries(c.entries);
    try {
        runWith(c.sum, c.variance);
        FAIL() << "no conversion error";
    } catch (const ConversionError& e) {
        EXPECT_EQ(std::string(e.what()), "'" + c.offending + "' is not a valid floating point value");
    }
    EXPECT_FALSE(state.RunInProgress);
    EXPECT_EQ(window.processEventsCalls(), 0);
    EXPECT_EQ(caption(Caption::CombLabel), "0");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConversionOrder,
    ::testing::Values(ConversionCase{"EmptyVariance", {"1"}, "", "1", ""},
                      ConversionCase{"VarianceBeforeSum", {"1"}, "y", "x", "y"},
                      ConversionCase{"EntryBeforeVariance", {"1", "1..5"}, "y", "x", "1..5"},
                      ConversionCase{"LoneMinusEntry", {"-"}, "0", "1", "-"},
                      ConversionCase{"SlashEntry", {"1/2"}, "0", "1", "1/2"},
                      ConversionCase{"BadSum", {"1"}, "0", "1,5", "1,5"},
                      ConversionCase{"SumWithSpaceInside", {}, "0", "1 5", "1 5"}),
    rowName<ConversionCase>);

TEST_F(CoreTest, OverflowMidSearchKeepsTheMatchListed) {
    // K = 3 (-10^38 + 10^38 + 10^38) matches; K = 2 (10^38 + 10^38) is beyond the 48-bit range.
    addEntries({kMinusTenTo38, kTenTo38, kTenTo38});
    EXPECT_THROW(runWith(kTenTo38), FloatOverflowError);
    EXPECT_EQ(window.results(), (Texts{"-1E38", "1E38", "1E38", "-----"}));
    EXPECT_EQ(caption(Caption::CombTot), "1E38");
    EXPECT_EQ(caption(Caption::Label4), "Success");
    EXPECT_EQ(caption(Caption::CombLabel), "0");  // no final captions
    EXPECT_EQ(window.gaugeProgress(), 1);           // the gauge is not filled
    EXPECT_EQ(window.gaugeMax(), 7);
    EXPECT_TRUE(state.SuccessFound);
    EXPECT_FALSE(state.RunInProgress);
    window.clearLog();
    runWith("1");
    EXPECT_EQ(window.informations(), Texts{kLock});
}

struct OverflowCase {
    std::string name;
    Texts entries;
    std::string sum;
    int selected;  // the entry selected when the run ended
};
void PrintTo(const OverflowCase& row, std::ostream* os) { *os << row.name; }

class OverflowRun : public CoreTest, public ::testing::WithParamInterface<OverflowCase> {};

TEST_P(OverflowRun, EndsTheRunWithTheOverflowError) {
    const OverflowCase& c = GetParam();
    addEntries(c.entries);
    try {
        runWith(c.sum);
        FAIL() << "no overflow error";
    } catch (const FloatOverflowError& e) {
        EXPECT_EQ(std::string(e.what()), "Floating point overflow");
    }
    EXPECT_EQ(window.numbersSelected(), c.selected);
    EXPECT_TRUE(window.results().empty());
    EXPECT_EQ(caption(Caption::CombLabel), "0");
    EXPECT_FALSE(state.RunInProgress);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OverflowRun,
    ::testing::Values(OverflowCase{"EntryBeyondRange", {"1", "1" + std::string(39, '0'), "2"}, "1", 1},
                      OverflowCase{"TotalOfLoadedEntries", {kTenTo38, kTenTo38}, "1", 1},
                      OverflowCase{"TargetBeyondRange", {"1"}, "1e39", 0},
                      OverflowCase{"DifferenceBeyondRange", {kTenTo38}, "-1e38", 0}),
    rowName<OverflowCase>);

// ---- The loop is pluggable -------------------------------------------------------------

struct LoopCall {
    std::int32_t n = -1;
    std::int64_t total = -1;
    int gaugeMax = -1;
    std::int32_t runEntryCount = -1;
};
LoopCall lastLoopCall;
SearchResult loopResult;

SearchResult recordingLoop(ReconcileState& state, WindowOperations& window, std::int32_t n, std::int64_t total) {
    lastLoopCall = {n, total, window.gaugeMax(), state.RunEntryCount};
    return loopResult;
}

// The loop gets n, Total and a gauge whose maximum is Total up to 20 entries
// and a fixed 1,000,000 above; the run then writes the loop's result.
struct LoopHandOverRow {
    const char* name;
    int entries;
    SearchResult result;
    std::int32_t total;
    int gaugeMax;
    const char* combLabel;
    const char* predicted;
};

class RunHandsTheLoop : public CoreTest, public ::testing::WithParamInterface<LoopHandOverRow> {};

TEST_P(RunHandsTheLoop, ItsEntriesAndShowsItsResult) {
    const LoopHandOverRow& row = GetParam();
    Texts entries;
    for (int i = 1; i <= row.entries; ++i) entries.push_back(std::to_string(i));
    addEntries(entries);
    loopResult = row.result;
    window.userTypes(EditField::SumStr, "5");
    run1Click(state, window, &recordingLoop);
    EXPECT_EQ(lastLoopCall.n, row.entries);
    EXPECT_EQ(lastLoopCall.total, row.total);
    EXPECT_EQ(lastLoopCall.gaugeMax, row.gaugeMax);
    EXPECT_EQ(lastLoopCall.runEntryCount, row.entries);
    EXPECT_EQ(caption(Caption::CombLabel), row.combLabel);
    EXPECT_EQ(caption(Caption::TotCombLabel), row.predicted);
    EXPECT_EQ(window.gaugeProgress(), row.gaugeMax);
}

INSTANTIATE_TEST_SUITE_P(
    CoreTest, RunHandsTheLoop,
    ::testing::Values(
        // Twenty entries are the last count whose gauge counts combinations one by one.
        LoopHandOverRow{"TwentyEntriesKeepTheGaugeMaximumAtTotal", 20, {1048575, false, false}, 1048575,
                        1048575, "1048575", "400"},
        LoopHandOverRow{"TwentyOneEntriesCountInMillionths", 21, {1048576, true, false}, 2097151, 1000000,
                        "1048576 of 2097151", "441"}),
    rowName<LoopHandOverRow>);

TEST_F(CoreTest, RunWritesNothingAfterALoopThatWasCleared) {
    addEntries({"1", "2"});
    loopResult = {1, true, true};
    window.userTypes(EditField::SumStr, "5");
    window.clearLog();
    run1Click(state, window, &recordingLoop);
    EXPECT_EQ(window.log().back(), "events");
    EXPECT_EQ(caption(Caption::CombLabel), "0");
}

TEST_F(CoreTest, ThirtyEntriesGiveTheLargestTotal) {
    Texts entries;
    for (int i = 1; i <= 30; ++i) entries.push_back(std::to_string(i));
    addEntries(entries);
    loopResult = {1073741823, false, false};
    window.userTypes(EditField::SumStr, "5");
    run1Click(state, window, &recordingLoop);
    EXPECT_EQ(lastLoopCall.total, 1073741823);
    EXPECT_EQ(caption(Caption::CombLabel), "1073741823");
    EXPECT_EQ(caption(Caption::TotCombLabel), "900");
    EXPECT_EQ(caption(Caption::PossTot), "465.00");
}

TEST(Rounding, TenTenPlusTwentyTwentyIsOneStepAboveThirtyThirty) {
    const Real48 diff = parseAmount("10.10") + parseAmount("20.20") - parseAmount("30.30");
    EXPECT_EQ(diff, Real48::fromWide(ldexp(Wide{1}, -35)));
}

}  // namespace
}  // namespace quorvane
