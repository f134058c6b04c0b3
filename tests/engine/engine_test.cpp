// The fast search's own contract: its header examples, the store it computes
// with, the overflow bound, and 30-entry runs with known answers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "amount/errors.h"
#include "amount/exact_decimal.h"
#include "amount/real48.h"
#include "amount/text.h"
#include "core/engine.h"
#include "core/number_list.h"
#include "core/search.h"
#include "tests/engine/known_lists.h"
#include "tests/engine/run_scenario.h"
#include "tests/support/recording_window.h"
#include "tests/support/sanitizers.h"
#include "tests/support/row_name.h"

namespace quorvane::enginetest {
namespace {

using testsupport::rowName;

bool sameBits(Wide a, Wide b) { return std::memcmp(&a, &b, 10) == 0; }

// ---- StoreWide -------------------------------------------------------------------

struct StoreCase {
    std::string name;
    Wide input;
    Wide stored;
};

class StoreWideExamples : public ::testing::TestWithParam<StoreCase> {};

TEST_P(StoreWideExamples, RoundsAsTheStoredAmount) {
    const StoreCase& c = GetParam();
    EXPECT_TRUE(sameBits(StoreWide(c.input), c.stored));
    EXPECT_TRUE(sameBits(StoreWide(c.input), Real48::fromWide(c.input).toWide()));
}

INSTANTIATE_TEST_SUITE_P(
    HeaderExamples, StoreWideExamples,
    ::testing::Values(StoreCase{"BelowHalfway", 1 + std::ldexp(Wide{1}, -41), 1},
                      StoreCase{"TieAwayFromZero", 1 + std::ldexp(Wide{1}, -40), 1 + std::ldexp(Wide{1}, -39)},
                      StoreCase{"NegativeTieAwayFromZero", -(1 + std::ldexp(Wide{1}, -40)),
                                -(1 + std::ldexp(Wide{1}, -39))},
                      StoreCase{"JustAboveHalfway", 1 + std::ldexp(Wide{1}, -40) + std::ldexp(Wide{1}, -63),
                                1 + std::ldexp(Wide{1}, -39)},
                      StoreCase{"JustBelowHalfway", 1 + std::ldexp(Wide{1}, -40) - std::ldexp(Wide{1}, -63), 1},
                      StoreCase{"ExactButBelowTheRange", std::ldexp(1 - std::ldexp(Wide{1}, -40), -128), 0},
                      StoreCase{"TieRoundsUpIntoTheRange", std::ldexp(1 - std::ldexp(Wide{1}, -41), -128),
                                std::ldexp(Wide{1}, -128)}),
    rowName<StoreCase>);

TEST(StoreWide, OverflowsAtTwoToThe127) {
    EXPECT_THROW(StoreWide(std::ldexp(Wide{1}, 127)), FloatOverflowError);
    EXPECT_THROW(StoreWide(-std::ldexp(Wide{1}, 127)), FloatOverflowError);
    // Just below 2^127 the rounding carries up to 2^127: that overflows too.
    EXPECT_THROW(StoreWide(std::ldexp(1 - std::ldexp(Wide{1}, -41), 127)), FloatOverflowError);
}

// A wider number from its significand (explicit integer bit included) and its
// sign-and-exponent bits.
Wide wideFromBits(std::uint64_t significand, std::uint16_t signAndExponent) {
    Wide x = 0;
    std::memcpy(&x, &significand, 8);
    std::memcpy(reinterpret_cast<unsigned char*>(&x) + 8, &signAndExponent, 2);
    return x;
}

struct NotANumberCase {
    std::string name;
    Wide input;
};

class StoreWideOfNoNumber : public ::testing::TestWithParam<NotANumberCase> {};

// A NaN or an infinity has no stored value: both stores throw. A NaN whose
// fraction bits are all set used to round into a pattern of all zeros.
TEST_P(StoreWideOfNoNumber, Issue15_ThrowsFloatOverflowError) {
    const Wide x = GetParam().input;
    EXPECT_THROW(StoreWide(x), FloatOverflowError);
    EXPECT_THROW(Real48::fromWide(x), FloatOverflowError);
}

INSTANTIATE_TEST_SUITE_P(
    NaNsAndInfinities, StoreWideOfNoNumber,
    ::testing::Values(NotANumberCase{"AllFractionBitsSet", wideFromBits(~std::uint64_t{0}, 0x7FFF)},
                      NotANumberCase{"NegativeAllFractionBitsSet", wideFromBits(~std::uint64_t{0}, 0xFFFF)},
                      NotANumberCase{"QuietNaN", std::numeric_limits<Wide>::quiet_NaN()},
                      NotANumberCase{"NegativeQuietNaN", -std::numeric_limits<Wide>::quiet_NaN()},
                      NotANumberCase{"SignallingNaN", std::numeric_limits<Wide>::signaling_NaN()},
                      NotANumberCase{"LowestPayloadNaN", wideFromBits(0xC000000000000001, 0x7FFF)},
                      NotANumberCase{"Infinity", std::numeric_limits<Wide>::infinity()},
                      NotANumberCase{"NegativeInfinity", -std::numeric_limits<Wide>::infinity()}),
    rowName<NotANumberCase>);

// Every wider number from random bits (exponents around the stored range,
// many of them exact ties or just off them) stores to the same bits as Real48::fromWide.
TEST(StoreWide, MatchesFromWideBitForBit) {
    std::mt19937_64 gen(48);
    for (int i = 0; i < 1'000'000; ++i) {
        std::uint64_t significand = gen() | (std::uint64_t{1} << 63);
        if (i % 4 == 0) significand = (significand & ~std::uint64_t{0xFFFFFF}) | 0x800000;  // exactly halfway
        if (i % 4 == 2) {  // within 2^-53 of halfway: a double would land on it
            const auto offset = static_cast<std::int64_t>(gen() % 0x7FF) - 0x3FF;
            significand = (significand & ~std::uint64_t{0xFFFFFF}) | static_cast<std::uint64_t>(0x800000 + offset);
        }
        if (i % 16 == 1) significand |= 0xFFFFFFFFFF000000;  // rounding carries into the next binade
        const auto exponent = static_cast<std::uint16_t>(16383 - 135 + static_cast<int>(gen() % 270));
        const auto sign = static_cast<std::uint16_t>((gen() & 1) << 15);
        const auto signAndExponent = static_cast<std::uint16_t>(sign | exponent);
        Wide x = 0;
        std::memcpy(&x, &significand, 8);
        std::memcpy(reinterpret_cast<unsigned char*>(&x) + 8, &signAndExponent, 2);
        bool referenceThrew = false;
        Wide reference = 0;
        try {
            reference = Real48::fromWide(x).toWide();
        } catch (const FloatOverflowError&) {
            referenceThrew = true;
        }
        if (referenceThrew) {
            ASSERT_THROW(StoreWide(x), FloatOverflowError) << "input " << static_cast<double>(x);
        } else {
            ASSERT_TRUE(sameBits(StoreWide(x), reference)) << "input " << static_cast<double>(x);
        }
    }
}

// ---- OverflowPossible ------------------------------------------------------------

struct BoundCase {
    std::string name;
    Texts entries;
    std::string target;
    bool possible;
};

class OverflowBound : public ::testing::TestWithParam<BoundCase> {};

TEST_P(OverflowBound, AddsTheMagnitudesOfEntriesAndTarget) {
    const BoundCase& c = GetParam();
    ReconcileState state;
    for (std::size_t i = 0; i < c.entries.size(); ++i) state.EntryValues[i] = parseAmount(c.entries[i]);
    state.EntryValues[c.entries.size()] = parseAmount("1E38");  // beyond n: not counted
    state.TargetSum = parseAmount(c.target);
    EXPECT_EQ(OverflowPossible(state, static_cast<std::int32_t>(c.entries.size())), c.possible);
}

INSTANTIATE_TEST_SUITE_P(
    HeaderExamples, OverflowBound,
    ::testing::Values(BoundCase{"EightTimesTenTo37", Texts(8, "1E37"), "0", false},
                      BoundCase{"NineTimesTenTo37", Texts(9, "1E37"), "0", true},
                      BoundCase{"TargetCountsByMagnitude", {"5E37"}, "-4E37", true},
                      BoundCase{"SignsDoNotCancel", {"5E37", "-4E37"}, "0", true}),
    rowName<BoundCase>);

// ---- SearchFast's header examples, through the Run button ------------------------

struct ExampleCase {
    std::string name;
    Scenario scenario;
    Texts results;
    std::string combLabel;
    std::string error;
};

class SearchExamples : public ::testing::TestWithParam<ExampleCase> {};

TEST_P(SearchExamples, SplitAndFastSearchGiveTheKnownRun) {
    const ExampleCase& c = GetParam();
    for (const SearchLoop loop : {&splitLoop, &fastLoop}) {
        const Outcome out = runScenario(c.scenario, loop);
        std::vector<std::string> results;
        std::string combLabel = "0";
        for (const std::string& line : out.log) {
            if (line.starts_with("results append ")) results.push_back(line.substr(15));
            if (line.starts_with("caption CombLabel = ")) combLabel = line.substr(20);
        }
        EXPECT_EQ(results, c.results);
        EXPECT_EQ(combLabel, c.combLabel);
        EXPECT_EQ(out.error, c.error);
    }
}

INSTANTIATE_TEST_SUITE_P(
    HeaderExamples, SearchExamples,
    ::testing::Values(
        ExampleCase{"TenTwentyThirty_No", {{"10", "20", "30"}, "30", "0", {Answer::No}},
                    {"30.00", kSeparator}, "3 of 7", ""},
        ExampleCase{"TenTwentyThirty_AllYes", {{"10", "20", "30"}, "30", "0", {}},
                    {"30.00", kSeparator, "10.00", "20.00", kSeparator}, "7 of 7", ""},
        // 2^39 + 0.5 is a tie and rounds to 2^39 + 1; adding the second 0.5
        // is another tie, to 2^39 + 2: in 48 bits the sum of all three misses
        // the target, K = 5 and K = 3 match. Exactly, 2^39 + 0.5 + 0.5 is the
        // target and K = 7 matches, while K = 5 and K = 3 are 0.5 short of it:
        // the exact test alone lists K = 7 only.
        ExampleCase{"HalfwayAdditionsRoundAway", {{kTwoTo39, "0.5", "0.5"}, "549755813889", "0", {}},
                    {kTwoTo39Text, "0.50", "0.50", kSeparator}, "7 of 7", ""},
        ExampleCase{"Issue18_HalfwayAdditionsRoundAwayBinaryOnly",
                    {{kTwoTo39, "0.5", "0.5"}, "549755813889", "0", {}, -1, -1, 1, kLongestList, true},
                    {kTwoTo39Text, "0.50", kSeparator, kTwoTo39Text, "0.50", kSeparator}, "7 of 7", ""},
        // 10.10 + 20.20 lands 2^-35 above 30.30 in 48 bits; exactly it is 30.30.
        ExampleCase{"Issue18_CentsThatAddUpExactly", {{"10.10", "20.20"}, "30.30", "0", {}},
                    {"10.10", "20.20", kSeparator}, "3 of 3", ""},
        ExampleCase{"Issue18_CentsBinaryOnlyMiss", {{"10.10", "20.20"}, "30.30", "0", {}, -1, -1, 1, kLongestList, true},
                    {}, "3", ""},
        ExampleCase{"Issue18_TheNewUsersStatement", {{"1337.30", "618.24", "1200.00", "455.10"}, "1955.54", "0", {}},
                    {"1337.30", "618.24", kSeparator}, "15 of 15", ""},
        // 2.95E-39 - 3E-39 = -5E-41 lies below 2^-128 and stores as zero:
        // the 48-bit test alone matches, the exact difference is no zero.
        ExampleCase{"DifferenceBelowTheRangeMatchesNoMore",
                    {{"0." + std::string(38, '0') + "295", "1"}, "3E-39", "0", {}}, {}, "3", ""},
        ExampleCase{"Issue31_DifferenceBelowTheRangeBinaryOnly",
                    {{"0." + std::string(38, '0') + "295", "1"}, "3E-39", "0", {}, -1, -1, 1, kLongestList, true},
                    {"0.00", kSeparator}, "3 of 3", ""},
        // 1E12 + 0.49 is stored as 1E12: only the 48-bit test takes it.
        ExampleCase{"Issue31_StoredAlikeButNotEqual", {{"1000000000000.49", "5"}, "1000000000000.00", "0", {}},
                    {}, "3", ""},
        ExampleCase{"Issue31_StoredAlikeBinaryOnly",
                    {{"1000000000000.49", "5"}, "1000000000000.00", "0", {}, -1, -1, 1, kLongestList, true},
                    {formatAmount(parseAmount("1E12")), kSeparator}, "3 of 3", ""},
        // K = 6 (-1E38 + 1E38) matches; after Yes, K = 5 (1E38 + 1E38) overflows.
        ExampleCase{"OverflowAfterAMatch", {{kTenTo38, "-" + kTenTo38, kTenTo38}, "0", "0", {}},
                    {formatAmount(parseAmount("-1E38")), formatAmount(parseAmount("1E38")), kSeparator}, "0",
                    "Floating point overflow"}),
    rowName<ExampleCase>);

// ---- The gauge while a question is asked -----------------------------------------

Texts oneTo(int n) {
    Texts entries;
    for (int i = 1; i <= n; ++i) entries.push_back(std::to_string(i));
    return entries;
}

struct GaugeCase {
    std::string name;
    Scenario scenario;
    Texts gaugeAtQuestions;  // "progress of maximum" at each question
};

class GaugeAtQuestions : public ::testing::TestWithParam<GaugeCase> {};

// The literal run sets the gauge after every combination, so a question shows
// the combinations tried before the match; the fast search shows the same.
TEST_P(GaugeAtQuestions, Issue9_ShowsTheCombinationsTriedBeforeTheMatch) {
    const GaugeCase& c = GetParam();
    for (const SearchLoop loop : {&literalLoop, &splitLoop, &fastLoop}) {
        if (loop == &literalLoop && c.scenario.entries.size() > 16) continue;  // seconds
        EXPECT_EQ(runScenario(c.scenario, loop).gaugeAtQuestions, c.gaugeAtQuestions);
    }
}

INSTANTIATE_TEST_SUITE_P(
    KnownRuns, GaugeAtQuestions,
    ::testing::Values(
        // K = 1 (entry 1 alone) is the last combination: 4094 tried before it.
        GaugeCase{"OneToTwelveSumOne", {oneTo(12), "1", "0", {}}, {"4094 of 4095"}},
        // Above 20 entries the gauge counts millionths: 2097150 / 2097151 of them.
        GaugeCase{"OneToTwentyOneSumOne", {oneTo(21), "1", "0", {}}, {"999999 of 1000000"}},
        // The first combination matches: the gauge is where the reset left it;
        // the next, K = 4094 (all but 1, 77), comes after one combination tried.
        GaugeCase{"FirstCombinationMatches", {oneTo(12), "78", "1", {Answer::Yes, Answer::No}},
                  {"0 of 4095", "1 of 4095"}},
        // Thirty ones, target 1: the first match is entry 29 alone, K = 2^29,
        // after 2^29 - 1 combinations: 499999.9995... millionths, truncated.
        GaugeCase{"ThirtyEntriesHalfWay", {Texts(30, "1"), "1", "0", {Answer::No}}, {"499999 of 1000000"}}),
    rowName<GaugeCase>);

}  // namespace
}  // namespace quorvane::enginetest
