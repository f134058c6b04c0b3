// The nearest combinations by the exact difference where the sweep over both
// sorted halves bounds the walk (64-bit units, no range of entry counts):
// against every combination sorted by distance, then in the run's order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "amount/exact_decimal.h"
#include "amount/real48.h"
#include "amount/text.h"
#include "engine/exact.h"
#include "engine/nearest.h"
#include "engine/problem.h"
#include "tests/engine/problem_of_texts.h"

namespace quorvane::engine {
namespace {

struct Exhaustive {
    BigInt distance;
    std::int64_t k;
    BigInt difference;
};

// Lists of the kinds that tie (a few distinct amounts, whole numbers), that
// do not (cents), and signed ones whose sums cross zero, with targets a
// combination meets and targets none meets; and even cents with an odd
// target, where every nearest combination is one cent away and the walk
// ends as soon as the keeper holds the run's first of them.
TEST(Issue25_NearestSweep, SameAsEveryCombinationSorted) {
    setDecimalSeparator(".");
    std::mt19937 random(2525);
    const auto pick = [&](long low, long high) { return std::uniform_int_distribution<long>(low, high)(random); };
    int ties = 0;
    for (int run = 0; run < 300; ++run) {
        const int n = static_cast<int>(pick(1, 13));
        const long kind = pick(0, 4);
        std::vector<std::string> texts;
        for (int i = 0; i < n; ++i) {
            const long cents = kind == 0   ? pick(1, 99999)
                               : kind == 1 ? pick(-5000, 5000)
                               : kind == 2 ? 100 * pick(1, 3)
                               : kind == 3 ? 1000
                                           : 2 * pick(1, 2000);
            texts.push_back(centsText(cents));
        }
        const std::string target = centsText(kind == 4 ? 2 * pick(0, 10000) + 1 : pick(-2000, 20000));
        Problem problem = problemOfTexts(texts, target, "0", {}, true);
        problem.binaryTest = run % 3 != 0;
        const auto count = static_cast<std::size_t>(pick(1, 12));

        std::vector<Exhaustive> all;
        for (std::int64_t k = (std::int64_t{1} << n) - 1; k >= 1; --k) {
            BigInt difference = -problem.exact->target;
            for (int e = 0; e < n; ++e) {
                if ((k >> e) & 1) difference += problem.exact->entries[static_cast<std::size_t>(e)];
            }
            all.push_back({abs(difference), k, difference});
        }
        std::stable_sort(all.begin(), all.end(), [](const Exhaustive& a, const Exhaustive& b) { return a.distance < b.distance; });
        const std::size_t expected = std::min(count, all.size());
        if (expected < all.size() && all[expected].distance == all[expected - 1].distance) ++ties;

        const std::vector<NearCombination> nearest = NearestCombinations(problem, count);
        ASSERT_EQ(nearest.size(), expected) << "run " << run;
        for (std::size_t i = 0; i < expected; ++i) {
            ASSERT_EQ(nearest[i].k, all[i].k) << "run " << run << ", place " << i;
            ASSERT_TRUE(nearest[i].exactDifference.has_value());
            EXPECT_EQ(*nearest[i].exactDifference, all[i].difference) << "run " << run;
            if (!problem.binaryTest) {
                EXPECT_EQ(nearest[i].storedDifference, 0) << "run " << run;
                continue;
            }
            Real48 sum;
            for (auto bits = static_cast<std::uint64_t>(all[i].k); bits != 0; bits &= bits - 1) {
                sum = sum + Real48::fromWide(problem.entries[static_cast<std::size_t>(std::countr_zero(bits))]);
            }
            EXPECT_EQ(nearest[i].storedDifference, (sum - Real48::fromWide(problem.target)).toWide()) << "run " << run;
        }
    }
    EXPECT_GT(ties, 30);  // the tie rule is met often
}

}  // namespace
}  // namespace quorvane::engine
