// The split's halves in exact units: built by merging, or read off a count's
// plain tables, and when the plain tables are close enough for that.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <utility>
#include <string>
#include <vector>

#include "amount/text.h"
#include "engine/exact/exact_halves.h"
#include "tests/engine/problem_of_texts.h"
#include "engine/split/reach.h"
#include "engine/split/split.h"

namespace quorvane::engine {
namespace {

struct UnitsRow {
    const char* name;
    std::vector<std::string> texts;
    bool exact;
    bool rounds;
};

TEST(Issue25_ExactHalves, PlainSumsRoundToUnitsHeaderExamples) {
    setDecimalSeparator(".");
    const std::vector<UnitsRow> rows = {
        {"forty amounts of about a thousand", std::vector<std::string>(40, "1000.01"), true, true},
        {"ten million and one", {"10000000.01", "1.01"}, true, true},
        {"eleven million and one", {"11000000.01", "1.01"}, true, false},
        {"a unit of 10^-23", {"1E-23"}, true, false},
        {"no exact units", {"10.00", "20.00"}, false, false},
    };
    for (const UnitsRow& row : rows) {
        const Problem problem = problemOfTexts(row.texts, "1", "0", {}, row.exact);
        EXPECT_EQ(plainSumsRoundToUnits(problem), row.rounds) << row.name;
    }
}

// A half's entries by rank: (sum in units, pattern).
using Entries = std::vector<std::pair<std::int64_t, std::uint32_t>>;

Entries entriesOf(const auto& half) {
    Entries entries;
    for (std::size_t r = 0; r < half.size(); ++r) {
        const auto entry = half[r];
        entries.emplace_back(static_cast<std::int64_t>(entry.sum), entry.pattern);
    }
    return entries;
}

TEST(Issue25_ExactHalves, WithinQuarterUnitHeaderExamples) {
    setDecimalSeparator(".");
    const Problem cents = problemOfTexts({"1000.01"}, "1", "0", {}, true);  // unit 0.01
    EXPECT_TRUE(withinQuarterUnit(cents, 40000));
    EXPECT_FALSE(withinQuarterUnit(cents, 11000001));
    EXPECT_FALSE(withinQuarterUnit(problemOfTexts({"1000.01"}, "1", "0", {}, false), 1));  // no exact units
}

TEST(Issue25_ExactHalves, MergedHeaderExample) {
    setDecimalSeparator(".");
    const Problem problem = problemOfTexts({"10.10", "20.20", "30.30"}, "30.30", "0", {}, true);
    ASSERT_EQ(problem.exact->unitExponent, -1);
    const ExactHalves<ExactHalf> halves = exactHalvesOf(problem, 1);
    EXPECT_EQ(entriesOf(halves.low), (Entries{{0, 0}, {101, 1}}));
    EXPECT_EQ(entriesOf(halves.high), (Entries{{0, 0}, {202, 1}, {303, 2}, {505, 3}}));
}

TEST(Issue25_ExactHalves, PlainHeaderExample) {
    setDecimalSeparator(".");
    const Problem problem = problemOfTexts({"10.1", "20.2"}, "30.3", "0", {}, true);
    ASSERT_EQ(problem.exact->unitExponent, -1);
    const std::span<const Wide> high(problem.entries.data() + 1, 1);
    const ExactHalves<PlainHalfInUnits> halves =
        exactHalvesOfPlain(problem, buildLowTable(problem.entries, 1), sortedPatternSums(high));
    EXPECT_EQ(entriesOf(halves.low), (Entries{{0, 0}, {101, 1}}));
    EXPECT_EQ(entriesOf(halves.high), (Entries{{0, 0}, {202, 1}}));
}

// Over random lists of cents where the plain sums round: rank by rank the
// same exact sums as the merged halves (patterns of equal sums may differ).
TEST(Issue25_ExactHalves, PlainTablesGiveTheMergedSums) {
    setDecimalSeparator(".");
    std::uint64_t seed = 2525;
    const auto next = [&seed](long range) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<long>((seed >> 33) % static_cast<std::uint64_t>(range));
    };
    for (int run = 0; run < 60; ++run) {
        const int n = 2 + static_cast<int>(next(15));
        std::vector<std::string> texts;
        for (int i = 0; i < n; ++i) texts.push_back(centsText(next(2) == 0 ? next(100000000) : next(20000) - 10000));
        const Problem problem = problemOfTexts(texts, "1.00", "0", {}, true);
        ASSERT_TRUE(plainSumsRoundToUnits(problem)) << "run " << run;
        const int lowCount = n / 2;
        const std::span<const Wide> high(problem.entries.data() + lowCount, static_cast<std::size_t>(n - lowCount));
        const ExactHalves<PlainHalfInUnits> plain =
            exactHalvesOfPlain(problem, buildLowTable(problem.entries, lowCount), sortedPatternSums(high));
        const ExactHalves<ExactHalf> merged = exactHalvesOf(problem, lowCount);
        const auto sumsOf = [](const Entries& entries) {
            std::vector<std::int64_t> sums;
            for (const auto& [sum, pattern] : entries) sums.push_back(sum);
            return sums;
        };
        EXPECT_EQ(sumsOf(entriesOf(plain.low)), sumsOf(entriesOf(merged.low))) << "run " << run;
        EXPECT_EQ(sumsOf(entriesOf(plain.high)), sumsOf(entriesOf(merged.high))) << "run " << run;
    }
}

}  // namespace
}  // namespace quorvane::engine
