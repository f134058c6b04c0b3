// The count as the number of exact matches, where every 48-bit match is one.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "amount/text.h"
#include "engine/split/count.h"
#include "engine/exact/exact_count.h"
#include "engine/exact/exact_halves.h"
#include "tests/engine/problem_of_texts.h"

namespace quorvane::engine {
namespace {

struct AppliesRow {
    const char* name;
    std::vector<std::string> texts;
    std::string target;
    EntryRange items;
    bool exact;
    bool applies;
};

TEST(Issue25_ExactCount, AppliesHeaderExamples) {
    setDecimalSeparator(".");
    const std::vector<AppliesRow> rows = {
        {"forty amounts of about a thousand", std::vector<std::string>(40, "1000.01"), "17871.02", {}, true, true},
        {"a range of entry counts", std::vector<std::string>(40, "1000.01"), "17871.02", {2, 5}, true, false},
        {"no exact units", {"10", "20", "30"}, "30", {}, false, false},
        {"amounts too large to round", {"11000000.01", "1.01"}, "1.01", {}, true, false},
    };
    for (const AppliesRow& row : rows) {
        const Problem problem = problemOfTexts(row.texts, row.target, "0", row.items, row.exact);
        EXPECT_EQ(exactCountApplies(problem), row.applies) << row.name;
    }
}

TEST(Issue25_ExactCount, PairsWithinHeaderExamples) {
    const ExactHalf low({{0, 0}, {1, 1}, {2, 2}});
    const ExactHalf high({{0, 0}, {1, 1}, {2, 2}});
    EXPECT_EQ(pairsWithin(low, high, std::int64_t{2}, std::int64_t{3}), 5);
    EXPECT_EQ(pairsWithin(low, high, std::int64_t{5}, std::int64_t{9}), 0);
    EXPECT_EQ(pairsWithin(low, high, std::int64_t{0}, std::int64_t{4}), 9);
}

struct CountRow {
    const char* name;
    std::vector<std::string> texts;
    std::string target;
    std::string variance;
    std::int64_t count;
};

TEST(Issue25_ExactCount, HeaderExamplesAndEdges) {
    setDecimalSeparator(".");
    std::vector<std::string> evenCents;
    for (int i = 0; i < 40; ++i) evenCents.push_back(centsText(2 * (617 + (4567 * i) % 99991)));
    const std::vector<CountRow> rows = {
        {"the exact test adds 10.10 + 20.20", {"10.10", "20.20", "30.30"}, "30.30", "0", 2},
        {"even cents, an odd target", evenCents, "17871.03", "0", 0},
        {"the empty combination within the variance is not counted", {"1.01", "2.02"}, "0.00", "1.01", 1},
        {"a negative variance takes exact totals only", {"1.01", "2.02", "3.03"}, "3.03", "-1", 2},
    };
    for (const CountRow& row : rows) {
        const Problem problem = problemOfTexts(row.texts, row.target, row.variance, {}, true);
        ASSERT_TRUE(exactCountApplies(problem)) << row.name;
        EXPECT_EQ(exactCount(problem), row.count) << row.name;
        EXPECT_EQ(CountMatches(problem), row.count) << row.name;
    }
}

}  // namespace
}  // namespace quorvane::engine
