// The fast search's nearest combinations, its count, and the event handling
// during a 30-entry search.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "amount/errors.h"
#include "amount/exact_decimal.h"
#include "amount/real48.h"
#include "amount/text.h"
#include "core/engine.h"
#include "core/number_list.h"
#include "core/search.h"
#include "tests/engine/known_lists.h"
#include "tests/engine/run_scenario.h"
#include "tests/support/recording_window.h"
#include "tests/support/sanitizers.h"
#include "tests/support/row_name.h"

namespace quorvane::enginetest {
namespace {

using testsupport::rowName;

// ---- The nearest combinations ---------------------------------------------------------

// The header examples, and a target missed by one cent at thirty entries.
TEST(NearestCombinations, Issue13_HeaderExamples) {
    ReconcileState state;
    loadTexts(state, {"10", "20", "30.01"}, "30");
    state.RunEntryCount = 3;
    const std::vector<NearCombination> nearest = NearestCombinations(state, 3, 3);
    ASSERT_EQ(nearest.size(), 3U);
    EXPECT_EQ(nearest[0].K, 3);
    EXPECT_EQ(formatAmount(nearest[0].Difference), "0.00");
    EXPECT_EQ(formatExactDecimal(*nearest[0].ExactDifference, "."), "0.00");
    EXPECT_EQ(nearest[1].K, 4);
    EXPECT_EQ(nearest[1].Difference, parseAmount("30.01") - parseAmount("30"));
    EXPECT_EQ(formatExactDecimal(*nearest[1].ExactDifference, "."), "0.01");  // exactly, not 0.0099999...
    EXPECT_EQ(nearest[2].K, 2);
    EXPECT_EQ(nearest[2].Difference, parseAmount("-10"));
    EXPECT_EQ(formatExactDecimal(*nearest[2].ExactDifference, "."), "-10.00");
    loadTexts(state, {"1", "1"}, "1");
    state.RunEntryCount = 2;
    const std::vector<NearCombination> ones = NearestCombinations(state, 2, 5);
    ASSERT_EQ(ones.size(), 3U);  // only three combinations
    EXPECT_EQ(ones[0].K, 2);
    EXPECT_EQ(ones[1].K, 1);
    EXPECT_EQ(ones[2].K, 3);
}

// Thirty amounts of whole cents, every total an even number of cents, the
// target odd: nothing matches, and the nearest miss by one cent either way.
TEST(NearestCombinations, Issue13_TargetMissedByOneCent) {
    ReconcileState state;
    Texts evenCents;
    for (std::size_t i = 0; i < 30; ++i) evenCents.push_back(std::to_string(2 * (i + 1)) + ".00");
    loadTexts(state, evenCents, "3.01");  // 2.00 and 4.00 are the totals beside it
    state.RunEntryCount = 30;
    const std::vector<NearCombination> nearest = NearestCombinations(state, 30, 2);
    ASSERT_EQ(nearest.size(), 2U);
    EXPECT_EQ(nearest[0].K, 2);  // 4.00: +0.99
    EXPECT_EQ(formatAmount(nearest[0].Difference), "0.99");
    EXPECT_EQ(nearest[1].K, 1);  // 2.00: -1.01
    EXPECT_EQ(formatAmount(nearest[1].Difference), "-1.01");
    loadTexts(state, evenCents, "100.01");
    const std::vector<NearCombination> near100 = NearestCombinations(state, 30, 1);
    ASSERT_EQ(near100.size(), 1U);
    EXPECT_EQ(formatAmount(near100[0].Difference), "-0.01");
}

// The counting loop that finds the nearest as well: its header example, and
// thirty amounts of even cents (where the count's own tables serve the
// nearest) against the nearest found alone; nothing kept from an earlier run.
TEST(NearestCombinations, Issue25_BesideTheCount) {
    support::RecordingWindow window;
    ReconcileState state;
    loadTexts(state, {"10", "20", "30.01"}, "30");
    state.RunEntryCount = 3;
    state.NearestWanted = 2;
    SearchResult result = SearchCountAndNearest(state, window, 3, 7);
    EXPECT_EQ(result.Matches, 1);
    EXPECT_EQ(result.Tried, 7);
    ASSERT_EQ(state.NearestFound.size(), 2U);
    EXPECT_EQ(state.NearestFound[0].K, 3);
    EXPECT_EQ(formatExactDecimal(*state.NearestFound[0].ExactDifference, "."), "0.00");
    EXPECT_EQ(state.NearestFound[1].K, 4);
    EXPECT_EQ(formatExactDecimal(*state.NearestFound[1].ExactDifference, "."), "0.01");

    Texts evenCents;
    for (std::size_t i = 0; i < 30; ++i) evenCents.push_back(std::to_string(2 * (i + 1)) + "." + std::to_string(10 + 2 * i));
    for (const char* target : {"100.01", "3.01", "240.00"}) {
        loadTexts(state, evenCents, target);
        state.RunEntryCount = 30;
        state.NearestWanted = 6;
        const std::int64_t total = (std::int64_t{1} << 30) - 1;
        result = SearchCountAndNearest(state, window, 30, total);
        EXPECT_EQ(result.Matches, SearchCount(state, window, 30, total).Matches) << target;
        const std::vector<NearCombination> alone = NearestCombinations(state, 30, 6);
        ASSERT_EQ(state.NearestFound.size(), alone.size()) << target;
        for (std::size_t i = 0; i < alone.size(); ++i) {
            EXPECT_EQ(state.NearestFound[i].K, alone[i].K) << target << ", place " << i;
            EXPECT_EQ(state.NearestFound[i].Difference, alone[i].Difference) << target << ", place " << i;
            EXPECT_EQ(formatExactDecimal(*state.NearestFound[i].ExactDifference, "."),
                      formatExactDecimal(*alone[i].ExactDifference, "."))
                << target << ", place " << i;
        }
    }
    state.NearestWanted = 0;
    SearchCountAndNearest(state, window, 30, (std::int64_t{1} << 30) - 1);
    EXPECT_TRUE(state.NearestFound.empty());
}

// ---- Counting ---------------------------------------------------------------------

struct CountCase {
    std::string name;
    Scenario scenario;
    std::int64_t matches;  // with an error: the matches listed before it
    std::string error;
    // Counted in the plain build only: a count that takes seconds there and
    // a minute under the sanitizers, on code the other rows run as well.
    bool plainBuildOnly = false;
};

class CountExamples : public ::testing::TestWithParam<CountCase> {};

// The count, and the literal run's listing with every question answered Yes
// where that is done within seconds.
TEST_P(CountExamples, Issue12_CountsWhatTheListingRunLists) {
    const CountCase& c = GetParam();
    if (QUORVANE_ADDRESS_SANITIZER && c.plainBuildOnly) GTEST_SKIP() << "counted in the plain build";
    const Outcome counted = runScenario(c.scenario, &countLoop);
    EXPECT_EQ(counted.error, c.error);
    EXPECT_TRUE(resultsFromLog(counted).empty());
    if (c.error.empty()) {
        EXPECT_EQ(counted.result.Matches, c.matches);
    }
    if (c.scenario.entries.size() <= 16) {
        const Outcome listed = runScenario(c.scenario, &literalLoop);
        EXPECT_EQ(listed.error, c.error);
        EXPECT_EQ(static_cast<std::int64_t>(listed.gaugeAtQuestions.size()), c.matches);
    }
}

INSTANTIATE_TEST_SUITE_P(
    HeaderExamples, CountExamples,
    ::testing::Values(
        CountCase{"TenTwentyThirty", {{"10", "20", "30"}, "30", "0", {}}, 2, ""},
        CountCase{"NegativeVarianceCountsExactTotalsOnly", {{"10", "20", "30", "29.99"}, "30", "-1", {}}, 2, ""},
        CountCase{"ToleranceTakesNearTotals", {{"10", "20", "30", "29.99"}, "30", "0.02", {}}, 3, ""},
        // Duplicates: every pair of the six ones, and each pair once per pattern.
        CountCase{"DuplicatesCountOncePerCombination", {Texts(6, "1"), "2", "0", {}}, 15, ""},
        // Zero entries double the combinations of each total.
        CountCase{"ZeroEntriesDoubleTheCount", {{"0.00", "5", "0.00", "5"}, "5", "0", {}}, 8, ""},
        // The empty combination is never tested, not even for a target of 0.
        CountCase{"TargetZeroLeavesTheEmptyCombinationOut", {{"0.00", "0.00", "1", "-1"}, "0", "0", {}}, 7, ""},
        CountCase{"NoEntries", {{}, "0", "0", {}}, 0, ""},
        // Ties at 40 bits: 2^39 + 0.5 + 0.5 rounds twice to 2^39 + 2; exactly
        // it alone is the target (2^39 + 0.5, the 48-bit matches, are not).
        CountCase{"TiesAtFortyBits", {{kTwoTo39, "0.5", "0.5"}, "549755813889", "0", {}}, 1, ""},
        CountCase{"Issue18_TiesAtFortyBitsBinaryOnly",
                  {{kTwoTo39, "0.5", "0.5"}, "549755813889", "0", {}, -1, -1, 1, kLongestList, true}, 2, ""},
        CountCase{"Issue18_CentsCountTheExactMatches", {{"10.10", "20.20", "30.30", "30.30"}, "30.30", "0", {}}, 3, ""},
        CountCase{"Issue18_CentsBinaryOnly",
                  {{"10.10", "20.20", "30.30", "30.30"}, "30.30", "0", {}, -1, -1, 1, kLongestList, true}, 2, ""},
        CountCase{"NoMatch", {{"2", "4", "8"}, "1", "0", {}}, 0, ""},
        CountCase{"OverflowRaisesTheListingRunsError", {{kTenTo38, "-" + kTenTo38, kTenTo38}, "0", "0", {}}, 1,
                  "Floating point overflow"},
        CountCase{"OverflowInTheDifferenceOnly", {{"1", kTenTo38}, "-" + kTenTo38, "1", {}}, 0, "Floating point overflow"},
        CountCase{"ThirtyOnesHalfOfThem", {Texts(30, "1"), "15", "0", {}}, 155117520, ""},
        CountCase{"PowersOfTwoHaveOneCombinationEach", {powersOfTwo(), "123456789", "0", {}}, 1, ""},
        // 2^122 and its negative, 15 times each: every combination of as
        // many of one as of the other sums to 0, exactly; the magnitudes add
        // up to 2^126.9, and no sum reaches 2^127.
        CountCase{"LargeMagnitudesWithoutOverflow",
                  {repeated({kTwoTo122, "-" + kTwoTo122}, 15), "0", "0", {}}, 155117519, "", true}),
    rowName<CountCase>);

// A target whose bytes are not the canonical ones (a zero with fraction bits)
// never equals a sum, but lies within a tolerance of 0 of the sums that are 0.
TEST(SearchCount, NonCanonicalTargetCountsAsTheLiteralRun) {
    ReconcileState state;
    loadTexts(state, {"10", "-10", "5", "-5", "0.00"}, "0");
    state.RunEntryCount = 5;
    state.TargetSum = Real48::fromBytes({0, 1, 0, 0, 0, 0});
    support::RecordingWindow window;
    window.setGaugeMax(31);
    const std::int64_t listed = SearchLiteral(state, window, 5, 31).Matches;
    EXPECT_EQ(listed, 7);  // {10, -10}, {5, -5}, both, each with or without 0.00, and 0.00 alone
    EXPECT_EQ(SearchCount(state, window, 5, 31).Matches, listed);
}

// ---- Event handling during a 30-entry search -------------------------------------

class ThirtyEntryRun : public ::testing::Test {
protected:
    void SetUp() override {
        ClearBtnClick(state, window);
        for (const std::string& entry : oneToThirty()) {
            window.userTypes(EditField::Edit1, entry);
            AddBtnClick(state, window);
        }
        window.logEveryStep = false;
        window.userTypes(EditField::SumStr, "-1");
    }
    // The combination number whose binary digits the state holds.
    std::int64_t combinationInState() const { return std::stoll(state.BinaryDigitText, nullptr, 2); }

    ReconcileState state;
    support::RecordingWindow window;
};

// At every event handling inside the search, the flags and digit texts are
// those of the last combination tested and the gauge shows the count tried.
TEST_F(ThirtyEntryRun, EventsSeeTheLastCombinationTestedAndItsGauge) {
    std::vector<std::string> faults;
    window.onProcessEvents = [&](long call) {
        if (call == 1) return;  // before the first combination
        const std::int64_t k = combinationInState();
        const std::int64_t tried = kThirtyTotal - k + 1;
        if (window.gaugeProgress() != GaugeProgressFor(tried, kThirtyTotal, window.gaugeMax()))
            faults.push_back("gauge " + std::to_string(window.gaugeProgress()) + " after K = " + std::to_string(k));
        if (state.SelectionFlags != flagsOf(k, 30)) faults.push_back("flags after K = " + std::to_string(k));
    };
    run1Click(state, window, &SearchFast);
    EXPECT_TRUE(faults.empty()) << faults.front();
    EXPECT_GE(window.processEventsCalls(), 2);
    EXPECT_EQ(window.caption(Caption::CombLabel), "1073741823");
}

TEST_F(ThirtyEntryRun, StopInsideTheSearchEndsIt) {
    window.onProcessEvents = [&](long call) {
        if (call == 2) StopSpeedButton1Click(state, window);
    };
    run1Click(state, window, &SearchFast);
    EXPECT_EQ(window.processEventsCalls(), 2);
    EXPECT_EQ(window.informations(), Texts{"Stop Button Pressed"});
    EXPECT_EQ(window.caption(Caption::CombLabel), "1073741823");
    EXPECT_EQ(window.caption(Caption::Label4), "Solution Not Found");
    EXPECT_EQ(window.gaugeProgress(), 1000000);
}

TEST_F(ThirtyEntryRun, Issue3_ClearInsideTheSearchEndsItWithoutFinalCaptions) {
    window.onProcessEvents = [&](long call) {
        if (call == 2) ClearBtnClick(state, window);
    };
    run1Click(state, window, &SearchFast);
    EXPECT_EQ(window.processEventsCalls(), 2);
    EXPECT_FALSE(state.RunInProgress);
    EXPECT_EQ(window.caption(Caption::CombLabel), "0");
    EXPECT_EQ(window.caption(Caption::Label4), "");
    EXPECT_EQ(window.gaugeProgress(), 0);
    EXPECT_TRUE(window.numbers().empty());
}

}  // namespace
}  // namespace quorvane::enginetest
