// The exact test's matches from the low ranks inside the window of every
// match, against those of the exact table, for every high pattern.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "amount/exact_decimal.h"
#include "amount/real48.h"
#include "amount/text.h"
#include "engine/exact/exact_split.h"
#include "engine/exact/exact_window.h"
#include "engine/common/problem.h"
#include "engine/split/reach.h"
#include "engine/split/split.h"
#include "tests/engine/problem_of_texts.h"

namespace quorvane::engine {
namespace {

Problem problemOf(const std::vector<std::string>& texts, const std::string& target, const std::string& variance) {
    return problemOfTexts(texts, target, variance, {}, true);
}

std::vector<std::uint32_t> sorted(std::vector<std::uint32_t> patterns) {
    std::sort(patterns.begin(), patterns.end());
    return patterns;
}

TEST(Issue25_ExactInWindow, HeaderExample) {
    setDecimalSeparator(".");
    const Problem problem = problemOf({"10.10", "20.20", "5"}, "35.30", "0");
    const Split split(problem, 2, false);
    const auto exact = makeExactInWindow(problem, *split.wholeTable(), 2, matchWindow(problem));
    std::vector<std::uint32_t> patterns;
    exact->appendMatches(1, patterns);
    EXPECT_EQ(patterns, (std::vector<std::uint32_t>{3}));
    EXPECT_FALSE(split.matches(1, 3));  // in 48 bits 10.10 + 20.20 + 5 misses 35.30
    patterns.clear();
    exact->appendMatches(0, patterns);
    EXPECT_TRUE(patterns.empty());
}

// Random lists of the kinds the exact test tells apart (cents, signed cents,
// tenths that 48 bits miss, units far apart that need the wide numbers),
// with and without a variance: for every high pattern the same exact
// matches, the same union count with the 48-bit matches, the same answer
// for every single combination.
TEST(Issue25_ExactInWindow, SameMatchesAsTheExactTable) {
    setDecimalSeparator(".");
    std::mt19937 random(25);
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const auto cents = [](long c) {
        std::string text = c < 0 ? "-" : "";
        const long magnitude = c < 0 ? -c : c;
        text += std::to_string(magnitude / 100) + "." + (magnitude % 100 < 10 ? "0" : "") +
                std::to_string(magnitude % 100);
        return text;
    };
    int exactMatches = 0;
    int wideRuns = 0;
    for (int run = 0; run < 200; ++run) {
        const int n = pick(1, 14);
        const int kind = pick(0, 3);
        std::vector<std::string> texts;
        long targetCents = 0;
        for (int i = 0; i < n; ++i) {
            long c = 0;
            if (kind == 0) c = pick(1, 99999);
            else if (kind == 1) c = pick(-5000, 5000);
            else c = 10 * pick(1, 3) * 101;  // 10.10, 20.20, 30.30
            texts.push_back(cents(c));
            if (pick(0, 2) == 0) targetCents += c;
        }
        std::string target = cents(targetCents);
        if (kind == 3) {  // a unit of 10^-30 beside whole thousands: beyond 64 bits
            texts.push_back("1E-30");
            target = "1000";
            texts.push_back("1000");
        }
        const char* variances[] = {"0", "0", "0.01", "-1", "3"};
        const Problem problem = problemOf(texts, target, variances[pick(0, 4)]);
        wideRuns += problem.exact->small ? 0 : 1;
        const int lowCount = lowEntriesFor(problem.size());
        ASSERT_FALSE(OverflowPossible(problem.entries, problem.target));
        const Split split(problem, lowCount, false);
        const auto table = makeExactSide(problem, lowCount);
        const auto window = makeExactInWindow(problem, *split.wholeTable(), lowCount, matchWindow(problem));
        // The listing and the count take the plain low table where reach applies.
        const PlainHalves plain = plainHalves(problem, lowCount);
        const auto plainWindow = makeExactInWindow(problem, plain.low, lowCount, matchWindow(problem));
        for (std::uint32_t high = 0; high < (std::uint32_t{1} << split.highCount()); ++high) {
            std::vector<std::uint32_t> fromTable, fromWindow, fromPlain;
            table->appendMatches(high, fromTable);
            window->appendMatches(high, fromWindow);
            plainWindow->appendMatches(high, fromPlain);
            ASSERT_EQ(sorted(fromWindow), sorted(fromTable)) << "run " << run << ", high " << high;
            ASSERT_EQ(sorted(fromPlain), sorted(fromTable)) << "run " << run << ", high " << high;
            exactMatches += static_cast<int>(fromTable.size());
            ASSERT_EQ(window->count(high), table->count(high)) << "run " << run;
            ASSERT_EQ(plainWindow->count(high), table->count(high)) << "run " << run;
            for (std::uint32_t low = 0; low < (std::uint32_t{1} << lowCount); ++low) {
                ASSERT_EQ(window->matches(high, low), table->matches(high, low)) << "run " << run;
            }
        }
    }
    EXPECT_GT(exactMatches, 1000);
    EXPECT_GT(wideRuns, 20);
}

}  // namespace
}  // namespace quorvane::engine
