// With the exact test on, a combination matches when its exact total adds up
// to the target within the variance, and by nothing else: every search of
// the engine (the listing, the count, the count with the nearest, the test of
// one combination) against a brute-force model in whole cents, over lists
// whose amounts are so large that the 48-bit test takes totals that are off.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/split/count.h"
#include "engine/exact/exact_count.h"
#include "engine/exact/exact_halves.h"
#include "engine/exact/exact_window.h"
#include "engine/split/reach.h"
#include "engine/split/listing.h"
#include "engine/split/nearest.h"
#include "tests/engine/problem_of_texts.h"

namespace quorvane::engine {
namespace {

// A list in whole cents, its texts and the target and variance in cents.
struct CentsCase {
    std::vector<std::int64_t> cents;
    std::int64_t target = 0;
    std::int64_t variance = 0;
    EntryRange items;
};

std::string centsOf(std::int64_t cents) {
    const std::string sign = cents < 0 ? "-" : "";
    const std::uint64_t magnitude = cents < 0 ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
    const std::uint64_t rest = magnitude % 100;
    return sign + std::to_string(magnitude / 100) + (rest < 10 ? ".0" : ".") + std::to_string(rest);
}

Problem problemOf(const CentsCase& c) {
    std::vector<std::string> texts;
    for (const std::int64_t v : c.cents) texts.push_back(centsOf(v));
    return problemOfTexts(texts, centsOf(c.target), centsOf(c.variance), c.items, true);
}

// The model: every combination from 2^n - 1 down to 1 of the range's entry
// counts whose total in cents (64-bit integers: 20 amounts below 10^17 cents
// add up to less than 2^63) differs from the target by at most the variance,
// or, with a negative variance, equals it.
std::vector<std::int64_t> modelMatches(const CentsCase& c) {
    const int n = static_cast<int>(c.cents.size());
    std::vector<std::int64_t> sums(std::size_t{1} << n, 0);
    std::vector<std::int64_t> matches;
    for (std::uint64_t k = 1; k < sums.size(); ++k) {
        sums[k] = sums[k & (k - 1)] + c.cents[static_cast<std::size_t>(std::countr_zero(k))];
    }
    for (std::uint64_t k = sums.size() - 1; k >= 1; --k) {
        if (!c.items.holds(std::popcount(k))) continue;
        const std::int64_t difference = sums[k] - c.target;
        const bool within = c.variance < 0 ? difference == 0 : (difference <= c.variance && -difference <= c.variance);
        if (within) matches.push_back(static_cast<std::int64_t>(k));
    }
    return matches;
}

std::vector<std::int64_t> listed(const Problem& problem) {
    std::vector<std::int64_t> matches;
    Listing listing(problem);
    for (Listing::Step step = listing.next(); step.kind != Listing::Step::Kind::End; step = listing.next()) {
        EXPECT_NE(step.kind, Listing::Step::Kind::Overflow);
        if (step.kind == Listing::Step::Kind::Match) matches.push_back(step.k);
    }
    return matches;
}

// Whether the 48-bit test alone takes a combination the exact one does not:
// what makes a case show the fault.
bool binaryTakesMore(const CentsCase& c, const std::vector<std::int64_t>& exact) {
    Problem binary = problemOf(c);
    binary.exact.reset();
    return listed(binary).size() > exact.size() || CountMatches(binary) != static_cast<std::int64_t>(exact.size());
}

void expectTheModel(const CentsCase& c, const std::string& where) {
    const Problem problem = problemOf(c);
    const std::vector<std::int64_t> model = modelMatches(c);
    EXPECT_EQ(listed(problem), model) << where;
    EXPECT_EQ(CountMatches(problem), static_cast<std::int64_t>(model.size())) << where;
    EXPECT_EQ(CountMatchesWithNearest(problem, 3).matches, static_cast<std::int64_t>(model.size())) << where;
    if (exactHalvesCountApplies(problem)) {
        const int lowCount = std::max(1, problem.size() / 2);
        EXPECT_EQ(exactCount(problem, exactHalvesOf(problem, lowCount)), static_cast<std::int64_t>(model.size())) << where;
    }
    for (const NearCombination& near : NearestCombinations(problem, 3)) {
        const bool inModel = std::find(model.begin(), model.end(), near.k) != model.end();
        EXPECT_EQ(CombinationMatches(problem, static_cast<std::uint64_t>(near.k)), inModel) << where << ", K = " << near.k;
    }
}

TEST(Issue31_AMatchAddsUp, TheCountOverExactHalvesAppliesHeaderExamples) {
    const std::vector<std::int64_t> nearEightE14(40, 80000000000000001);
    const CentsCase forty{nearEightE14, 20 * std::int64_t{80000000000000001}, 0, {}};
    EXPECT_TRUE(exactHalvesCountApplies(problemOf(forty)));
    EXPECT_FALSE(problemOf(forty).exact->small);  // the target is past 2^57 units
    CentsCase ranged = forty;
    ranged.items = {2, 5};
    EXPECT_FALSE(exactHalvesCountApplies(problemOf(ranged)));
    CentsCase tooLarge = forty;
    tooLarge.cents[0] = std::int64_t{1} << 58;  // an entry past 2^57 units
    EXPECT_FALSE(exactHalvesCountApplies(problemOf(tooLarge)));
}

TEST(Issue31_AMatchAddsUp, WindowsCrowdedHeaderExamples) {
    const auto crowded = [](const CentsCase& c) {
        const Problem problem = problemOf(c);
        const int lowCount = lowEntriesWithReach(problem);
        const PlainHalves halves = plainHalves(problem, lowCount);
        return windowsCrowded(problem, lowCount, plainReach(problem, halves), halves.low);
    };
    CentsCase near8E14, near1000;
    for (std::int64_t i = 0; i < 40; ++i) {
        near8E14.cents.push_back(80000000000000000 + 7919 * i * i);
        near1000.cents.push_back(100000 + 2 * (7919 * i % 997));
    }
    for (std::size_t i = 0; i < 20; ++i) {
        near8E14.target += near8E14.cents[2 * i];
        near1000.target += near1000.cents[2 * i];
    }
    EXPECT_TRUE(crowded(near8E14));
    ++near1000.target;  // even cents and an odd target: the windows hold no low rank
    EXPECT_FALSE(crowded(near1000));
}

TEST(Issue31_AMatchAddsUp, TheReportedListsListOnlyWhatAddsUp) {
    struct Row {
        const char* name;
        CentsCase c;
        std::vector<std::int64_t> matches;
    };
    const std::vector<Row> rows = {
        // 1E12 + 0.49 and 1E12 are one stored value, 0.49 apart.
        {"StoredAlikeHalfADollarOff", {{100000000000049, 500}, 100000000000000, 0, {}}, {}},
        // Of K = 7, 5, 3 and 1 in 48 bits only K = 3 (123456789012345.60 + 0.07) adds up.
        {"FourListedOneAddsUp", {{12345678901234560, 7, 5}, 12345678901234567, 0, {}}, {3}},
        // 2^39 + 0.5 + 0.5 is the target; 2^39 + 0.5 (48 bits: 2^39 + 1) is not.
        {"TiesAtFortyBits", {{54975581388800, 50, 50}, 54975581388900, 0, {}}, {7}},
        {"TiesAtFortyBitsInARange", {{54975581388800, 50, 50}, 54975581388900, 0, {1, 2}}, {}},
        {"WithinTheVariance", {{100000000000049, 500}, 100000000000000, 49, {}}, {1}},
        {"JustPastTheVariance", {{100000000000049, 500}, 100000000000000, 48, {}}, {}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(modelMatches(row.c), row.matches) << row.name;  // the model itself, by hand
        expectTheModel(row.c, row.name);
    }
}

// Random lists of 1 to 20 amounts near 8E14 (the 48-bit values are off by up
// to a few hundred), with targets some combination meets, targets a few
// cents off one, variances of 0 to a dollar and a few ranges of entry counts.
TEST(Issue31_AMatchAddsUp, RandomListsOfLargeAmountsAgainstTheModel) {
    std::mt19937_64 random(31);
    const auto pick = [&](std::int64_t least, std::int64_t most) {
        return std::uniform_int_distribution<std::int64_t>(least, most)(random);
    };
    int casesWithFalse48BitMatches = 0;
    int exactMatches = 0;
    for (int run = 0; run < 400; ++run) {
        CentsCase c;
        const int n = static_cast<int>(pick(1, run % 8 == 0 ? 20 : 14));
        for (int i = 0; i < n; ++i) {
            std::int64_t v = pick(0, 3) == 0 ? pick(-99999, 99999) : 80000000000000000 + pick(-5000000000, 5000000000);
            if (pick(0, 4) == 0) v = -v;
            c.cents.push_back(v);
        }
        std::int64_t subset = 0;
        for (int i = 0; i < n; ++i) subset += pick(0, 1) ? c.cents[static_cast<std::size_t>(i)] : 0;
        c.target = subset + (pick(0, 1) ? 0 : pick(-300, 300));
        const std::int64_t variances[] = {0, 0, 1, 5, 100, -1};
        c.variance = variances[pick(0, 5)];
        if (run % 5 == 4) c.items = {static_cast<int>(pick(1, 2)), static_cast<int>(pick(2, 4))};
        const std::vector<std::int64_t> model = modelMatches(c);
        exactMatches += static_cast<int>(model.size());
        if (binaryTakesMore(c, model)) ++casesWithFalse48BitMatches;
        expectTheModel(c, "run " + std::to_string(run));
    }
    // The lists are those that show the fault, and the model has matches to find.
    EXPECT_GT(casesWithFalse48BitMatches, 50) << casesWithFalse48BitMatches;
    EXPECT_GT(exactMatches, 100) << exactMatches;
}

}  // namespace
}  // namespace quorvane::engine
