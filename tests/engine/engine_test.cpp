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
#include "tests/engine/run_scenario.h"
#include "tests/support/recording_window.h"
#include "tests/support/sanitizers.h"
#include "tests/support/row_name.h"

namespace quorvane::enginetest {
namespace {

using testsupport::rowName;

constexpr std::int32_t kThirtyTotal = 1073741823;
const std::string kSeparator = "-----";
const std::string kTenTo38 = "1" + std::string(38, '0');

Texts repeated(const Texts& group, int times) {
    Texts all;
    for (int i = 0; i < times; ++i) all.insert(all.end(), group.begin(), group.end());
    return all;
}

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

const std::string kTwoTo39 = "549755813888";
const std::string kTwoTo39Text = formatAmount(parseAmount(kTwoTo39));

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

// ---- The nearest combinations ---------------------------------------------------------

// The header examples, and a target missed by one cent at thirty entries.
TEST(NearestCombinations, Issue13_HeaderExamples) {
    ReconcileState state;
    loadTexts(state, {"10", "20", "30.01"}, "30");
    state.RunEntryCount = 3;
    const std::vector<NearCombination> nearest = NearestCombinations(state, 3, 3);
    ASSERT_EQ(nearest.size(), 3U);
    EXPECT_EQ(nearest[0].K, 3);
    EXPECT_EQ(formatAmount(nearest[0].Difference), "0.00");
    EXPECT_EQ(formatExactDecimal(*nearest[0].ExactDifference, "."), "0.00");
    EXPECT_EQ(nearest[1].K, 4);
    EXPECT_EQ(nearest[1].Difference, parseAmount("30.01") - parseAmount("30"));
    EXPECT_EQ(formatExactDecimal(*nearest[1].ExactDifference, "."), "0.01");  // exactly, not 0.0099999...
    EXPECT_EQ(nearest[2].K, 2);
    EXPECT_EQ(nearest[2].Difference, parseAmount("-10"));
    EXPECT_EQ(formatExactDecimal(*nearest[2].ExactDifference, "."), "-10.00");
    loadTexts(state, {"1", "1"}, "1");
    state.RunEntryCount = 2;
    const std::vector<NearCombination> ones = NearestCombinations(state, 2, 5);
    ASSERT_EQ(ones.size(), 3U);  // only three combinations
    EXPECT_EQ(ones[0].K, 2);
    EXPECT_EQ(ones[1].K, 1);
    EXPECT_EQ(ones[2].K, 3);
}

// Thirty amounts of whole cents, every total an even number of cents, the
// target odd: nothing matches, and the nearest miss by one cent either way.
TEST(NearestCombinations, Issue13_TargetMissedByOneCent) {
    ReconcileState state;
    Texts evenCents;
    for (std::size_t i = 0; i < 30; ++i) evenCents.push_back(std::to_string(2 * (i + 1)) + ".00");
    loadTexts(state, evenCents, "3.01");  // 2.00 and 4.00 are the totals beside it
    state.RunEntryCount = 30;
    const std::vector<NearCombination> nearest = NearestCombinations(state, 30, 2);
    ASSERT_EQ(nearest.size(), 2U);
    EXPECT_EQ(nearest[0].K, 2);  // 4.00: +0.99
    EXPECT_EQ(formatAmount(nearest[0].Difference), "0.99");
    EXPECT_EQ(nearest[1].K, 1);  // 2.00: -1.01
    EXPECT_EQ(formatAmount(nearest[1].Difference), "-1.01");
    loadTexts(state, evenCents, "100.01");
    const std::vector<NearCombination> near100 = NearestCombinations(state, 30, 1);
    ASSERT_EQ(near100.size(), 1U);
    EXPECT_EQ(formatAmount(near100[0].Difference), "-0.01");
}

// The counting loop that finds the nearest as well: its header example, and
// thirty amounts of even cents (where the count's own tables serve the
// nearest) against the nearest found alone; nothing kept from an earlier run.
TEST(NearestCombinations, Issue25_BesideTheCount) {
    support::RecordingWindow window;
    ReconcileState state;
    loadTexts(state, {"10", "20", "30.01"}, "30");
    state.RunEntryCount = 3;
    state.NearestWanted = 2;
    SearchResult result = SearchCountAndNearest(state, window, 3, 7);
    EXPECT_EQ(result.Matches, 1);
    EXPECT_EQ(result.Tried, 7);
    ASSERT_EQ(state.NearestFound.size(), 2U);
    EXPECT_EQ(state.NearestFound[0].K, 3);
    EXPECT_EQ(formatExactDecimal(*state.NearestFound[0].ExactDifference, "."), "0.00");
    EXPECT_EQ(state.NearestFound[1].K, 4);
    EXPECT_EQ(formatExactDecimal(*state.NearestFound[1].ExactDifference, "."), "0.01");

    Texts evenCents;
    for (std::size_t i = 0; i < 30; ++i) evenCents.push_back(std::to_string(2 * (i + 1)) + "." + std::to_string(10 + 2 * i));
    for (const char* target : {"100.01", "3.01", "240.00"}) {
        loadTexts(state, evenCents, target);
        state.RunEntryCount = 30;
        state.NearestWanted = 6;
        const std::int64_t total = (std::int64_t{1} << 30) - 1;
        result = SearchCountAndNearest(state, window, 30, total);
        EXPECT_EQ(result.Matches, SearchCount(state, window, 30, total).Matches) << target;
        const std::vector<NearCombination> alone = NearestCombinations(state, 30, 6);
        ASSERT_EQ(state.NearestFound.size(), alone.size()) << target;
        for (std::size_t i = 0; i < alone.size(); ++i) {
            EXPECT_EQ(state.NearestFound[i].K, alone[i].K) << target << ", place " << i;
            EXPECT_EQ(state.NearestFound[i].Difference, alone[i].Difference) << target << ", place " << i;
            EXPECT_EQ(formatExactDecimal(*state.NearestFound[i].ExactDifference, "."),
                      formatExactDecimal(*alone[i].ExactDifference, "."))
                << target << ", place " << i;
        }
    }
    state.NearestWanted = 0;
    SearchCountAndNearest(state, window, 30, (std::int64_t{1} << 30) - 1);
    EXPECT_TRUE(state.NearestFound.empty());
}

// ---- Thirty entries with known answers (the literal run would take hours) --------

Texts powersOfTwo() {
    Texts entries;
    for (int i = 0; i < 30; ++i) entries.push_back(std::to_string(std::int64_t{1} << i));
    return entries;
}

Texts oneToThirty() {
    Texts entries;
    for (int i = 1; i <= 30; ++i) entries.push_back(std::to_string(i));
    return entries;
}

std::string captionFromLog(const Outcome& out, const std::string& label, const std::string& before) {
    std::string value = before;
    const std::string prefix = "caption " + label + " = ";
    for (const std::string& line : out.log) {
        if (line.starts_with(prefix)) value = line.substr(prefix.size());
    }
    return value;
}

Texts resultsFromLog(const Outcome& out) {
    Texts results;
    for (const std::string& line : out.log) {
        if (line.starts_with("results append ")) results.push_back(line.substr(15));
    }
    return results;
}

// Entry i is 2^i, so the one combination summing to 123456789 is K = 123456789.
TEST(ThirtyEntries, PowersOfTwoMatchTheirOwnCombinationNumber) {
    const Outcome out = runScenario({powersOfTwo(), "123456789", "0", {Answer::No}}, &fastLoop);
    Texts expected;
    for (int i = 0; i < 30; ++i) {
        if ((123456789 >> i) & 1) expected.push_back(formatAmount(parseAmount(std::to_string(std::int64_t{1} << i))));
    }
    expected.push_back(kSeparator);
    EXPECT_EQ(resultsFromLog(out), expected);
    EXPECT_EQ(out.result.Tried, kThirtyTotal - 123456789);
    EXPECT_EQ(captionFromLog(out, "CombLabel", ""), "950285034 of 1073741823");
    EXPECT_EQ(captionFromLog(out, "CombTot", ""), "123456789.00");
    EXPECT_EQ(out.binaryDigits, "0111010110111100110100010101");
    EXPECT_EQ(out.flags, flagsOf(123456789, 30));
}

TEST(ThirtyEntries, GoingOnAfterTheOnlyMatchTestsEveryCombination) {
    const Outcome out = runScenario({powersOfTwo(), "123456789", "0", {Answer::Yes}}, &fastLoop);
    EXPECT_EQ(resultsFromLog(out).size(), 17U);  // 16 powers and the separator
    EXPECT_EQ(out.result.Tried, kThirtyTotal);
    EXPECT_EQ(captionFromLog(out, "CombLabel", ""), "1073741823 of 1073741823");
    EXPECT_EQ(out.binaryDigits, "0001");  // the last combination tested is entry 0 alone
    EXPECT_EQ(out.flags, flagsOf(1, 30));
    EXPECT_EQ(out.gaugeProgress, 1000000);
}

// Thirty ones and the target 15: the first matches in descending K are the
// fifteen highest entries, then 14 of them with entry 14, then with entry 13
// (the second and the third share the pattern of the high half).
TEST(ThirtyEntries, EqualAmountsReportTheirMatchesInDescendingOrder) {
    const Outcome out = runScenario({Texts(30, "1"), "15", "0", {Answer::Yes, Answer::Yes, Answer::No}}, &fastLoop);
    Texts oneMatch(15, "1.00");
    oneMatch.push_back(kSeparator);
    EXPECT_EQ(resultsFromLog(out), repeated(oneMatch, 3));
    constexpr std::int64_t third = (std::int64_t{1} << 30) - (std::int64_t{1} << 16) + (std::int64_t{1} << 13);
    EXPECT_EQ(out.result.Tried, kThirtyTotal - third);
    EXPECT_EQ(captionFromLog(out, "CombLabel", ""), "57343 of 1073741823");
    EXPECT_EQ(captionFromLog(out, "CombTot", ""), "15.00");
    EXPECT_EQ(out.flags, flagsOf(third, 30));
}

// 2^39 and 29 halves: with 2^39 every half is a tie and adds 1, so in 48 bits
// 2^39 + 3 is reached by 2^39 and three halves; exactly it takes six.
Texts twoTo39AndHalves() {
    Texts entries{kTwoTo39};
    entries.insert(entries.end(), 29, "0.5");
    return entries;
}

TEST(ThirtyEntries, Issue18_HalvesThatTieAtFortyBitsCountAsWholeOnesBinaryOnly) {
    Scenario scenario{twoTo39AndHalves(), "549755813891", "0", {Answer::Yes, Answer::No}};
    scenario.binaryOnly = true;
    const Outcome out = runScenario(scenario, &fastLoop);
    const Texts oneMatch{kTwoTo39Text, "0.50", "0.50", "0.50", kSeparator};
    EXPECT_EQ(resultsFromLog(out), repeated(oneMatch, 2));
    constexpr std::int64_t second = 1 + (std::int64_t{1} << 26) + (std::int64_t{1} << 28) + (std::int64_t{1} << 29);
    EXPECT_EQ(out.result.Tried, kThirtyTotal - second);
    EXPECT_EQ(captionFromLog(out, "CombTot", ""), formatAmount(parseAmount("549755813891")));
    EXPECT_EQ(out.flags, flagsOf(second, 30));
    EXPECT_EQ(out.binaryDigits, binaryOf(second));
}

// With the exact test the six-half combinations match as well, and the
// highest of them come first: halves 24..29, then 23 and 25..29.
TEST(ThirtyEntries, Issue18_SixHalvesMatchExactlyBeforeTheThreeThatTie) {
    const Outcome out = runScenario({twoTo39AndHalves(), "549755813891", "0", {Answer::Yes, Answer::No}}, &fastLoop);
    const Texts oneMatch{kTwoTo39Text, "0.50", "0.50", "0.50", "0.50", "0.50", "0.50", kSeparator};
    EXPECT_EQ(resultsFromLog(out), repeated(oneMatch, 2));
    constexpr std::int64_t sixTop = (std::int64_t{1} << 30) - (std::int64_t{1} << 24);
    constexpr std::int64_t second = 1 + sixTop - (std::int64_t{1} << 24) + (std::int64_t{1} << 23);
    EXPECT_EQ(out.result.Tried, kThirtyTotal - second);
    EXPECT_EQ(captionFromLog(out, "CombTot", ""), formatAmount(parseAmount("549755813894")));
    EXPECT_EQ(out.flags, flagsOf(second, 30));
    EXPECT_EQ(out.binaryDigits, binaryOf(second));
}

TEST(ThirtyEntries, NoMatchTestsEveryCombination) {
    const Outcome out = runScenario({oneToThirty(), "-1", "0", {}}, &fastLoop);
    EXPECT_TRUE(resultsFromLog(out).empty());
    EXPECT_EQ(out.result.Tried, kThirtyTotal);
    EXPECT_FALSE(out.result.AnyMatch);
    EXPECT_EQ(captionFromLog(out, "CombLabel", ""), "1073741823");
    EXPECT_EQ(captionFromLog(out, "Label4", ""), "Solution Not Found");
    EXPECT_EQ(out.binaryDigits, "0001");
    EXPECT_EQ(out.gaugeProgress, 1000000);
}

const std::string kTwoTo122 = "5316911983139663491615228241121378304";

// ---- Counting ---------------------------------------------------------------------

struct CountCase {
    std::string name;
    Scenario scenario;
    std::int64_t matches;  // with an error: the matches listed before it
    std::string error;
    // Counted in the plain build only: a count that takes seconds there and
    // a minute under the sanitizers, on code the other rows run as well.
    bool plainBuildOnly = false;
};

class CountExamples : public ::testing::TestWithParam<CountCase> {};

// The count, and the literal run's listing with every question answered Yes
// where that is done within seconds.
TEST_P(CountExamples, Issue12_CountsWhatTheListingRunLists) {
    const CountCase& c = GetParam();
    if (QUORVANE_ADDRESS_SANITIZER && c.plainBuildOnly) GTEST_SKIP() << "counted in the plain build";
    const Outcome counted = runScenario(c.scenario, &countLoop);
    EXPECT_EQ(counted.error, c.error);
    EXPECT_TRUE(resultsFromLog(counted).empty());
    if (c.error.empty()) {
        EXPECT_EQ(counted.result.Matches, c.matches);
    }
    if (c.scenario.entries.size() <= 16) {
        const Outcome listed = runScenario(c.scenario, &literalLoop);
        EXPECT_EQ(listed.error, c.error);
        EXPECT_EQ(static_cast<std::int64_t>(listed.gaugeAtQuestions.size()), c.matches);
    }
}

INSTANTIATE_TEST_SUITE_P(
    HeaderExamples, CountExamples,
    ::testing::Values(
        CountCase{"TenTwentyThirty", {{"10", "20", "30"}, "30", "0", {}}, 2, ""},
        CountCase{"NegativeVarianceCountsExactTotalsOnly", {{"10", "20", "30", "29.99"}, "30", "-1", {}}, 2, ""},
        CountCase{"ToleranceTakesNearTotals", {{"10", "20", "30", "29.99"}, "30", "0.02", {}}, 3, ""},
        // Duplicates: every pair of the six ones, and each pair once per pattern.
        CountCase{"DuplicatesCountOncePerCombination", {Texts(6, "1"), "2", "0", {}}, 15, ""},
        // Zero entries double the combinations of each total.
        CountCase{"ZeroEntriesDoubleTheCount", {{"0.00", "5", "0.00", "5"}, "5", "0", {}}, 8, ""},
        // The empty combination is never tested, not even for a target of 0.
        CountCase{"TargetZeroLeavesTheEmptyCombinationOut", {{"0.00", "0.00", "1", "-1"}, "0", "0", {}}, 7, ""},
        CountCase{"NoEntries", {{}, "0", "0", {}}, 0, ""},
        // Ties at 40 bits: 2^39 + 0.5 + 0.5 rounds twice to 2^39 + 2; exactly
        // it alone is the target (2^39 + 0.5, the 48-bit matches, are not).
        CountCase{"TiesAtFortyBits", {{kTwoTo39, "0.5", "0.5"}, "549755813889", "0", {}}, 1, ""},
        CountCase{"Issue18_TiesAtFortyBitsBinaryOnly",
                  {{kTwoTo39, "0.5", "0.5"}, "549755813889", "0", {}, -1, -1, 1, kLongestList, true}, 2, ""},
        CountCase{"Issue18_CentsCountTheExactMatches", {{"10.10", "20.20", "30.30", "30.30"}, "30.30", "0", {}}, 3, ""},
        CountCase{"Issue18_CentsBinaryOnly",
                  {{"10.10", "20.20", "30.30", "30.30"}, "30.30", "0", {}, -1, -1, 1, kLongestList, true}, 2, ""},
        CountCase{"NoMatch", {{"2", "4", "8"}, "1", "0", {}}, 0, ""},
        CountCase{"OverflowRaisesTheListingRunsError", {{kTenTo38, "-" + kTenTo38, kTenTo38}, "0", "0", {}}, 1,
                  "Floating point overflow"},
        CountCase{"OverflowInTheDifferenceOnly", {{"1", kTenTo38}, "-" + kTenTo38, "1", {}}, 0, "Floating point overflow"},
        CountCase{"ThirtyOnesHalfOfThem", {Texts(30, "1"), "15", "0", {}}, 155117520, ""},
        CountCase{"PowersOfTwoHaveOneCombinationEach", {powersOfTwo(), "123456789", "0", {}}, 1, ""},
        // 2^122 and its negative, 15 times each: every combination of as
        // many of one as of the other sums to 0, exactly; the magnitudes add
        // up to 2^126.9, and no sum reaches 2^127.
        CountCase{"LargeMagnitudesWithoutOverflow",
                  {repeated({kTwoTo122, "-" + kTwoTo122}, 15), "0", "0", {}}, 155117519, "", true}),
    rowName<CountCase>);

// A target whose bytes are not the canonical ones (a zero with fraction bits)
// never equals a sum, but lies within a tolerance of 0 of the sums that are 0.
TEST(SearchCount, NonCanonicalTargetCountsAsTheLiteralRun) {
    ReconcileState state;
    loadTexts(state, {"10", "-10", "5", "-5", "0.00"}, "0");
    state.RunEntryCount = 5;
    state.TargetSum = Real48::fromBytes({0, 1, 0, 0, 0, 0});
    support::RecordingWindow window;
    window.setGaugeMax(31);
    const std::int64_t listed = SearchLiteral(state, window, 5, 31).Matches;
    EXPECT_EQ(listed, 7);  // {10, -10}, {5, -5}, both, each with or without 0.00, and 0.00 alone
    EXPECT_EQ(SearchCount(state, window, 5, 31).Matches, listed);
}

// ---- Event handling during a 30-entry search -------------------------------------

class ThirtyEntryRun : public ::testing::Test {
protected:
    void SetUp() override {
        ClearBtnClick(state, window);
        for (const std::string& entry : oneToThirty()) {
            window.userTypes(EditField::Edit1, entry);
            AddBtnClick(state, window);
        }
        window.logEveryStep = false;
        window.userTypes(EditField::SumStr, "-1");
    }
    // The combination number whose binary digits the state holds.
    std::int64_t combinationInState() const { return std::stoll(state.BinaryDigitText, nullptr, 2); }

    ReconcileState state;
    support::RecordingWindow window;
};

// At every event handling inside the search, the flags and digit texts are
// those of the last combination tested and the gauge shows the count tried.
TEST_F(ThirtyEntryRun, EventsSeeTheLastCombinationTestedAndItsGauge) {
    std::vector<std::string> faults;
    window.onProcessEvents = [&](long call) {
        if (call == 1) return;  // before the first combination
        const std::int64_t k = combinationInState();
        const std::int64_t tried = kThirtyTotal - k + 1;
        if (window.gaugeProgress() != GaugeProgressFor(tried, kThirtyTotal, window.gaugeMax()))
            faults.push_back("gauge " + std::to_string(window.gaugeProgress()) + " after K = " + std::to_string(k));
        if (state.SelectionFlags != flagsOf(k, 30)) faults.push_back("flags after K = " + std::to_string(k));
    };
    run1Click(state, window, &SearchFast);
    EXPECT_TRUE(faults.empty()) << faults.front();
    EXPECT_GE(window.processEventsCalls(), 2);
    EXPECT_EQ(window.caption(Caption::CombLabel), "1073741823");
}

TEST_F(ThirtyEntryRun, StopInsideTheSearchEndsIt) {
    window.onProcessEvents = [&](long call) {
        if (call == 2) StopSpeedButton1Click(state, window);
    };
    run1Click(state, window, &SearchFast);
    EXPECT_EQ(window.processEventsCalls(), 2);
    EXPECT_EQ(window.informations(), Texts{"Stop Button Pressed"});
    EXPECT_EQ(window.caption(Caption::CombLabel), "1073741823");
    EXPECT_EQ(window.caption(Caption::Label4), "Solution Not Found");
    EXPECT_EQ(window.gaugeProgress(), 1000000);
}

TEST_F(ThirtyEntryRun, Issue3_ClearInsideTheSearchEndsItWithoutFinalCaptions) {
    window.onProcessEvents = [&](long call) {
        if (call == 2) ClearBtnClick(state, window);
    };
    run1Click(state, window, &SearchFast);
    EXPECT_EQ(window.processEventsCalls(), 2);
    EXPECT_FALSE(state.RunInProgress);
    EXPECT_EQ(window.caption(Caption::CombLabel), "0");
    EXPECT_EQ(window.caption(Caption::Label4), "");
    EXPECT_EQ(window.gaugeProgress(), 0);
    EXPECT_TRUE(window.numbers().empty());
}

}  // namespace
}  // namespace quorvane::enginetest
