// The split search against the literal run: seeded random lists, each run
// through the Run button twice (fresh state and window each time), and
// everything either run leaves behind compared.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "amount/real48.h"
#include "amount/text.h"
#include "core/engine.h"
#include "tests/engine/run_scenario.h"

namespace quorvane::enginetest {
namespace {

// gtest prints a row's name in place of its index.
template <typename Row>
std::string rowName(const ::testing::TestParamInfo<Row>& row) {
    return row.param.name;
}

#ifdef QUORVANE_LONG_TESTS
constexpr int kCasesPerFamily = 3000;
constexpr int kMaxEntriesHere = 16;
#else
constexpr int kCasesPerFamily = 150;
constexpr int kMaxEntriesHere = 14;
#endif

// "0" itself is refused by Add, so zero entries are typed as 0.00.

// Draws from mt19937 by the remainder, so every platform draws the same cases.
class Draw {
public:
    explicit Draw(std::uint32_t seed) : gen_(seed) {}
    std::int64_t between(std::int64_t lo, std::int64_t hi) {
        const std::uint64_t span = static_cast<std::uint64_t>(hi - lo) + 1;
        const std::uint64_t wide = (std::uint64_t{gen_()} << 32) | gen_();
        return lo + static_cast<std::int64_t>(wide % span);
    }
    bool percent(int p) { return between(0, 99) < p; }
    template <typename T>
    const T& pick(const std::vector<T>& items) {
        return items[static_cast<std::size_t>(between(0, static_cast<std::int64_t>(items.size()) - 1))];
    }

private:
    std::mt19937 gen_;
};

// A whole number of cents as an entry text: -123.45, 0.07.
std::string centsText(std::int64_t cents) {
    const std::int64_t magnitude = cents < 0 ? -cents : cents;
    std::string fraction = std::to_string(magnitude % 100);
    if (fraction.size() < 2) fraction.insert(0, "0");
    return (cents < 0 ? "-" : "") + std::to_string(magnitude / 100) + "." + fraction;
}

// The exact decimal text of a stored amount that is a multiple of 2^-8 below
// 2^62 (every amount the tie family produces): 549755813889, 0.25, -1.5.
std::string exactText(Wide value) {
    const Wide scaled = value * 256;
    const auto units = static_cast<std::int64_t>(scaled);
    if (static_cast<Wide>(units) != scaled) return formatAmount(Real48::fromWide(value));
    const std::int64_t magnitude = units < 0 ? -units : units;
    std::string text = (units < 0 ? "-" : "") + std::to_string(magnitude / 256);
    if (const std::int64_t fraction = magnitude % 256; fraction != 0) {
        std::string digits = std::to_string(fraction * 390625);  // fraction / 256 = fraction * 5^8 / 10^8
        digits.insert(0, 8 - digits.size(), '0');
        while (digits.back() == '0') digits.pop_back();
        text += "." + digits;
    }
    return text;
}

// The literal sum of the entries picked by `mask`, in list order, rounded after every addition.
Real48 foldOf(const Texts& entries, std::uint32_t mask) {
    Real48 sum;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if ((mask >> i) & 1U) sum = sum + parseAmount(entries[i]);
    }
    return sum;
}

std::uint32_t someSubset(Draw& draw, std::size_t n) {
    if (n == 0) return 0;
    return static_cast<std::uint32_t>(draw.between(1, (std::int64_t{1} << n) - 1));
}

// The answers and the commands pressed during the run: stop at the first,
// second or third match, go on a while and then stop, go on to the end (short
// lists only), and Stop or Clear after a few questions.
void addUserActions(Draw& draw, Scenario& s) {
    const std::int64_t kind = draw.between(0, 5);
    if (kind == 0) s.answers = {Answer::No};
    if (kind == 1) s.answers = {Answer::Yes, Answer::No};
    if (kind == 2) s.answers = {Answer::Neither, Answer::Yes, Answer::No};
    if (kind >= 3) {
        const auto length = draw.between(1, 40);
        for (std::int64_t i = 0; i < length; ++i) s.answers.push_back(draw.percent(80) ? Answer::Yes : Answer::Neither);
        if (kind < 5 || s.entries.size() > 10) s.answers.push_back(Answer::No);
    }
    if (draw.percent(15)) s.stopAfterQuestions = static_cast<int>(draw.between(0, 3));
    else if (draw.percent(10)) s.clearAfterQuestions = static_cast<int>(draw.between(0, 3));
}

// ---- The families of lists ------------------------------------------------------

// Amounts in cents, some negative; the target the total of a real subset,
// often off by a cent; variances from negative to large.
Scenario centAmounts(Draw& draw) {
    Scenario s;
    const auto n = static_cast<std::size_t>(draw.between(0, kMaxEntriesHere));
    const std::int64_t scale = draw.pick<std::int64_t>({100, 10'000, 10'000'000, 100'000'000'000});
    std::vector<std::int64_t> cents;
    for (std::size_t i = 0; i < n; ++i) {
        std::int64_t c = draw.between(0, scale);
        if (draw.percent(30)) c = -c;
        cents.push_back(c);
        s.entries.push_back(centsText(c));
    }
    const std::uint32_t subset = someSubset(draw, n);
    std::int64_t target = 0;
    for (std::size_t i = 0; i < n; ++i) target += ((subset >> i) & 1U) ? cents[i] : 0;
    target += draw.pick<std::int64_t>({0, 0, 1, -1});
    s.sum = centsText(target);
    s.variance = draw.pick<std::string>({"0", "0", "-1", "-0.01", "0.01", "0.005", "0.02", "5", "1000000000000"});
    addUserActions(draw, s);
    return s;
}

// Amounts near 2^39, where a stored amount is a whole number, with halves and
// quarters: many additions land exactly halfway and round away from zero.
Scenario tiesAtFortyBits(Draw& draw) {
    Scenario s;
    const auto n = static_cast<std::size_t>(draw.between(1, kMaxEntriesHere));
    const Texts smalls{"0.5", "0.25", "0.75", "1.5", "-0.5", "1", "2.5", "-1.5", "0.00"};
    for (std::size_t i = 0; i < n; ++i) {
        if (draw.percent(35)) {
            const std::int64_t multiple = draw.pick<std::int64_t>({1, 1, 1, 2, -1});
            s.entries.push_back(std::to_string(549755813888LL * multiple + draw.between(-3, 3)));
        } else {
            s.entries.push_back(draw.pick(smalls));
        }
    }
    const Real48 target = foldOf(s.entries, someSubset(draw, n));
    s.sum = exactText(target.toWide() + draw.pick<Wide>({0, 0, 0, 1, -1, 0.5L, 2}));
    s.variance = draw.pick<std::string>({"0", "0", "-1", "0.5", "1", "2"});
    addUserActions(draw, s);
    return s;
}

// Amounts that store as zero (below 2^-128, about 2.94E-39) and amounts just
// above it, whose differences store as zero.
Scenario tinyAmounts(Draw& draw) {
    const std::string zeros37(37, '0');
    const std::string belowRange = "0." + std::string(45, '0') + "1";    // 1E-46
    const std::string justBelow = "0." + zeros37 + "00293";                  // 2.93E-39
    const std::string justAbove = "0." + zeros37 + "00295";                  // 2.95E-39
    const std::string three = "0." + zeros37 + "003";                        // 3E-39
    Scenario s;
    const Texts pool{"0.00", belowRange, "-" + belowRange, justBelow, justAbove, "-" + justAbove, three, "-" + three,
                     "1", "-1", "0.01"};
    const auto n = static_cast<std::size_t>(draw.between(1, kMaxEntriesHere));
    for (std::size_t i = 0; i < n; ++i) s.entries.push_back(draw.pick(pool));
    s.sum = draw.pick<std::string>({"0", three, justAbove, "-" + three, "1", "0.01", belowRange});
    s.variance = draw.pick<std::string>({"0", "0", "-1", belowRange, three, "0." + zeros37 + "006"});
    addUserActions(draw, s);
    return s;
}

// Large amounts: sums near 2^126 still take the split search, sums that can
// reach 2^127 the literal run, overflow included.
Scenario largeAmounts(Draw& draw) {
    Scenario s;
    const auto n = static_cast<std::size_t>(draw.between(1, 9));
    const Texts pool{"1" + std::string(37, '0'), "-1" + std::string(37, '0'), "4" + std::string(37, '0'),
                     "1" + std::string(38, '0'), "-1" + std::string(38, '0'), "12.5", "0.00"};
    for (std::size_t i = 0; i < n; ++i) s.entries.push_back(draw.pick(pool));
    s.sum = draw.pick<std::string>({"0", "1E37", "2E37", "-1E38", "1E38", "12.5"});
    s.variance = draw.pick<std::string>({"0", "-1", "1E37", "1E30"});
    addUserActions(draw, s);
    return s;
}

// Few distinct amounts: many equal partial sums and many matches.
Scenario manyMatches(Draw& draw) {
    Scenario s;
    const auto n = static_cast<std::size_t>(draw.between(1, kMaxEntriesHere));
    const Texts pool{"0.00", "1", "2", "0.5", "-1", "0.1", "0.2", "0.3"};
    for (std::size_t i = 0; i < n; ++i) s.entries.push_back(draw.pick(pool));
    s.sum = draw.pick<std::string>({"0", "1", "2", "3", "0.6", "1.5", "-1"});
    s.variance = draw.pick<std::string>({"0", "0", "-0.5", "0.5", "1", "100"});
    addUserActions(draw, s);
    return s;
}

// Decimal amounts of every size, whose sums round in many places; the target
// the decimal total of a subset, so it lies within a few roundings of its sum.
Scenario mixedMagnitudes(Draw& draw) {
    Scenario s;
    const auto n = static_cast<std::size_t>(draw.between(1, kMaxEntriesHere));
    std::vector<Wide> values;
    for (std::size_t i = 0; i < n; ++i) {
        std::string digits = std::to_string(draw.between(1, 999'999'999'999'999LL));
        const auto point = static_cast<std::size_t>(draw.between(0, 30));
        std::string text = digits;
        if (point >= digits.size()) text = "0." + std::string(point - digits.size(), '0') + digits;
        else if (point > 0) text = digits.substr(0, digits.size() - point) + "." + digits.substr(digits.size() - point);
        if (draw.percent(30)) text.insert(0, "-");
        s.entries.push_back(text);
        values.push_back(parseWide(text));
    }
    const std::uint32_t subset = someSubset(draw, n);
    Wide target = 0;
    for (std::size_t i = 0; i < n; ++i) target += ((subset >> i) & 1U) ? values[i] : 0;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.21Le", target);
    s.sum = buffer;
    s.variance = draw.pick<std::string>({"0", "0", "-1", "1E-12", "1E-6", "1E-3"});
    addUserActions(draw, s);
    return s;
}

// ---- The comparison -------------------------------------------------------------

void expectSameRun(const Scenario& s, SearchLoop candidate) {
    SCOPED_TRACE(s.describe());
    const Outcome literal = runScenario(s, &literalLoop);
    const Outcome other = runScenario(s, candidate);
    ASSERT_EQ(literal.entriesAdded, s.entries.size());
    EXPECT_EQ(other.log, literal.log);
    EXPECT_EQ(other.error, literal.error);
    EXPECT_EQ(other.loopReturned, literal.loopReturned);
    if (literal.loopReturned && other.loopReturned) {
        EXPECT_EQ(other.result.Tried, literal.result.Tried);
        EXPECT_EQ(other.result.AnyMatch, literal.result.AnyMatch);
        EXPECT_EQ(other.result.Cleared, literal.result.Cleared);
    }
    EXPECT_EQ(other.flags, literal.flags);
    EXPECT_EQ(other.hexDigits, literal.hexDigits);
    EXPECT_EQ(other.binaryDigits, literal.binaryDigits);
    EXPECT_EQ(other.combinationTotal, literal.combinationTotal);
    EXPECT_EQ(other.successFound, literal.successFound);
    EXPECT_EQ(other.gaugeProgress, literal.gaugeProgress);
    EXPECT_EQ(other.gaugeMax, literal.gaugeMax);
    EXPECT_EQ(other.gaugeAtQuestions, literal.gaugeAtQuestions);
}

struct Family {
    std::string name;
    std::function<Scenario(Draw&)> make;
    std::uint32_t seed;
};

class Differential : public ::testing::TestWithParam<Family> {};

TEST_P(Differential, SplitSearchRunsAsTheLiteralRun) {
    const Family& family = GetParam();
    Draw draw(family.seed);
    for (int i = 0; i < kCasesPerFamily; ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        expectSameRun(family.make(draw), &splitLoop);
        if (HasFailure()) return;  // the first difference says enough
    }
}

// The program's loop, with its hand-over of short lists, on the same cases.
TEST_P(Differential, FastSearchRunsAsTheLiteralRun) {
    const Family& family = GetParam();
    Draw draw(family.seed + 1000);
    for (int i = 0; i < kCasesPerFamily / 5; ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        expectSameRun(family.make(draw), &fastLoop);
        if (HasFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Families, Differential,
                         ::testing::Values(Family{"CentAmounts", centAmounts, 1},
                                           Family{"TiesAtFortyBits", tiesAtFortyBits, 2},
                                           Family{"TinyAmounts", tinyAmounts, 3},
                                           Family{"LargeAmounts", largeAmounts, 4},
                                           Family{"ManyMatches", manyMatches, 5},
                                           Family{"MixedMagnitudes", mixedMagnitudes, 6}),
                         rowName<Family>);

}  // namespace
}  // namespace quorvane::enginetest
