// Each sum's candidates with a cash discount against a brute force over
// every combination and every reading of it: the combinations, once each,
// in the run's order; the reading a match is shown with; scopes and the
// amounts left free keeping the whole list's rounding.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/long/discount_search.h"
#include "statement/discount_candidates.h"

namespace quorvane::statement {
namespace {

// In whole cents, 2% off rounded half away from zero.
std::int64_t cut(std::int64_t cents) {
    const std::int64_t rounded = (std::llabs(cents) * 98 + 50) / 100;
    return cents < 0 ? -rounded : rounded;
}

std::string text(std::int64_t cents) {
    const std::int64_t m = std::llabs(cents);
    return std::string(cents < 0 ? "-" : "") + std::to_string(m / 100) + "." + std::to_string(m % 100 / 10) +
           std::to_string(m % 10);
}

// Over the entries of `list`, in the run's order: the combinations some
// reading of which totals `target`, and the first such reading's discounted set.
struct BruteMatch {
    Combination combination;
    std::vector<int> discounted;
    friend bool operator==(const BruteMatch&, const BruteMatch&) = default;
};

std::vector<BruteMatch> brute(const std::vector<std::int64_t>& cents, const std::vector<int>& list, std::int64_t target) {
    std::vector<BruteMatch> found;
    const std::uint64_t n = list.size();
    for (std::uint64_t k = (std::uint64_t{1} << n) - 1; k >= 1; --k) {
        for (std::uint64_t d = 0; d <= k; ++d) {
            if ((d & ~k) != 0) continue;
            std::int64_t total = 0;
            bool redundant = false;
            BruteMatch match;
            for (std::uint64_t i = 0; i < n; ++i) {
                if (((k >> i) & 1) == 0) continue;
                const std::int64_t full = cents[static_cast<std::size_t>(list[i])];
                const bool discounted = ((d >> i) & 1) != 0;
                if (discounted && cut(full) == full) redundant = true;
                total += discounted ? cut(full) : full;
                match.combination.push_back(list[i]);
                if (discounted) match.discounted.push_back(list[i]);
            }
            if (!redundant && total == target) {
                found.push_back(match);
                break;
            }
        }
    }
    return found;
}

std::vector<BruteMatch> searched(DiscountCandidates& source, int sum, const std::vector<bool>* taken) {
    const std::vector<Combination> found = taken ? source.freeCandidates(sum, *taken, 1000) : source.candidates(sum, 1000);
    std::vector<BruteMatch> shown;
    for (const Combination& c : found) shown.push_back({c, source.discountedOf(sum, c)});
    return shown;
}

ExactDecimal twoPercent() { return *engine::discountPercentOf("2"); }

TEST(Issue33_DiscountCandidates, RandomStatementsMatchTheBruteForce) {
    std::mt19937_64 random(3302);
    std::uniform_int_distribution<int> count(1, 9), value(-500, 3000), coin(0, 2);
    for (int round = 0; round < 200; ++round) {
        std::vector<std::int64_t> cents;
        std::vector<std::string> texts;
        for (int i = count(random); i > 0; --i) {
            cents.push_back(value(random));
            texts.push_back(text(cents.back()));
        }
        std::int64_t planted = 0;
        for (std::int64_t c : cents) planted += coin(random) == 0 ? 0 : coin(random) == 0 ? cut(c) : c;
        // One sum over the whole list, one over a scope of every other entry.
        std::vector<int> all, scope;
        for (int i = 0; i < static_cast<int>(cents.size()); ++i) {
            all.push_back(i);
            if (i % 2 == 0) scope.push_back(i);
        }
        std::vector<SumScope> scopes{{all, {}, {}}, {scope, {}, {}}};
        DiscountCandidates source(texts, {text(planted), text(planted)}, "0", twoPercent(), scopes);
        ASSERT_EQ(searched(source, 0, nullptr), brute(cents, all, planted)) << "round " << round;
        ASSERT_EQ(searched(source, 1, nullptr), brute(cents, scope, planted)) << "round " << round;
        std::vector<bool> taken(cents.size(), false);
        std::vector<int> free;
        for (int i : all) {
            taken[static_cast<std::size_t>(i)] = i % 3 == 1;
            if (!taken[static_cast<std::size_t>(i)]) free.push_back(i);
        }
        ASSERT_EQ(searched(source, 0, &taken), brute(cents, free, planted)) << "round " << round;
    }
}

TEST(Issue33_DiscountCandidates, EachCombinationOnceAndTheFirstMostOfThem) {
    // 100 less 2% is 98: {2}, {1} and {0} match 98, and each pair 196.
    DiscountCandidates source({"100", "98", "100"}, {"98", "196"}, "0", twoPercent(), {});
    EXPECT_EQ(source.candidates(0, 1), (std::vector<Combination>{{2}}));
    EXPECT_EQ(source.candidates(0, 5), (std::vector<Combination>{{2}, {1}, {0}}));
    EXPECT_EQ(source.candidates(1, 5), (std::vector<Combination>{{1, 2}, {0, 2}, {0, 1}}));
    EXPECT_EQ(source.discountedOf(1, {0, 1}), (std::vector<int>{0}));
    EXPECT_EQ(source.discountedOf(1, {0, 2}), (std::vector<int>{0, 2}));
    EXPECT_EQ(source.totalOf(1, {0, 2}), "196.00");
    EXPECT_EQ(source.discountedValueOf(0), "98.00");
}

TEST(Issue33_DiscountCandidates, APartKeepsTheWholeListsUnit) {
    // The list's unit is 0.001 (from 0.125): 1.25 less 2% is 1.225 there, not 1.23.
    DiscountCandidates source({"0.125", "1.25"}, {"1.225"}, "0", twoPercent(), {{{1}, {}, {}}});
    EXPECT_EQ(source.candidates(0, 5), (std::vector<Combination>{{1}}));
    EXPECT_EQ(source.discountedValueOf(1), "1.225");
}

}  // namespace
}  // namespace quorvane::statement
