// The search run: the loop it hands its entries to, and the largest totals.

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
