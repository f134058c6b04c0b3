// The fast search over thirty entries with known answers (the literal run
// would take hours).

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

// Entry i is 2^i, so the one combination summing to 123456789 is K = 123456789.
TEST(ThirtyEntries, PowersOfTwoMatchTheirOwnCombinationNumber) {
    const Outcome out = runScenario({powersOfTwo(), "123456789", "0", {Answer::No}}, &fastLoop);
    Texts expected;
    for (int i = 0; i < 30; ++i) {
        if ((123456789 >> i) & 1) expected.push_back(formatAmount(parseAmount(std::to_string(std::int64_t{1} << i))));
    }
    expected.push_back(kSeparator);
    EXPECT_EQ(resultsFromLog(out), expected);
    EXPECT_EQ(out.result.Tried, kThirtyTotal - 123456789);
    EXPECT_EQ(captionFromLog(out, "CombLabel", ""), "950285034 of 1073741823");
    EXPECT_EQ(captionFromLog(out, "CombTot", ""), "123456789.00");
    EXPECT_EQ(out.binaryDigits, "0111010110111100110100010101");
    EXPECT_EQ(out.flags, flagsOf(123456789, 30));
}

TEST(ThirtyEntries, GoingOnAfterTheOnlyMatchTestsEveryCombination) {
    const Outcome out = runScenario({powersOfTwo(), "123456789", "0", {Answer::Yes}}, &fastLoop);
    EXPECT_EQ(resultsFromLog(out).size(), 17U);  // 16 powers and the separator
    EXPECT_EQ(out.result.Tried, kThirtyTotal);
    EXPECT_EQ(captionFromLog(out, "CombLabel", ""), "1073741823 of 1073741823");
    EXPECT_EQ(out.binaryDigits, "0001");  // the last combination tested is entry 0 alone
    EXPECT_EQ(out.flags, flagsOf(1, 30));
    EXPECT_EQ(out.gaugeProgress, 1000000);
}

// Thirty ones and the target 15: the first matches in descending K are the
// fifteen highest entries, then 14 of them with entry 14, then with entry 13
// (the second and the third share the pattern of the high half).
TEST(ThirtyEntries, EqualAmountsReportTheirMatchesInDescendingOrder) {
    const Outcome out = runScenario({Texts(30, "1"), "15", "0", {Answer::Yes, Answer::Yes, Answer::No}}, &fastLoop);
    Texts oneMatch(15, "1.00");
    oneMatch.push_back(kSeparator);
    EXPECT_EQ(resultsFromLog(out), repeated(oneMatch, 3));
    constexpr std::int64_t third = (std::int64_t{1} << 30) - (std::int64_t{1} << 16) + (std::int64_t{1} << 13);
    EXPECT_EQ(out.result.Tried, kThirtyTotal - third);
    EXPECT_EQ(captionFromLog(out, "CombLabel", ""), "57343 of 1073741823");
    EXPECT_EQ(captionFromLog(out, "CombTot", ""), "15.00");
    EXPECT_EQ(out.flags, flagsOf(third, 30));
}

// 2^39 and 29 halves: with 2^39 every half is a tie and adds 1, so in 48 bits
// 2^39 + 3 is reached by 2^39 and three halves; exactly it takes six.
Texts twoTo39AndHalves() {
    Texts entries{kTwoTo39};
    entries.insert(entries.end(), 29, "0.5");
    return entries;
}

TEST(ThirtyEntries, Issue18_HalvesThatTieAtFortyBitsCountAsWholeOnesBinaryOnly) {
    Scenario scenario{twoTo39AndHalves(), "549755813891", "0", {Answer::Yes, Answer::No}};
    scenario.binaryOnly = true;
    const Outcome out = runScenario(scenario, &fastLoop);
    const Texts oneMatch{kTwoTo39Text, "0.50", "0.50", "0.50", kSeparator};
    EXPECT_EQ(resultsFromLog(out), repeated(oneMatch, 2));
    constexpr std::int64_t second = 1 + (std::int64_t{1} << 26) + (std::int64_t{1} << 28) + (std::int64_t{1} << 29);
    EXPECT_EQ(out.result.Tried, kThirtyTotal - second);
    EXPECT_EQ(captionFromLog(out, "CombTot", ""), formatAmount(parseAmount("549755813891")));
    EXPECT_EQ(out.flags, flagsOf(second, 30));
    EXPECT_EQ(out.binaryDigits, binaryOf(second));
}

// With the exact test the six-half combinations match as well, and the
// highest of them come first: halves 24..29, then 23 and 25..29.
TEST(ThirtyEntries, Issue18_SixHalvesMatchExactlyBeforeTheThreeThatTie) {
    const Outcome out = runScenario({twoTo39AndHalves(), "549755813891", "0", {Answer::Yes, Answer::No}}, &fastLoop);
    const Texts oneMatch{kTwoTo39Text, "0.50", "0.50", "0.50", "0.50", "0.50", "0.50", kSeparator};
    EXPECT_EQ(resultsFromLog(out), repeated(oneMatch, 2));
    constexpr std::int64_t sixTop = (std::int64_t{1} << 30) - (std::int64_t{1} << 24);
    constexpr std::int64_t second = 1 + sixTop - (std::int64_t{1} << 24) + (std::int64_t{1} << 23);
    EXPECT_EQ(out.result.Tried, kThirtyTotal - second);
    EXPECT_EQ(captionFromLog(out, "CombTot", ""), formatAmount(parseAmount("549755813894")));
    EXPECT_EQ(out.flags, flagsOf(second, 30));
    EXPECT_EQ(out.binaryDigits, binaryOf(second));
}

TEST(ThirtyEntries, NoMatchTestsEveryCombination) {
    const Outcome out = runScenario({oneToThirty(), "-1", "0", {}}, &fastLoop);
    EXPECT_TRUE(resultsFromLog(out).empty());
    EXPECT_EQ(out.result.Tried, kThirtyTotal);
    EXPECT_FALSE(out.result.AnyMatch);
    EXPECT_EQ(captionFromLog(out, "CombLabel", ""), "1073741823");
    EXPECT_EQ(captionFromLog(out, "Label4", ""), "Solution Not Found");
    EXPECT_EQ(out.binaryDigits, "0001");
    EXPECT_EQ(out.gaugeProgress, 1000000);
}

}  // namespace
}  // namespace quorvane::enginetest
