// The window every match lies in, and the sweep that finds the high patterns
// of the split that can reach it.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "amount/exact_decimal.h"
#include "amount/real48.h"
#include "amount/text.h"
#include "engine/common/exact.h"
#include "engine/split/listing.h"
#include "engine/common/problem.h"
#include "engine/split/reach.h"
#include "tests/engine/problem_of_texts.h"

namespace quorvane::engine {
namespace {

TEST(MatchWindow, HeaderExamples) {
    Problem problem;
    problem.entries = {10, 20, 30};
    problem.target = 30;
    const double margin = 0x1p-30 * 90 + 0x1p-100;
    EXPECT_EQ(matchWindow(problem).low, 30 - margin);
    EXPECT_EQ(matchWindow(problem).high, 30 + margin);
    problem.variance = -1;  // as 0, with |V| in the margin
    EXPECT_EQ(matchWindow(problem).high, 30 + (0x1p-30 * 91 + 0x1p-100));
    problem.entries = {10, 20};
    problem.variance = 0.5;
    EXPECT_EQ(matchWindow(problem).low, 30 - (0.5 + 0x1p-30 * 60.5 + 0x1p-100));
}

TEST(MagnitudeOf, HeaderExample) {
    Problem problem;
    problem.entries = {10, -20};
    problem.target = 30;
    problem.variance = 0.5;
    EXPECT_EQ(magnitudeOf(problem), 60.5);
}

TEST(SortedPatternSums, HeaderExample) {
    const std::vector<Wide> entries = {20, 30};
    const std::vector<PatternSum> sums = sortedPatternSums(entries);
    ASSERT_EQ(sums.size(), 4U);
    const std::pair<double, std::uint32_t> expected[] = {{0, 0}, {20, 1}, {30, 2}, {50, 3}};
    for (std::size_t i = 0; i < 4; ++i) {
        const double sum = sums[i].sum;  // a copy: the packed member is not aligned for a reference
        EXPECT_EQ(sum, expected[i].first);
        EXPECT_EQ(sums[i].pattern, expected[i].second);
    }
}

TEST(Issue25_LowEntriesWithReach, HeaderExamples) {
    Problem problem;
    problem.entries.assign(40, 1000.5L);
    problem.target = 20000.25L;
    EXPECT_EQ(lowEntriesWithReach(problem), 20);
    problem.items = {2, 5};
    EXPECT_EQ(lowEntriesWithReach(problem), 21);  // one table per entry count: no reach
    problem.items = {};
    problem.entries.assign(30, 1000.5L);
    EXPECT_EQ(lowEntriesWithReach(problem), 15);
    problem.entries.assign(19, 1000.5L);
    EXPECT_EQ(lowEntriesWithReach(problem), 10);
    problem.entries.assign(40, 5E36L);  // an overflow is possible: no reach
    EXPECT_EQ(lowEntriesWithReach(problem), 21);
}

TEST(HighReach, HeaderExample) {
    const std::vector<double> low = {0, 10};
    const std::vector<Wide> high = {20, 30};
    const HighReach reach(low.size(), [&](std::size_t r) { return low[r]; }, sortedPatternSums(high), {30 - 1e-6, 30 + 1e-6});
    EXPECT_FALSE(reach.reaches(0));
    EXPECT_TRUE(reach.reaches(1));
    EXPECT_TRUE(reach.reaches(2));
    EXPECT_FALSE(reach.reaches(3));
    EXPECT_EQ(reach.count(), 2U);
    EXPECT_EQ(reach.highestReachingIn(0, 3), 2);
    EXPECT_EQ(reach.highestReachingIn(0, 1), 1);
    EXPECT_EQ(reach.highestReachingIn(3, 3), -1);
    EXPECT_EQ(reach.highestReachingIn(0, 0), -1);
}

// The highest reaching pattern of a block, at both ends of a 64-bit word.
TEST(HighReach, HighestReachingInABlockAtTheWordsEnds) {
    const std::vector<double> low = {0};
    std::vector<Wide> high(7);
    for (std::size_t i = 0; i < high.size(); ++i) high[i] = static_cast<Wide>(std::uint64_t{1} << i);
    // Patterns 63 (sum 63) and 64 (sum 64) reach the window [63, 64]; none else does.
    const HighReach reach(low.size(), [&](std::size_t r) { return low[r]; }, sortedPatternSums(high), {63 - 1e-6, 64 + 1e-6});
    EXPECT_EQ(reach.highestReachingIn(48, 63), 63);
    EXPECT_EQ(reach.highestReachingIn(48, 62), -1);
    EXPECT_EQ(reach.highestReachingIn(64, 79), 64);
    EXPECT_EQ(reach.highestReachingIn(65, 79), -1);
}

// Random lists split as the split search splits them (the low half the
// first n/2 + 1 entries): the sweep agrees with a test of every pair of a
// high pattern and a low sum, and every high pattern with a match (the
// 48-bit test in list order, or the exact one) is among those it finds.
TEST(HighReach, FindsEveryHighPatternWithAMatch) {
    setDecimalSeparator(".");
    std::mt19937 random(25);
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    int patternsWithMatches = 0;
    for (int run = 0; run < 300; ++run) {
        const int n = pick(2, 14);
        const int kind = pick(0, 3);
        std::vector<std::string> texts;
        for (int i = 0; i < n; ++i) {
            if (kind == 3) texts.push_back(pick(0, 1) ? "10.10" : (pick(0, 1) ? "20.20" : "1E-3"));
            else texts.push_back(centsText(kind == 0 ? pick(1, 30) * 100 : kind == 1 ? pick(1, 99999) : pick(-5000, 5000)));
        }
        long target = 0;
        for (const std::string& t : texts) {
            if (pick(0, 2) == 0) target += std::lround(std::stod(t) * 100);
        }
        const char* variances[] = {"0", "0", "0.01", "-1", "3"};
        const std::string targetText = centsText(target), varianceText = variances[pick(0, 4)];
        const Problem problem = problemOfTexts(texts, targetText, varianceText, {}, true);
        const ExactTest exact(*problem.exact);

        const int lowCount = n / 2 + 1;
        const std::vector<Wide> lowEntries(problem.entries.begin(), problem.entries.begin() + lowCount);
        const std::vector<Wide> highEntries(problem.entries.begin() + lowCount, problem.entries.end());
        const std::vector<PatternSum> low = sortedPatternSums(lowEntries);
        const MatchWindow window = matchWindow(problem);
        const HighReach reach(low.size(), [&](std::size_t r) { return low[r].sum; }, sortedPatternSums(highEntries), window);

        const Real48 target48 = Real48::fromWide(problem.target), variance48 = Real48::fromWide(problem.variance);
        for (std::uint32_t high = 0; high < (std::uint32_t{1} << highEntries.size()); ++high) {
            double highSum = 0;
            for (std::uint32_t bits = high; bits != 0; bits &= bits - 1) {
                highSum += static_cast<double>(highEntries[static_cast<std::size_t>(std::countr_zero(bits))]);
            }
            bool inWindow = false, matched = false;
            for (const PatternSum& l : low) {
                inWindow |= l.sum + highSum >= window.low && l.sum + highSum <= window.high;
                const std::uint64_t k = (std::uint64_t{high} << lowCount) | l.pattern;
                if (k == 0) continue;
                Real48 sum;
                for (std::uint64_t bits = k; bits != 0; bits &= bits - 1) {
                    sum = sum + Real48::fromWide(problem.entries[static_cast<std::size_t>(std::countr_zero(bits))]);
                }
                matched |= sum == target48 || abs(sum - target48) <= variance48 || exact.matches(k);
            }
            ASSERT_EQ(reach.reaches(high), inWindow) << "run " << run << ", high pattern " << high;
            if (matched) {
                ++patternsWithMatches;
                ASSERT_TRUE(reach.reaches(high)) << "run " << run << ", high pattern " << high;
            }
        }
    }
    EXPECT_GT(patternsWithMatches, 300);
}

// The listing over 40 amounts passes over the blocks of high patterns that
// cannot match with one checkpoint for each run of them: its steps still come
// in the run's order (every checkpoint k says all from k up were tested, so
// every later match lies below it), each checkpoint at the start of a block
// of 16 high patterns, and far fewer checkpoints than blocks.
TEST(Issue25_ListingPassesOverUnreachedBlocks, StepsInTheRunsOrder) {
    setDecimalSeparator(".");
    std::vector<std::string> texts;
    long total = 0;
    for (long i = 0; i < 40; ++i) {
        const long cents = 2 * (617 + (4567 * i) % 99991);  // even cents: every total is even
        texts.push_back(centsText(cents));
        total += cents;
    }
    const long planted = 2 * (617 + (4567 * 0) % 99991) + 2 * (617 + (4567 * 25) % 99991) +
                         2 * (617 + (4567 * 39) % 99991);  // entries 0, 25 and 39
    const std::int64_t plantedK = (std::int64_t{1} << 39) | (std::int64_t{1} << 25) | 1;
    struct Row {
        long target;
        bool matches;
    };
    for (const Row row : {Row{total / 2 + 1 - (total / 2) % 2, false}, Row{planted, true}}) {
        Listing listing(problemOfTexts(texts, centsText(row.target), "0", {}, true));
        ASSERT_EQ(listing.lowCount(), 20);
        const std::int64_t block = std::int64_t{16} << 20;
        std::int64_t last = std::int64_t{1} << 40;
        std::int64_t checkpoints = 0;
        bool plantedFound = false;
        for (Listing::Step step = listing.next(); step.kind != Listing::Step::Kind::End; step = listing.next()) {
            ASSERT_NE(step.kind, Listing::Step::Kind::Overflow);
            ASSERT_LT(step.k, last);
            last = step.k;
            if (step.kind == Listing::Step::Kind::Checkpoint) {
                EXPECT_EQ(step.k % block, 0) << step.k;
                EXPECT_GT(step.k, 0);
                ++checkpoints;
            } else {
                EXPECT_TRUE(row.matches) << "a match where none can be: " << step.k;
                plantedFound = plantedFound || step.k == plantedK;
            }
        }
        EXPECT_EQ(plantedFound, row.matches);
        // An odd target: no total of even cents comes near it, no high
        // pattern reaches, and the one run of blocks goes down to the last,
        // which has no checkpoint. With the planted target some blocks reach.
        if (row.matches) EXPECT_GT(checkpoints, 0);
        else EXPECT_EQ(checkpoints, 0);
        EXPECT_LT(checkpoints, (std::int64_t{1} << 20) / 16 / 4);  // of 65,536 blocks
    }
}

}  // namespace
}  // namespace quorvane::engine
