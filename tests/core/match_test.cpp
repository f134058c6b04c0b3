// The report of a match.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "amount/text.h"
#include "core/match.h"
#include "tests/core/core_fixture.h"

namespace quorvane {
namespace {

class ShowMatchTest : public CoreTest {
protected:
    // Loads the values and flags as a run would have them.
    void loadCombination(const Texts& values, const std::vector<std::int32_t>& flags) {
        state.RunEntryCount = static_cast<std::int32_t>(values.size());
        for (std::size_t i = 0; i < values.size(); ++i) {
            state.EntryValues[i] = parseAmount(values[i]);
            state.SelectionFlags[i] = flags[i];
        }
    }
};

TEST_F(ShowMatchTest, ListsTheFlaggedValuesInListOrder) {
    loadCombination({"10", "7", "2.5"}, {1, 0, 1});
    ShowMatch(state, window);
    EXPECT_EQ(window.results(), (Texts{"10.00", "2.50", "-----"}));
    EXPECT_EQ(window.caption(Caption::CombTot), "12.50");
    EXPECT_EQ(window.caption(Caption::Label4), "Success");
    EXPECT_TRUE(state.SuccessFound);
    EXPECT_EQ(state.CombinationTotal, parseAmount("12.5"));
    // CombTot follows the running total line by line.
    EXPECT_EQ(window.log(), (Texts{"caption Label4 = Success", "results append 10.00", "caption CombTot = 10.00",
                                   "results append 2.50", "caption CombTot = 12.50", "results append -----"}));
}

TEST_F(ShowMatchTest, SecondMatchIsAppendedBelowTheFirst) {
    loadCombination({"10", "20", "30"}, {0, 0, 1});
    ShowMatch(state, window);
    loadCombination({"10", "20", "30"}, {1, 1, 0});
    ShowMatch(state, window);
    EXPECT_EQ(window.results(), (Texts{"30.00", "-----", "10.00", "20.00", "-----"}));
    EXPECT_EQ(window.caption(Caption::CombTot), "30.00");
    EXPECT_EQ(state.CombinationTotal, parseAmount("30"));
}

TEST_F(ShowMatchTest, EmptyCombinationListsOnlyTheSeparator) {
    window.setCaption(Caption::CombTot, "99.00");
    loadCombination({}, {});
    ShowMatch(state, window);
    EXPECT_EQ(window.results(), Texts{"-----"});
    EXPECT_EQ(window.caption(Caption::CombTot), "99.00");
    EXPECT_EQ(window.caption(Caption::Label4), "Success");
    EXPECT_EQ(state.CombinationTotal, Real48());
}

TEST_F(ShowMatchTest, TotalRoundsAfterEveryAdditionLikeTheSearch) {
    // 10.10 + 20.20 rounds to 2^-35 above the rounded 30.30; the report shows the tested total.
    loadCombination({"10.10", "20.20"}, {1, 1});
    ShowMatch(state, window);
    EXPECT_EQ(state.CombinationTotal, parseAmount("10.10") + parseAmount("20.20"));
    EXPECT_NE(state.CombinationTotal, parseAmount("30.30"));
    EXPECT_EQ(window.caption(Caption::CombTot), "30.30");
}

}  // namespace
}  // namespace quorvane
