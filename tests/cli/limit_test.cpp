// quorvane-cli --limit=N: up to 40 amounts through the same search, with
// 64-bit combination numbers; checked against an exhaustive run of its own
// on up to 24 amounts and against 31..40-amount lists whose matches are known.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "amount/real48.h"
#include "amount/text.h"
#include "cli/command.h"
#include "core/state.h"
#include "tests/cli/run_program.h"
#include "tests/support/sanitizers.h"

namespace {

using quorvane::Real48;
using Texts = std::vector<std::string>;

using quorvane::testing::ProgramRun;
using quorvane::testing::runInProcess;

Texts powersOfTwo(int n) {
    Texts amounts;
    for (int i = 0; i < n; ++i) amounts.push_back(std::to_string(std::int64_t{1} << i));
    return amounts;
}

std::string repeatedLines(const std::string& line, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += line + "\n";
    return all;
}

// The lines before the summary: the matches.
std::string matchLines(const std::string& out) { return out.substr(0, out.find("Total: ")); }

std::string summaryLine(const std::string& out, const std::string& label) {
    const std::size_t at = out.find("\n" + label);
    if (at == std::string::npos) return "";
    return out.substr(at + 1, out.find('\n', at + 1) - at - 1);
}

// ---- Lists whose matches are known ----------------------------------------------

// Entry i is 2^i: every target has exactly one combination, K = the target.
TEST(Issue13_Limit, FortyPowersOfTwoMatchTheirOwnCombinationNumber) {
    const std::int64_t k = (std::int64_t{1} << 39) + (std::int64_t{1} << 33) + 5;
    const ProgramRun run = runInProcess({"--limit=40", "--sum=" + std::to_string(k), "--max=1"}, powersOfTwo(40));
    const std::string big = quorvane::formatAmount(quorvane::parseAmount(std::to_string(std::int64_t{1} << 33)));
    const std::string biggest = quorvane::formatAmount(quorvane::parseAmount(std::to_string(std::int64_t{1} << 39)));
    EXPECT_EQ(matchLines(run.out), "1.00\n4.00\n" + big + "\n" + biggest + "\n-----\n");
    constexpr std::int64_t total = (std::int64_t{1} << 40) - 1;
    EXPECT_EQ(summaryLine(run.out, "Combination: "),
              "Combination: " + std::to_string(total - k) + " of " + std::to_string(total));
    EXPECT_EQ(run.status, 0);
}

// Going on after the only match tests every combination: "N of N".
TEST(Issue13_Limit, ThirtyOnePowersOfTwoAnsweredYesTestEveryCombination) {
    const ProgramRun run = runInProcess({"--limit=31", "--sum=1073741825"}, powersOfTwo(31));
    EXPECT_EQ(matchLines(run.out), "1.00\n" + quorvane::formatAmount(quorvane::parseAmount("1073741824")) + "\n-----\n");
    EXPECT_EQ(summaryLine(run.out, "Combination: "), "Combination: 2147483647 of 2147483647");
}

// Forty ones and the target 20, in descending K: entries 20..39, then 19 and
// 21..39, then 18 and 21..39; the third is K = 2^40 - 2^21 + 2^18.
TEST(Issue13_Limit, FortyOnesListTheirFirstMatchesInTheRunsOrder) {
    const ProgramRun run = runInProcess({"--limit=40", "--sum=20", "--max=3"}, Texts(40, "1"));
    EXPECT_EQ(matchLines(run.out), repeatedLines(repeatedLines("1.00", 20) + "-----", 3));
    constexpr std::int64_t total = (std::int64_t{1} << 40) - 1;
    constexpr std::int64_t third = (std::int64_t{1} << 40) - (std::int64_t{1} << 21) + (std::int64_t{1} << 18);
    EXPECT_EQ(summaryLine(run.out, "Combination: "),
              "Combination: " + std::to_string(total - third) + " of " + std::to_string(total));
}

// 40 choose 20 matches, counted.
TEST(Issue13_Limit, FortyOnesCounted) {
    const ProgramRun run = runInProcess({"--limit=40", "--sum=20", "--count"}, Texts(40, "1"));
    EXPECT_EQ(run.out, "Matches: 137846528820\nStatus: Success\n");
}

TEST(Issue13_Limit, FortyAmountsWithoutAMatch) {
    Texts amounts;
    for (int i = 0; i < 40; ++i) amounts.push_back(std::to_string(2 * (617 + 4567 * i % 99991)) + ".02");
    const ProgramRun run = runInProcess({"--limit=40", "--sum=1.01"}, amounts);
    EXPECT_EQ(summaryLine(run.out, "Combination: "), "Combination: 1099511627775");
    EXPECT_EQ(summaryLine(run.out, "Status: "), "Status: Solution Not Found");
    EXPECT_EQ(run.status, 1);
}

// ---- The limit itself -------------------------------------------------------------

TEST(Issue13_Limit, TheAmountAfterTheLimitIsRefused) {
    Texts amounts;
    for (int i = 1; i <= 36; ++i) amounts.push_back(std::to_string(i));
    const ProgramRun run = runInProcess({"--limit=35", "--sum=1"}, amounts);
    EXPECT_EQ(run.err, "quorvane-cli: amount 36 \"36\" not added: Maximum number of items reached (the limit in force is "
                       "35 amounts; --limit=N takes up to 10000)\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.status, 2);
    amounts.pop_back();
    EXPECT_EQ(runInProcess({"--limit=35", "--sum=1", "--max=1"}, amounts).status, 0);
}

TEST(Issue13_Limit, WithoutItTheThirtyFirstIsRefusedAsBefore) {
    Texts amounts;
    for (int i = 1; i <= 31; ++i) amounts.push_back(std::to_string(i));
    const ProgramRun run = runInProcess({"--sum=1"}, amounts);
    EXPECT_EQ(run.err, "quorvane-cli: amount 31 \"31\" not added: Maximum number of items reached (the limit in force is "
                       "30 amounts; --limit=N takes up to 10000)\n");
    EXPECT_EQ(run.status, 2);
}

// ---- Against an exhaustive run of the test's own ------------------------------------

// A text of whole cents ("-12.34", "2.5", "0") as its exact number of cents.
std::int64_t exactCents(const std::string& text) {
    const bool negative = text.starts_with('-');
    const std::string digits = negative ? text.substr(1) : text;
    const std::size_t point = digits.find('.');
    std::string fraction = point == std::string::npos ? "" : digits.substr(point + 1);
    fraction.resize(2, '0');
    const std::int64_t cents = std::stoll(digits.substr(0, point)) * 100 + std::stoll(fraction);
    return negative ? -cents : cents;
}

// Every combination from 2^n - 1 down to 1, its amounts added in list order
// with the stored rounding, the same match test, or (unless binaryOnly) the
// exact total in cents within the exact variance; the lines of each match.
std::string exhaustiveMatchLines(const Texts& amounts, const std::string& sum, const std::string& variance,
                                 bool binaryOnly, std::int64_t& matches) {
    std::vector<Real48> values;
    std::vector<std::int64_t> amountCents;
    for (const std::string& a : amounts) {
        values.push_back(quorvane::parseAmount(a));
        amountCents.push_back(exactCents(a));
    }
    const Real48 target = quorvane::parseAmount(sum);
    const Real48 tolerance = quorvane::parseAmount(variance);
    const std::int64_t targetCents = exactCents(sum);
    const std::int64_t toleranceCents = exactCents(variance);
    std::string lines;
    matches = 0;
    for (std::int64_t k = (std::int64_t{1} << values.size()) - 1; k >= 1; --k) {
        Real48 total;
        std::int64_t cents = 0;
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (((k >> i) & 1) == 0) continue;
            total = total + values[i];
            cents += amountCents[i];
        }
        const bool binaryMatch = total == target || quorvane::abs(total - target) <= tolerance;
        const std::int64_t off = cents > targetCents ? cents - targetCents : targetCents - cents;
        const bool exactMatch = off == 0 || off <= toleranceCents;
        if (!binaryMatch && (binaryOnly || !exactMatch)) continue;
        ++matches;
        for (std::size_t i = 0; i < values.size(); ++i) {
            if ((k >> i) & 1) lines += quorvane::formatAmount(values[i]) + "\n";
        }
        lines += "-----\n";
    }
    return lines;
}

std::string centsText(std::int64_t cents) {
    const std::int64_t magnitude = cents < 0 ? -cents : cents;
    const std::int64_t fraction = magnitude % 100;
    std::string text = cents < 0 ? "-" : "";
    text += std::to_string(magnitude / 100);
    text += fraction < 10 ? ".0" : ".";
    text += std::to_string(fraction);
    return text;
}

void expectSameAsExhaustive(const Texts& amounts, const std::string& sum, const std::string& variance) {
    for (const bool binaryOnly : {false, true}) {
        SCOPED_TRACE("sum " + sum + " variance " + variance + ", " + std::to_string(amounts.size()) + " amounts" +
                     (binaryOnly ? ", binary only" : ""));
        std::int64_t matches = 0;
        const std::string expected = exhaustiveMatchLines(amounts, sum, variance, binaryOnly, matches);
        Texts options{"--limit=40", "--sum=" + sum, "--variance=" + variance};
        if (binaryOnly) options.push_back("--binary-only");
        const ProgramRun listed = runInProcess(options, amounts);
        EXPECT_EQ(matchLines(listed.out), expected);
        const std::int64_t total = (std::int64_t{1} << amounts.size()) - 1;
        EXPECT_EQ(summaryLine(listed.out, "Combination: "),
                  "Combination: " + (matches > 0 ? std::to_string(total) + " of " : "") + std::to_string(total));
        options.push_back("--count");
        const ProgramRun counted = runInProcess(options, amounts);
        EXPECT_EQ(counted.out.substr(0, counted.out.find('\n')), "Matches: " + std::to_string(matches));
    }
}

TEST(Issue13_Limit, RandomListsMatchTheExhaustiveRun) {
    std::mt19937 gen(13);
    for (int round = 0; round < 24; ++round) {
        const std::size_t n = 6 + gen() % 13;  // 6..18 amounts
        Texts amounts;
        std::int64_t subsetTotal = 0;
        for (std::size_t i = 0; i < n; ++i) {
            auto cents = static_cast<std::int64_t>(gen() % 20000) - 5000;
            if (cents == 0) cents = 7;
            amounts.push_back(centsText(cents));
            if (gen() % 3 == 0) subsetTotal += cents;
        }
        const char* const variances[] = {"0", "0.01", "-1", "2.5"};
        expectSameAsExhaustive(amounts, centsText(subsetTotal), variances[gen() % 4]);
        if (HasFailure()) return;
    }
}

// Twenty-four amounts: the largest list checked one combination at a time
// (in the plain build: under the sanitizers its 2^24 combinations take most
// of a minute, on the code the smaller lists above run as well).
TEST(Issue13_Limit, TwentyFourAmountsMatchTheExhaustiveRun) {
    if (QUORVANE_ADDRESS_SANITIZER) GTEST_SKIP() << "checked in the plain build";
    Texts amounts;
    for (int i = 0; i < 24; ++i) amounts.push_back(centsText(101 + 37 * i * (i % 3 == 0 ? -1 : 1)));
    expectSameAsExhaustive(amounts, "12.34", "0.5");
}

}  // namespace

namespace {

// Issue 18: random cent amounts (2 to 6 of them, 1.00 to 1,000,000.00) and a
// sum that is the exact decimal total of some of them: with variance 0 the
// combination is always listed, whatever the 48-bit totals do.
TEST(Issue18_ExactToTheCent, EveryCentExactSubsetIsFound) {
    std::mt19937 gen(18);
    int missedInBinary = 0;
    for (int round = 0; round < 400; ++round) {
        const std::size_t n = 2 + gen() % 5;
        Texts amounts;
        std::int64_t subsetCents = 0;
        std::uint32_t subset = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const std::int64_t cents = 100 + static_cast<std::int64_t>(gen() % 99'999'901);
            amounts.push_back(centsText(cents));
            if (gen() % 2 == 0 || (i + 1 == n && subset == 0)) {
                subset |= 1U << i;
                subsetCents += cents;
            }
        }
        std::string expected;
        for (std::size_t i = 0; i < n; ++i) {
            if ((subset >> i) & 1U) expected += quorvane::formatAmount(quorvane::parseAmount(amounts[i])) + "\n";
        }
        expected += "-----\n";
        const std::string sum = "--sum=" + centsText(subsetCents);
        const ProgramRun run = runInProcess({sum}, amounts);
        SCOPED_TRACE(sum);
        // The combination's own lines, from a separator (or the start) to one.
        EXPECT_NE(("-----\n" + matchLines(run.out)).find("-----\n" + expected), std::string::npos);
        EXPECT_EQ(run.status, 0);
        if (runInProcess({sum, "--binary-only"}, amounts).status != 0) ++missedInBinary;
        if (HasFailure()) return;
    }
    EXPECT_GT(missedInBinary, 0);  // the 48-bit test alone misses some of them
}

}  // namespace
