// The split search against the literal run: seeded random lists, each run
// through the Run button twice (fresh state and window each time), and
// everything either run leaves behind compared.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "amount/errors.h"
#include "amount/exact_decimal.h"
#include "amount/real48.h"
#include "amount/text.h"
#include "core/engine.h"
#include "engine/common/exact.h"
#include "tests/engine/list_families.h"
#include "tests/engine/run_scenario.h"
#include "tests/support/row_name.h"

namespace quorvane::enginetest {
namespace {

using testsupport::rowName;

#ifdef QUORVANE_LONG_TESTS
// 1,000 cases a family, nearly seven times the short sweeps: at 2,000 the
// long sweeps took 223 s of processor time, most of the plain build's tests,
// and the CI's 30 minutes on its 2 cores had no room for them.
constexpr int kCasesPerFamily = 1000;
#else
constexpr int kCasesPerFamily = 150;
#endif

// ---- The comparison -------------------------------------------------------------

void expectSameRun(const Scenario& s, SearchLoop candidate) {
    SCOPED_TRACE(s.describe());
    const Outcome literal = runScenario(s, &literalLoop);
    const Outcome other = runScenario(s, candidate);
    ASSERT_EQ(literal.entriesAdded, s.entries.size());
    EXPECT_EQ(other.log, literal.log);
    EXPECT_EQ(other.error, literal.error);
    EXPECT_EQ(other.loopReturned, literal.loopReturned);
    if (literal.loopReturned && other.loopReturned) {
        EXPECT_EQ(other.result.Tried, literal.result.Tried);
        EXPECT_EQ(other.result.AnyMatch, literal.result.AnyMatch);
        EXPECT_EQ(other.result.Cleared, literal.result.Cleared);
        EXPECT_EQ(other.result.Matches, literal.result.Matches);
    }
    EXPECT_EQ(other.flags, literal.flags);
    EXPECT_EQ(other.hexDigits, literal.hexDigits);
    EXPECT_EQ(other.binaryDigits, literal.binaryDigits);
    EXPECT_EQ(other.combinationTotal, literal.combinationTotal);
    EXPECT_EQ(other.successFound, literal.successFound);
    EXPECT_EQ(other.gaugeProgress, literal.gaugeProgress);
    EXPECT_EQ(other.gaugeMax, literal.gaugeMax);
    EXPECT_EQ(other.gaugeAtQuestions, literal.gaugeAtQuestions);
}

class Differential : public ::testing::TestWithParam<Family> {};

TEST_P(Differential, SplitSearchRunsAsTheLiteralRun) {
    const Family& family = GetParam();
    Draw draw(family.seed);
    for (int i = 0; i < kCasesPerFamily; ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        Scenario s = family.make(draw);
        s.binaryOnly = i % 4 == 3;  // the 48-bit test alone keeps its own run
        expectSameRun(s, &splitLoop);
        if (HasFailure()) return;  // the first difference says enough
    }
}

// The program's loop, with its hand-over of short lists, on the same cases.
TEST_P(Differential, FastSearchRunsAsTheLiteralRun) {
    const Family& family = GetParam();
    Draw draw(family.seed + 1000);
    for (int i = 0; i < kCasesPerFamily / 5; ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        expectSameRun(family.make(draw), &fastLoop);
        if (HasFailure()) return;
    }
}

// The count of a list against the matches the literal run lists when every
// question is answered Yes, and the same error where one is raised.
void expectCountAsLiteral(Scenario s) {
    s.answers.clear();
    s.stopAfterQuestions = -1;
    s.clearAfterQuestions = -1;
    const Outcome literal = runScenario(s, &literalLoop);
    const Outcome counted = runScenario(s, &countLoop);
    EXPECT_EQ(counted.error, literal.error);
    EXPECT_EQ(counted.loopReturned, literal.loopReturned);
    if (literal.loopReturned && counted.loopReturned) {
        EXPECT_EQ(counted.result.Matches, literal.result.Matches);
    }
}

// The count of the same lists against the matches the literal run lists when
// every question is answered Yes (and the same error where one is raised).
TEST_P(Differential, CountEqualsTheLiteralRunsMatches) {
    const Family& family = GetParam();
    Draw draw(family.seed + 2000);
    for (int i = 0; i < kCasesPerFamily / 3; ++i) {
        Scenario s = family.make(draw);
        s.binaryOnly = i % 4 == 3;
        SCOPED_TRACE("case " + std::to_string(i) + ": " + s.describe());
        expectCountAsLiteral(s);
        if (HasFailure()) return;
    }
}

// Combinations of a range of entry counts only: the split search with its
// tables by entry count, and the count, against the literal run that passes
// over the combinations of other counts.
TEST_P(Differential, Issue13_ItemRangesRunAsTheLiteralRun) {
    const Family& family = GetParam();
    Draw draw(family.seed + 3000);
    for (int i = 0; i < kCasesPerFamily / 3; ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        Scenario s = family.make(draw);
        const auto n = static_cast<std::int64_t>(s.entries.size());
        s.leastItems = static_cast<int>(draw.between(1, std::max<std::int64_t>(1, n)));
        s.mostItems = static_cast<int>(draw.between(s.leastItems, n + 1));
        expectSameRun(s, i % 2 == 0 ? &splitLoop : &fastLoop);
        expectCountAsLiteral(s);
        if (HasFailure()) return;
    }
}

// The nearest combinations against every combination's difference, sorted
// by magnitude and then in the run's order: the exact differences (the
// decimal totals in one unit, summed as integers), and with the 48-bit test
// alone the stored ones.
TEST_P(Differential, Issue13_NearestAreThoseOfTheExhaustiveOrder) {
    const Family& family = GetParam();
    Draw draw(family.seed + 4000);
    for (int i = 0; i < kCasesPerFamily / 3; ++i) {
        const Scenario s = family.make(draw);
        SCOPED_TRACE("case " + std::to_string(i) + ": " + s.describe());
        ReconcileState state;
        const auto n = static_cast<std::int32_t>(s.entries.size());
        if (n == 0) continue;
        try {
            loadTexts(state, s.entries, s.sum, s.variance);
        } catch (const AmountError&) {
            continue;  // the run would not get to its search
        }
        state.ExactTest = i % 2 == 0;
        state.RunEntryCount = n;
        state.LeastItems = static_cast<int>(draw.between(1, n));
        state.MostItems = static_cast<int>(draw.between(state.LeastItems, n));
        const auto count = static_cast<std::size_t>(draw.between(1, 12));
        std::vector<ExactDecimal> exactEntries(state.EntryExact.begin(), state.EntryExact.begin() + n);
        const engine::ExactUnits units = engine::toCommonUnit(exactEntries, state.TargetExact, state.VarianceExact);
        struct Near {
            engine::BigInt exactDistance;
            Wide distance;
            std::int64_t k;
            Real48 difference;
            engine::BigInt exactDifference;
        };
        std::vector<Near> all;
        bool overflow = false;
        for (std::int64_t k = (std::int64_t{1} << n) - 1; k >= 1 && !overflow; --k) {
            if (!HoldsAllowedCount(state, k)) continue;
            try {
                Real48 sum;
                engine::BigInt exactSum = -units.target;
                for (std::int32_t e = 0; e < n; ++e) {
                    if (((k >> e) & 1) == 0) continue;
                    sum = sum + state.EntryValues[static_cast<std::size_t>(e)];
                    exactSum += units.entries[static_cast<std::size_t>(e)];
                }
                const Real48 difference = sum - state.TargetSum;
                all.push_back({abs(exactSum), std::fabs(difference.toWide()), k, difference, exactSum});
            } catch (const FloatOverflowError&) {
                overflow = true;
            }
        }
        if (overflow) {
            EXPECT_THROW(NearestCombinations(state, n, static_cast<std::int64_t>(count)), FloatOverflowError);
            continue;
        }
        if (state.ExactTest) {
            std::stable_sort(all.begin(), all.end(),
                             [](const Near& a, const Near& b) { return a.exactDistance < b.exactDistance; });
        } else {
            std::stable_sort(all.begin(), all.end(), [](const Near& a, const Near& b) { return a.distance < b.distance; });
        }
        all.resize(std::min(all.size(), count));
        const std::vector<NearCombination> nearest = NearestCombinations(state, n, static_cast<std::int64_t>(count));
        ASSERT_EQ(nearest.size(), all.size());
        for (std::size_t j = 0; j < all.size(); ++j) {
            EXPECT_EQ(nearest[j].K, all[j].k) << "place " << j;
            EXPECT_EQ(nearest[j].Difference.bytes(), all[j].difference.bytes()) << "place " << j;
            if (state.ExactTest) {
                ASSERT_TRUE(nearest[j].ExactDifference.has_value());
                EXPECT_EQ(*nearest[j].ExactDifference, engine::decimalOfUnits(all[j].exactDifference, units.unitExponent))
                    << "place " << j;
            } else {
                EXPECT_FALSE(nearest[j].ExactDifference.has_value());
            }
        }
        if (HasFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Families, Differential, ::testing::ValuesIn(listFamilies()), rowName<Family>);

}  // namespace
}  // namespace quorvane::enginetest
