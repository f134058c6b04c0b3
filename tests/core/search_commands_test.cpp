// The search run: commands from inside a run, conversion and overflow errors.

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
#include "tests/core/search_texts.h"

namespace quorvane {
namespace {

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

}  // namespace
}  // namespace quorvane
