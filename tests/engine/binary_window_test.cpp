// The search without a table of stored sums where reach lets few high
// patterns through: the plain halves and their reach, the ranks of a window,
// and the 48-bit matches found in windows, a crowded one included.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "amount/text.h"
#include "engine/split/binary_window.h"
#include "engine/split/count.h"
#include "engine/split/listing.h"
#include "engine/common/problem.h"
#include "engine/split/reach.h"
#include "tests/engine/problem_of_texts.h"

namespace quorvane::engine {
namespace {

Problem plainProblem(std::vector<Wide> entries, Wide target) {
    Problem problem;
    problem.entries = std::move(entries);
    problem.target = target;
    return problem;
}

TEST(Issue25_PlainReach, HeaderExamples) {
    Problem problem = plainProblem({10, 20, 30}, 30);
    EXPECT_TRUE(reachApplies(problem, false));
    EXPECT_FALSE(reachApplies(problem, true));
    problem.items = {1, 2};
    EXPECT_FALSE(reachApplies(problem, false));
    problem.items = {};
    problem.binaryTest = false;
    EXPECT_FALSE(reachApplies(problem, false));

    problem = plainProblem({10, 20, 30}, 30);
    const PlainHalves halves = plainHalves(problem, 2);
    ASSERT_EQ(halves.low.size(), 4U);
    ASSERT_EQ(halves.high.size(), 2U);
    const double lowSum = halves.low[3].sum;  // by value: the packed sum is not aligned for a reference
    EXPECT_EQ(lowSum, 30.0);
    const HighReach reach = plainReach(problem, halves);
    EXPECT_TRUE(reach.reaches(0));
    EXPECT_TRUE(reach.reaches(1));
    EXPECT_EQ(reach.count(), 2U);
    problem.target = 100;
    EXPECT_EQ(plainReach(problem, halves).count(), 0U);
}

TEST(Issue25_WindowRanks, HeaderExample) {
    const Problem problem = plainProblem({0, 10, 20}, 30);  // only for the window's margin
    const std::vector<SumEntry<double>> low = {{0, 0}, {10, 1}, {20, 2}};
    const std::vector<double> high = {20, 30};
    const MatchWindow window = matchWindow(problem);
    const RankRange one = windowRanks(low, high, 1, window);
    EXPECT_EQ(one.first, 1U);
    EXPECT_EQ(one.end, 2U);
    const RankRange three = windowRanks(low, high, 3, window);
    EXPECT_EQ(three.first, 0U);
    EXPECT_EQ(three.end, 0U);
}

TEST(Issue25_BinaryInWindow, HeaderExamples) {
    Problem problem = plainProblem({10, 20, 5}, 35);
    const PlainHalves halves = plainHalves(problem, 2);
    const BinaryInWindow windows(problem, halves.low, 2, matchWindow(problem));
    std::vector<std::uint32_t> found;
    EXPECT_TRUE(windows.appendMatches(1, found, BinaryInWindow::kRankLimit));
    EXPECT_EQ(found, std::vector<std::uint32_t>{3});
    found.clear();
    EXPECT_FALSE(windows.appendMatches(1, found, 0));  // one rank in the window, none allowed
    EXPECT_TRUE(found.empty());

    problem.target = 36;
    const BinaryInWindow none(problem, halves.low, 2, matchWindow(problem));
    EXPECT_TRUE(none.appendMatches(1, found, BinaryInWindow::kRankLimit));
    EXPECT_TRUE(found.empty());
}

TEST(Issue25_BinaryInWindow, WindowsPayExamples) {
    EXPECT_TRUE(windowsPay(4096, std::size_t{1} << 20));
    EXPECT_FALSE(windowsPay(4097, std::size_t{1} << 20));
    EXPECT_TRUE(windowsPay(256, std::size_t{1} << 16));
    EXPECT_FALSE(windowsPay(257, std::size_t{1} << 16));
}

// Thirty amounts: fifteen of 1.00 (the low half) and fifteen powers of two
// thousand (the high half), the target 7.00 beyond 3,000.00. Only the high
// pattern of 1,000 + 2,000 reaches, so its window is searched in the plain
// table; but it holds every low pattern of seven ones (15 choose 7 = 6,435
// ranks, more than a window may hold), so the table of stored sums is built
// after all. The count and the listing give those 6,435 combinations, the
// listing in the run's order.
TEST(Issue25_BinaryInWindow, ACrowdedWindowBuildsTheTable) {
    setDecimalSeparator(".");
    std::vector<std::string> texts(15, "1.00");
    for (int i = 0; i < 15; ++i) texts.push_back(std::to_string(1000L << i) + ".00");
    std::vector<std::int64_t> expected;
    for (std::int64_t k = (std::int64_t{1} << 30) - 1; k >= 1; --k) {
        if ((k >> 15) == 3 && std::popcount(static_cast<std::uint64_t>(k & 0x7FFF)) == 7) expected.push_back(k);
    }
    ASSERT_EQ(expected.size(), 6435U);
    for (const bool exact : {false, true}) {  // the 48-bit test alone finds them, and with the exact one
        const Problem problem = problemOfTexts(texts, "3007.00", "0", {}, exact);
        ASSERT_EQ(lowEntriesWithReach(problem), 15);
        EXPECT_EQ(CountMatches(problem), 6435) << "exact " << exact;
        Listing listing(problem);
        std::vector<std::int64_t> listed;
        for (Listing::Step step = listing.next(); step.kind != Listing::Step::Kind::End; step = listing.next()) {
            if (step.kind == Listing::Step::Kind::Match) listed.push_back(step.k);
        }
        EXPECT_EQ(listed, expected) << "exact " << exact;
    }
}

}  // namespace
}  // namespace quorvane::engine
