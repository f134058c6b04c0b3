// The split search against the literal run: seeded random lists, each run
// through the Run button twice (fresh state and window each time), and
// everything either run leaves behind compared.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "amount/errors.h"
#include "amount/exact_decimal.h"
#include "amount/real48.h"
#include "amount/text.h"
#include "core/engine.h"
#include "engine/common/exact.h"
#include "tests/engine/run_scenario.h"
#include "tests/support/row_name.h"

namespace quorvane::enginetest {
namespace {

using testsupport::rowName;

#ifdef QUORVANE_LONG_TESTS
// 1,000 cases a family, nearly seven times the short sweeps: at 2,000 the
// long sweeps took 223 s of processor time, most of the plain build's tests,
// and the CI's 30 minutes on its 2 cores had no room for them.
constexpr int kCasesPerFamily = 1000;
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

// ---- Lists where a sum or a difference can reach 2^127 (about 1.7E38) -------------

// An amount in E notation as Add accepts it, in plain digits: "-1.6E38" ->
// "-16" and 37 zeros.
std::string plainDigits(const std::string& text) {
    const std::size_t e = text.find('E');
    std::string mantissa = text.substr(0, e);
    const int power = std::stoi(text.substr(e + 1));
    int decimals = 0;
    if (const std::size_t point = mantissa.find('.'); point != std::string::npos) {
        decimals = static_cast<int>(mantissa.size() - point - 1);
        mantissa.erase(point, 1);
    }
    return mantissa + std::string(static_cast<std::size_t>(power - decimals), '0');
}

// The low half of an n-entry list: the entries whose partial sums the table holds.
std::size_t lowHalfOf(std::size_t n) { return std::min(n, n / 2 + 1); }

Texts smallAmounts(Draw& draw, std::size_t n) {
    const Texts pool{"1", "2", "-1", "12.5", "0.00", "3", "-2.5"};
    Texts entries;
    for (std::size_t i = 0; i < n; ++i) entries.push_back(draw.pick(pool));
    return entries;
}

// The exact value of a stored amount in E notation, as a target text.
std::string fullText(Real48 value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.25Le", value.toWide());
    return buffer;
}

// Mends a list whose running total overflows as the run loads it (the run
// would end before its search): the entry where it overflows changes its
// sign, and after a few tries becomes 1.
void keepLoadable(Texts& entries) {
    for (int attempt = 0; attempt < 4 * static_cast<int>(entries.size()) + 4; ++attempt) {
        Real48 sum;
        std::size_t at = entries.size();
        for (std::size_t i = 0; i < entries.size() && at == entries.size(); ++i) {
            try {
                sum = sum + parseAmount(entries[i]);
            } catch (const FloatOverflowError&) {
                at = i;
            }
        }
        if (at == entries.size()) return;
        std::string& entry = entries[at];
        if (attempt >= 2 * static_cast<int>(entries.size())) entry = "1";
        else entry = entry[0] == '-' ? entry.substr(1) : "-" + entry;
    }
}

// A target near a subset's total (so matches come before and after the
// overflow) or a plain one; exact, or with a tolerance.
void aimAtSomeSubset(Draw& draw, Scenario& s) {
    keepLoadable(s.entries);
    const std::uint32_t subset = someSubset(draw, s.entries.size());
    std::string target = "1E38";
    try {
        target = fullText(foldOf(s.entries, subset));
    } catch (const FloatOverflowError&) {
    }
    if (draw.percent(70)) s.sum = target;
    else s.sum = draw.pick<std::string>({"0", "1", "3", "1E38", "-1E38", "8E37", "1.5E38"});
    s.variance = draw.pick<std::string>({"0", "0", "-1", "1", "4", "1E37", "1E38"});
    addUserActions(draw, s);
}

// Three indices a < b < c drawn from [from, n): the places of +h, -h, +h
// (h near 1E38), whose running total stays in the range as the list loads
// while every combination holding a and c but not b overflows.
void placeCancellingTriple(Draw& draw, Texts& entries, std::size_t from) {
    const auto n = static_cast<std::int64_t>(entries.size());
    const auto a = draw.between(static_cast<std::int64_t>(from), n - 3);
    const auto b = draw.between(a + 1, n - 2);
    const auto c = draw.between(b + 1, n - 1);
    const std::string h = plainDigits(draw.pick<std::string>({"9E37", "1E38", "1.2E38", "1.6E38"}));
    const bool negative = draw.percent(50);
    entries[static_cast<std::size_t>(a)] = (negative ? "-" : "") + h;
    entries[static_cast<std::size_t>(b)] = (negative ? "" : "-") + h;
    entries[static_cast<std::size_t>(c)] = (negative ? "-" : "") + h;
}

// The triple among the low entries: a low partial sum itself overflows.
Scenario overflowInLowHalf(Draw& draw) {
    Scenario s;
    const auto n = static_cast<std::size_t>(draw.between(5, kMaxEntriesHere));
    s.entries = smallAmounts(draw, n);
    Texts low(s.entries.begin(), s.entries.begin() + static_cast<std::ptrdiff_t>(lowHalfOf(n)));
    placeCancellingTriple(draw, low, 0);
    std::copy(low.begin(), low.end(), s.entries.begin());
    aimAtSomeSubset(draw, s);
    return s;
}

// The last two of the triple among the high entries: the overflow comes in
// the additions after the low partial sum (which may hold the first).
Scenario overflowInHighHalf(Draw& draw) {
    Scenario s;
    const auto n = static_cast<std::size_t>(draw.between(5, kMaxEntriesHere));
    s.entries = smallAmounts(draw, n);
    const std::size_t low = lowHalfOf(n);
    Texts tail(s.entries.begin() + static_cast<std::ptrdiff_t>(low) - 1, s.entries.end());
    placeCancellingTriple(draw, tail, tail.size() > 3 && draw.percent(50) ? 1 : 0);
    std::copy(tail.begin(), tail.end(), s.entries.begin() + static_cast<std::ptrdiff_t>(low) - 1);
    aimAtSomeSubset(draw, s);
    return s;
}

// Huge amounts of alternating sign all over the list: the list loads, and
// among the first combinations (all but entry 1, ...) some overflow.
Scenario overflowEarly(Draw& draw) {
    Scenario s;
    const auto n = static_cast<std::size_t>(draw.between(3, kMaxEntriesHere));
    bool positive = draw.percent(50);
    for (std::size_t i = 0; i < n; ++i) {
        if (draw.percent(70)) {
            s.entries.push_back((positive ? "" : "-") + plainDigits(draw.pick<std::string>({"9E37", "1E38", "1.1E38"})));
            positive = !positive;
        } else {
            s.entries.push_back(draw.pick<std::string>({"1", "2", "0.5"}));
        }
    }
    aimAtSomeSubset(draw, s);
    return s;
}

// Overflows only in combinations without some of the last entries, whose
// numbers come late: 1E38 as entry 0 and three thirds of -1E38 at the end,
// with the target -7.1E37 (the difference overflows only for 1E38 alone with
// small amounts: from 7/8 of the run on); or 1E38 as entry 0, -3.5E37 twice
// before a last 7.1E37 (a sum overflows without both negatives).
Scenario overflowLate(Draw& draw) {
    Scenario s;
    const auto n = static_cast<std::size_t>(draw.between(5, kMaxEntriesHere));
    s.entries = smallAmounts(draw, n);
    s.entries[0] = plainDigits("1E38");
    addUserActions(draw, s);
    if (draw.percent(50)) {
        for (std::size_t i = 1; i <= 3; ++i) s.entries[n - i] = plainDigits("-3.34E37");
        s.sum = "-7.1E37";
    } else {
        s.entries[n - 3] = plainDigits("-3.5E37");
        s.entries[n - 2] = plainDigits("-3.5E37");
        s.entries[n - 1] = plainDigits("7.1E37");
        s.sum = draw.pick<std::string>({"0", "1", "3", "1E38", "3E37"});
    }
    s.variance = draw.pick<std::string>({"0", "1", "4", "1E37", "1E38", "1.7E38"});
    return s;
}

// Sums that stay in the range, the target far on the other side: only
// differences overflow. An amount at a low place and its negative at the
// end; the difference overflows for combinations with the first and without
// the second (from half the run on), and a wide tolerance lets earlier ones match.
Scenario overflowInDifferenceOnly(Draw& draw) {
    Scenario s;
    const auto n = static_cast<std::size_t>(draw.between(2, kMaxEntriesHere));
    s.entries = smallAmounts(draw, n);
    const bool positive = draw.percent(50);
    const std::string big = plainDigits(draw.pick<std::string>({"8.5E37", "9E37", "1.2E38"}));
    s.entries[static_cast<std::size_t>(draw.between(0, static_cast<std::int64_t>(n) - 2))] = (positive ? "" : "-") + big;
    s.entries[n - 1] = (positive ? "-" : "") + big;
    addUserActions(draw, s);
    s.sum = (positive ? "-" : "") + draw.pick<std::string>({"9E37", "1E38", "5E37", "8.6E37"});
    s.variance = draw.pick<std::string>({"0", "1", "1E38", "1.2E38", "-1"});
    return s;
}

// Magnitudes that add up to far beyond 2^126 while no sum or difference
// reaches 2^127: +-4E36..7E36 alternating, and targets among their totals.
Scenario largeWithoutOverflow(Draw& draw) {
    Scenario s;
    const auto n = static_cast<std::size_t>(draw.between(1, kMaxEntriesHere));
    for (std::size_t i = 0; i < n; ++i) {
        const std::string digits = std::to_string(draw.between(40, 70));
        s.entries.push_back((i % 2 == 1 ? "-" : "") + plainDigits(digits.substr(0, 1) + "." + digits.substr(1) + "E36"));
    }
    s.sum = fullText(foldOf(s.entries, someSubset(draw, n)));
    s.variance = draw.pick<std::string>({"0", "0", "-1", "1E30", "1E36", "4E36"});
    addUserActions(draw, s);
    return s;
}

// Where the 48-bit and the exact test disagree: cents whose decimal totals
// are the target (10.10 + 20.20 = 30.30), a variance of exactly a difference
// (0.01 against 0.01), negative variances, and exponents far apart that only
// the multiprecision path holds (1E37 - 1E37 + 1E-300, where 1E-300 stores as
// zero but is not zero exactly).
Scenario exactAndStoredDisagree(Draw& draw) {
    Scenario s;
    if (draw.percent(25)) {
        // Typed entries hold digits, points and minus signs only: 10^37 and
        // 10^-300 (which stores as zero) written out.
        const std::string huge = "1" + std::string(37, '0');
        const std::string tiny = "0." + std::string(299, '0') + "1";
        const std::string twoTiny = "0." + std::string(299, '0') + "2";
        const Texts pool{huge, "-" + huge, tiny, twoTiny, "0.1", "0.2", "0.3", "0.0000000001", "-0.1"};
        const auto n = static_cast<std::size_t>(draw.between(1, kMaxEntriesHere));
        for (std::size_t i = 0; i < n; ++i) s.entries.push_back(draw.pick(pool));
        s.sum = draw.pick<std::string>({"1E-300", "0.3", "0", "3E-300", "0.1", "1E37"});
        s.variance = draw.pick<std::string>({"0", "-1", "1E-300", "1E-310"});
        addUserActions(draw, s);
        return s;
    }
    const auto n = static_cast<std::size_t>(draw.between(2, kMaxEntriesHere));
    const std::int64_t scale = draw.pick<std::int64_t>({100, 100'000, 100'000'000});
    std::vector<std::int64_t> cents;
    for (std::size_t i = 0; i < n; ++i) {
        cents.push_back(draw.between(1, scale) * (draw.percent(15) ? -1 : 1));
        s.entries.push_back(centsText(cents.back()));
    }
    const std::uint32_t subset = someSubset(draw, n);
    std::int64_t target = 0;
    for (std::size_t i = 0; i < n; ++i) target += ((subset >> i) & 1U) ? cents[i] : 0;
    const std::int64_t off = draw.pick<std::int64_t>({0, 0, 0, 1, -1});
    s.sum = centsText(target + off);
    s.variance = off != 0 && draw.percent(50) ? "0.01" : draw.pick<std::string>({"0", "0", "-0.01", "0.005"});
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
        EXPECT_EQ(other.result.Matches, literal.result.Matches);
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
        Scenario s = family.make(draw);
        s.binaryOnly = i % 4 == 3;  // the 48-bit test alone keeps its own run
        expectSameRun(s, &splitLoop);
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

// The count of a list against the matches the literal run lists when every
// question is answered Yes, and the same error where one is raised.
void expectCountAsLiteral(Scenario s) {
    s.answers.clear();
    s.stopAfterQuestions = -1;
    s.clearAfterQuestions = -1;
    const Outcome literal = runScenario(s, &literalLoop);
    const Outcome counted = runScenario(s, &countLoop);
    EXPECT_EQ(counted.error, literal.error);
    EXPECT_EQ(counted.loopReturned, literal.loopReturned);
    if (literal.loopReturned && counted.loopReturned) {
        EXPECT_EQ(counted.result.Matches, literal.result.Matches);
    }
}

// The count of the same lists against the matches the literal run lists when
// every question is answered Yes (and the same error where one is raised).
TEST_P(Differential, CountEqualsTheLiteralRunsMatches) {
    const Family& family = GetParam();
    Draw draw(family.seed + 2000);
    for (int i = 0; i < kCasesPerFamily / 3; ++i) {
        Scenario s = family.make(draw);
        s.binaryOnly = i % 4 == 3;
        SCOPED_TRACE("case " + std::to_string(i) + ": " + s.describe());
        expectCountAsLiteral(s);
        if (HasFailure()) return;
    }
}

// Combinations of a range of entry counts only: the split search with its
// tables by entry count, and the count, against the literal run that passes
// over the combinations of other counts.
TEST_P(Differential, Issue13_ItemRangesRunAsTheLiteralRun) {
    const Family& family = GetParam();
    Draw draw(family.seed + 3000);
    for (int i = 0; i < kCasesPerFamily / 3; ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        Scenario s = family.make(draw);
        const auto n = static_cast<std::int64_t>(s.entries.size());
        s.leastItems = static_cast<int>(draw.between(1, std::max<std::int64_t>(1, n)));
        s.mostItems = static_cast<int>(draw.between(s.leastItems, n + 1));
        expectSameRun(s, i % 2 == 0 ? &splitLoop : &fastLoop);
        expectCountAsLiteral(s);
        if (HasFailure()) return;
    }
}

// The nearest combinations against every combination's difference, sorted
// by magnitude and then in the run's order: the exact differences (the
// decimal totals in one unit, summed as integers), and with the 48-bit test
// alone the stored ones.
TEST_P(Differential, Issue13_NearestAreThoseOfTheExhaustiveOrder) {
    const Family& family = GetParam();
    Draw draw(family.seed + 4000);
    for (int i = 0; i < kCasesPerFamily / 3; ++i) {
        const Scenario s = family.make(draw);
        SCOPED_TRACE("case " + std::to_string(i) + ": " + s.describe());
        ReconcileState state;
        const auto n = static_cast<std::int32_t>(s.entries.size());
        if (n == 0) continue;
        try {
            loadTexts(state, s.entries, s.sum, s.variance);
        } catch (const AmountError&) {
            continue;  // the run would not get to its search
        }
        state.ExactTest = i % 2 == 0;
        state.RunEntryCount = n;
        state.LeastItems = static_cast<int>(draw.between(1, n));
        state.MostItems = static_cast<int>(draw.between(state.LeastItems, n));
        const auto count = static_cast<std::size_t>(draw.between(1, 12));
        std::vector<ExactDecimal> exactEntries(state.EntryExact.begin(), state.EntryExact.begin() + n);
        const engine::ExactUnits units = engine::toCommonUnit(exactEntries, state.TargetExact, state.VarianceExact);
        struct Near {
            engine::BigInt exactDistance;
            Wide distance;
            std::int64_t k;
            Real48 difference;
            engine::BigInt exactDifference;
        };
        std::vector<Near> all;
        bool overflow = false;
        for (std::int64_t k = (std::int64_t{1} << n) - 1; k >= 1 && !overflow; --k) {
            if (!HoldsAllowedCount(state, k)) continue;
            try {
                Real48 sum;
                engine::BigInt exactSum = -units.target;
                for (std::int32_t e = 0; e < n; ++e) {
                    if (((k >> e) & 1) == 0) continue;
                    sum = sum + state.EntryValues[static_cast<std::size_t>(e)];
                    exactSum += units.entries[static_cast<std::size_t>(e)];
                }
                const Real48 difference = sum - state.TargetSum;
                all.push_back({abs(exactSum), std::fabs(difference.toWide()), k, difference, exactSum});
            } catch (const FloatOverflowError&) {
                overflow = true;
            }
        }
        if (overflow) {
            EXPECT_THROW(NearestCombinations(state, n, static_cast<std::int64_t>(count)), FloatOverflowError);
            continue;
        }
        if (state.ExactTest) {
            std::stable_sort(all.begin(), all.end(),
                             [](const Near& a, const Near& b) { return a.exactDistance < b.exactDistance; });
        } else {
            std::stable_sort(all.begin(), all.end(), [](const Near& a, const Near& b) { return a.distance < b.distance; });
        }
        all.resize(std::min(all.size(), count));
        const std::vector<NearCombination> nearest = NearestCombinations(state, n, static_cast<std::int64_t>(count));
        ASSERT_EQ(nearest.size(), all.size());
        for (std::size_t j = 0; j < all.size(); ++j) {
            EXPECT_EQ(nearest[j].K, all[j].k) << "place " << j;
            EXPECT_EQ(nearest[j].Difference.bytes(), all[j].difference.bytes()) << "place " << j;
            if (state.ExactTest) {
                ASSERT_TRUE(nearest[j].ExactDifference.has_value());
                EXPECT_EQ(*nearest[j].ExactDifference, engine::decimalOfUnits(all[j].exactDifference, units.unitExponent))
                    << "place " << j;
            } else {
                EXPECT_FALSE(nearest[j].ExactDifference.has_value());
            }
        }
        if (HasFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Families, Differential,
                         ::testing::Values(Family{"CentAmounts", centAmounts, 1},
                                           Family{"TiesAtFortyBits", tiesAtFortyBits, 2},
                                           Family{"TinyAmounts", tinyAmounts, 3},
                                           Family{"LargeAmounts", largeAmounts, 4},
                                           Family{"ManyMatches", manyMatches, 5},
                                           Family{"MixedMagnitudes", mixedMagnitudes, 6},
                                           Family{"OverflowInLowHalf", overflowInLowHalf, 7},
                                           Family{"OverflowInHighHalf", overflowInHighHalf, 8},
                                           Family{"OverflowEarly", overflowEarly, 9},
                                           Family{"OverflowLate", overflowLate, 10},
                                           Family{"OverflowInDifferenceOnly", overflowInDifferenceOnly, 11},
                                           Family{"LargeWithoutOverflow", largeWithoutOverflow, 12},
                                           Family{"Issue18_ExactAndStoredDisagree", exactAndStoredDisagree, 13}),
                         rowName<Family>);

}  // namespace
}  // namespace quorvane::enginetest
