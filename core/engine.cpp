#include "core/engine.h"

#include <algorithm>
#include <array>
#include <utility>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cmath>
#include <functional>
#include <iterator>
#include <queue>
#include <stdexcept>
#include <vector>

#include "amount/errors.h"
#include "core/mask.h"
#include "core/match.h"

namespace quorvane {

// ---------------------------------------------------------------------------
// Why the fast search finds exactly the literal run's matches
//
// 1. The amounts as wider numbers. Every amount is held as its exact value in
//    the wider type (toWide is exact), and every stored addition x + v is
//    computed as StoreWide(x + v): the same wider addition as operator+ and
//    the same rounding as fromWide, so each partial sum is bit for bit the one
//    the literal run computes. Entries outside the combination add zero in the
//    literal run, and store(x + 0) = x for every stored x, so the literal sum
//    of K is the left fold over the entries of K alone, entry 0 first.
//
// 2. Monotone steps. x -> x + v in the wider type rounds to nearest, and
//    StoreWide rounds to nearest again and sets magnitudes below 2^-128 to
//    zero; each of these is non-decreasing, so each step x -> store(x + v) is
//    non-decreasing in x (ties included: 1 + 2^-40 stores as 1 + 2^-39, and
//    every wider number below it stores as 1 + 2^-39 or less). A fold over a
//    fixed list of entries is a composition of such steps: non-decreasing.
//
// 3. The split. With entries 0..m-1 in the low half, K = high * 2^m + low and
//    the fold runs through the low entries first: Sum(K) = F_high(L(low)),
//    where L(low) is the fold over the low entries of `low` starting from 0
//    and F_high the fold over the high entries of `high`, non-decreasing by 2.
//
// 4. The match test. The literal run matches when Sum == T (stored bits) or
//    |D| <= V, with D = store(Sum - T), T the target and V the variance.
//    Sums and T are canonical (zero has all six bytes 0), so bit equality is
//    equality of values. D is non-decreasing in Sum (2 again) and D(T) = 0.
//    Let  A(S) = S >= T or D(S) >= -V   and   B(S) = S > T and D(S) > V.
//    Both are non-decreasing in S (false, then true), and match = A and not B:
//      V >= 0: S >= T gives D >= 0 >= -V, so A is D >= -V; D > V >= 0 needs
//              S > T, so B is D > V; A and not B is -V <= D <= V, which also
//              holds at S == T.
//      V < 0:  |D| <= V never holds, so match is S == T. D >= -V > 0 needs
//              S > T, so A is S >= T; S > T gives D >= 0 > V, so B is S > T;
//              A and not B is S == T.
//    Example: T = 20, V = 0.05 (stored about 0.0500000000000114). S = 20.05
//    (10.00 + 10.05) gives D about 0.0500000000175 > V: B holds, no match.
//    S = 19.96 gives D about -0.04 >= -V: A holds, B does not: a match.
//    And with V = 0 the sums matching T = 2^-128 include T + 2^-167, whose
//    D = 2^-167 stores as zero. Nothing in the argument assumes V >= 0,
//    D != 0 or Sum != T.
//
// 5. The interval. For a fixed high pattern, A(F_high(L)) and B(F_high(L))
//    are non-decreasing in L (3 and 4), so over the ascending table of
//    low partial sums the matching ranks form one interval
//    [first, end): first is the first rank where A holds, end the first rank
//    from there where B holds. Each is found by galloping from a guess (the
//    plain wider sums) and binary search; a guess only saves probes, every
//    answer is decided by exact folds. Equal low sums fold alike, so every
//    low pattern of a matching rank matches and no other does.
//
// 6. The order. The literal run tests K from Total down to 1. The high
//    patterns go descending, and within one the matching low patterns are
//    reported descending: that is descending K. Between two reported matches
//    every combination failed the test, so Tried moves as in the literal run.
//
// 7. Overflow. The literal run raises "Floating point overflow" at the first
//    combination (in its order) where an addition or the difference stores
//    to 2^127 or more in magnitude. Take the extended store: store*(y) is
//    store(y) where that does not overflow, +infinity or -infinity (by the
//    sign) where it does, and an infinity plus an amount stays that infinity.
//    Rounding is monotone and the overflowing values lie beyond all others
//    on their side, so store* is non-decreasing, and each step
//    x -> store*(x + v) of the fold is too (on infinities as well). Folding
//    with store* gives the literal sum wherever no addition overflowed, and
//    an infinity exactly where one did (once infinite, it stays so); the
//    same for D* = store*(S* - T). So combination K raises the overflow
//    exactly when D*(K) is infinite. For a fixed high pattern D* is a
//    non-decreasing function of the low partial sum (3), with low partial
//    sums that overflow themselves standing as infinities at the ends of the
//    table: the ranks with D* = -infinity form a prefix [0, p) of the table
//    and those with +infinity a suffix [s, size). Both ends are probed
//    first (usually neither overflows); otherwise p and s are found by
//    binary search, and the first combination of the high pattern that
//    overflows is the one with the highest low pattern among those ranks,
//    read from the maxima of the patterns over every prefix and suffix of
//    the table. The matches of the high pattern above it are listed, then
//    the error is raised with the flags, digit texts and gauge of that
//    combination; earlier high patterns had no overflow. The match interval
//    of 5 never holds an overflowing rank: A(-infinity) and B(+infinity)
//    have the values of the extremes (false and true), and a difference of
//    -infinity fails A while +infinity meets B.
//    Example: 1E38, -1E38, 1E38 and target 0: K = 7 (1E38) and K = 6 (0, a
//    match) pass; K = 5 adds 1E38 + 1E38 and overflows; K = 4 is never tested.
//    Where the magnitudes of the entries and the target add up to less than
//    2^126 (the wider sum used for that check is at most 41 * 2^-64
//    relative below the exact one), nothing can overflow and the probes are
//    left out: every stored addition grows a partial sum by at most a factor
//    1 + 2^-39 over the sum of magnitudes so far, so after at most 40
//    additions a sum stays below 2^126 * (1 + 2^-33), and a difference below
//    2^127 before and after rounding.
//
// 7a. A range of entry counts (quorvane-cli --items). The combinations of
//    other counts are passed over untested, as by a failed test. The low
//    table is split by the entry count of its patterns, in its order, so
//    each part is sorted and 5 and 7 hold for it alone; a high pattern of h
//    entries meets the parts of counts least - h .. most - h, the matching
//    patterns of all of them are reported descending, and the first
//    overflowing combination is the highest over those parts. Without a
//    range there is one part, the whole table.
//
// 7b. The nearest combinations (quorvane-cli --nearest). For a fixed high
//    pattern D is non-decreasing in the rank (5, 7), so |D| grows or stays
//    going up from the first rank with D >= 0 and going down from the rank
//    below it. Both sides are walked outward and each rank offered to a heap
//    of the `count` best so far (smaller |D| first, then the higher K, which
//    the run tests first). A side ends at the first rank that is farther
//    than the farthest kept, or as far but tested after it: every rank
//    beyond is no nearer, and when the farthest kept belongs to a higher
//    pattern every combination of this pattern is tested after it. So
//    nothing that belongs among the nearest is passed by. A list where any
//    combination overflows raises the error, as a run through every
//    combination would.
//    Example: 10, 20, 30.01 and target 30, count 3: D of K = 3 is 0, of
//    K = 4 +0.01, of K = 2 -10 and of K = 5 +10.01: K = 3, 4, 2.
//
// 8. Events. The literal run handles events after every combination and ends
//    at the first check that sees a reset or a Stop. Here events are handled
//    after every match (so a Stop or Clear pressed there ends the run after
//    the same combination) and after about 10 ms of work between high
//    patterns, each time with Tried, the gauge, the flags and the digit texts
//    as the literal run has them after the last combination tested. Before
//    each match is listed the gauge is set as the literal run set it after
//    the combination before (K + 1), so the question is asked over the same
//    gauge: 1..12 with target 1 asks at K = 1 over 4094 of 4095.
// ---------------------------------------------------------------------------

namespace {

using Clock = std::chrono::steady_clock;
// Pending events are handled after about this much search work; the window
// stays live well inside 20 ms.
constexpr auto kEventInterval = std::chrono::milliseconds(10);
// The clock is read after every 16 high patterns (a few microseconds each).
constexpr std::uint32_t kClockCheckMask = 15;

// StoreWide, inlined into the folds. It rounds through double, whose 8-byte
// store and load are cheap where the wider type's 10-byte ones stall.
//
// Why it is exact: let x lie in the binade [2^e, 2^(e+1)). Its 40-bit
// neighbours are u = 2^(e-39) apart and the midpoints between them have 41
// significant bits, so the neighbours and the midpoints are doubles. The
// double d = (double)x is x rounded to 53 bits, which is monotone and keeps
// every double: x below a midpoint m gives d <= m, x above it d >= m. So
// unless d is itself a midpoint, d lies strictly between the same two
// midpoints as x and rounds to the same 40-bit value, with no tie to decide.
// d is a midpoint exactly when its 13 fraction bits below the 40 read
// 1 0000 0000 0000 (0x1000). If then |x| >= |d|, x is the midpoint itself
// (common: the exact sum of two amounts one binade apart has 41 bits) or lies
// above it, and rounds away from zero; if |x| < |d| it lies below and rounds
// towards zero. Rounding the magnitude bits of d: adding 0x1000 and clearing
// the 13 bits rounds away from zero (a carry runs into the exponent:
// 1.11...1 becomes 2.0), clearing them alone rounds towards zero. The range
// test then reads the rounded exponent: below 2^-128 (double exponent 895)
// zero, from 2^127 (1150) an overflow. The magnitude is rounded apart from
// the sign, so nothing carries into the sign bit: an infinity or a NaN (all
// exponent bits set; a NaN whose fraction bits are all set carries into bit
// 63) reads 2047 or 2048, an overflow too.
// Examples: x = 1 + 2^-40 + 2^-63 gives d = 1 + 2^-40 (low bits 0x1000, a
// midpoint; x is above it): rounds to 1 + 2^-39. x = 1 + 2^-40 - 2^-63 gives
// the same d, but x lies below it: 1. x = 1 + 2^-41 gives low bits 0x0800:
// rounds down to 1.
constexpr std::uint64_t kSignBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kBelowFortyBits = 0x1FFF;  // double fraction bits under the 40-bit significand
constexpr std::uint64_t kHalfOfForty = 0x1000;
constexpr std::uint64_t kSmallestDoubleExponent = 1023 - 128;  // 2^-128
constexpr std::uint64_t kOverflowDoubleExponent = 1023 + 127;  // 2^127

// The stored value of x, or an infinity of x's sign where storing x overflows
// (so an infinity stays one through further additions).
inline double storedOrInfinity(Wide x) {
    const double nearest = static_cast<double>(x);
    const auto bits = bitCast<std::uint64_t>(nearest);
    const std::uint64_t sign = bits & kSignBit;
    const std::uint64_t magnitude = bits ^ sign;
    const bool belowMidpoint =
        (magnitude & kBelowFortyBits) == kHalfOfForty && abs(x) < abs(static_cast<Wide>(nearest));
    const std::uint64_t rounded = (magnitude + (belowMidpoint ? 0 : kHalfOfForty)) & ~kBelowFortyBits;
    const std::uint64_t exponent = rounded >> 52;
    if (exponent < kSmallestDoubleExponent) return 0;  // zero too
    if (exponent >= kOverflowDoubleExponent) return sign ? -HUGE_VAL : HUGE_VAL;  // also infinities and NaNs
    return bitCast<double>(rounded | sign);
}

// The stored value of x; FloatOverflowError where storing overflows.
inline Wide storeWide(Wide x) {
    const double stored = storedOrInfinity(x);
    if (std::isinf(stored)) throw FloatOverflowError();
    return stored;
}

// ---- The match test in its two monotone halves (see 4 above) ----------------

class MatchTest {
public:
    MatchTest(Wide target, Wide variance) : target_(target), variance_(variance) {}

    // A: the sum is at or above the lower edge of the matching sums.
    bool reachesLowEdge(Wide sum) const {
        return sum >= target_ || difference(sum) >= -variance_;
    }
    // B: the sum is above the upper edge of the matching sums.
    bool passesHighEdge(Wide sum) const {
        return sum > target_ && difference(sum) > variance_;
    }
    // The stored difference from the target; an infinity where it overflows
    // (and for an infinite sum).
    Wide difference(Wide sum) const { return storedOrInfinity(sum - target_); }
    // Where the edges lie, roughly; only used as the start of a search.
    Wide lowEdgeGuess() const { return target_ - std::max(variance_, Wide{0}); }
    Wide highEdgeGuess() const { return target_ + std::max(variance_, Wide{0}); }

private:
    Wide target_;
    Wide variance_;
};

// The first rank in [lo, hi) where the non-decreasing predicate holds (hi when
// none): gallops from the guess, then halves what is left.
template <class Predicate>
std::size_t firstTrue(std::size_t lo, std::size_t hi, std::size_t guess, Predicate holds) {
    guess = std::clamp(guess, lo, hi);
    // Ranks below `lo` fail and ranks from `hi` on hold; the answer lies in [lo, hi].
    if (guess == hi || holds(guess)) {
        hi = guess;
        for (std::size_t step = 1; hi > lo; step *= 2) {
            const std::size_t probe = hi - std::min(step, hi - lo);
            if (!holds(probe)) {
                lo = probe + 1;
                break;
            }
            hi = probe;
        }
    } else {
        lo = guess + 1;
        for (std::size_t step = 1; lo < hi; step *= 2) {
            const std::size_t probe = lo + std::min(step, hi - lo) - 1;
            if (holds(probe)) {
                hi = probe;
                break;
            }
            lo = probe + 1;
        }
    }
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (holds(mid)) hi = mid;
        else lo = mid + 1;
    }
    return lo;
}

// ---- The low half: every low partial sum, sorted ------------------------------

// One low pattern and its partial sum. A stored amount is exact as a double
// (40 of its 53 significand bits, 2^-128..2^127 inside its normal range).
struct LowPartial {
    double sum;
    std::uint32_t pattern;
};

// The partial sums of all 2^m low patterns, ascending (equal sums side by
// side). The table is built sorted, one entry at a time: the sums of the
// patterns that include entry t are store(x + v_t) over the sums x of the
// patterns of entries 0..t-1, in the same order, because the step is
// non-decreasing (2 above); one merge of the two sorted lists gives the sorted
// list with entry t. Every pattern's sum is its fold in list order, its
// highest entry last. The merge runs from the back within the one table:
// the next place written, i + j + 1, lies above both the next old sum i and
// the sum j that the next new one is made from.
std::vector<LowPartial> buildLowTable(const std::vector<Wide>& entries, int lowCount) {
    std::vector<LowPartial> table(std::size_t{1} << lowCount);
    table[0] = {0, 0};
    std::size_t count = 1;
    for (std::size_t t = 0; t < static_cast<std::size_t>(lowCount); ++t) {
        const auto withEntry = [&](const LowPartial& p) {
            const Wide sum = storedOrInfinity(p.sum + entries[t]);
            return LowPartial{static_cast<double>(sum), p.pattern | (std::uint32_t{1} << t)};
        };
        std::size_t oldLeft = count;  // old sums not yet placed: table[0 .. oldLeft)
        std::size_t newLeft = count;  // new sums not yet placed: made from table[0 .. newLeft)
        LowPartial next = withEntry(table[newLeft - 1]);
        for (std::size_t out = 2 * count; newLeft > 0;) {
            --out;
            if (oldLeft > 0 && table[oldLeft - 1].sum > next.sum) {
                table[out] = table[--oldLeft];
            } else {
                table[out] = next;
                if (--newLeft > 0) next = withEntry(table[newLeft - 1]);
            }
        }
        count *= 2;  // the old sums left over are already in place
    }
    return table;
}

// ---- The split: every combination of one high pattern at once -------------------

// Entries in the low half: one more than half, because a bigger table is built
// in linear time while every high pattern costs a search (measured: 20 entries
// take about half the time of an even split).
int lowEntriesFor(std::int32_t n) { return std::min(n, n / 2 + 1); }

// What the split finds for one high pattern in one low table.
struct HighPatternRanks {
    std::size_t first = 0;  // the matching ranks of the low table: [first, end)
    std::size_t end = 0;
    // The highest low pattern whose combination raises the overflow (a sum or
    // the difference beyond the range), or -1 when none does.
    std::int64_t overflowPattern = -1;
};

// The sorted low partial sums of one set of low patterns, and for the
// overflow search the highest pattern over every prefix and suffix.
struct LowTable {
    std::vector<LowPartial> sums;
    std::vector<std::int32_t> prefixMaximum;  // [r]: the highest pattern among the ranks below r; -1 none
    std::vector<std::int32_t> suffixMaximum;  // [r]: among the ranks from r on
};

// The number of entries a tested combination may hold (every combination
// holds 1..n; quorvane-cli --items narrows it).
struct EntryRange {
    int least = 0;
    int most = kLongestList;
};

// The low tables of a list and the match test, and for each high pattern the
// ranks that match and the first combination that overflows (see 5 and 7).
// When the combinations are limited to a range of entry counts, the low
// patterns are kept in one table per entry count (each still sorted: the full
// table split in its order), and a high pattern of h entries meets only the
// tables of counts least - h .. most - h.
class Split {
public:
    Split(const std::vector<Wide>& entries, int lowCount, Wide target, Wide variance, bool overflowPossible,
          EntryRange items)
        : entries_(entries),
          lowCount_(lowCount),
          test_(target, variance),
          overflowPossible_(overflowPossible),
          items_(items),
          byCount_(items.least > 1 || items.most < static_cast<int>(entries.size())) {
        std::vector<LowPartial> all = buildLowTable(entries, lowCount);
        if (byCount_) {
            tables_.resize(static_cast<std::size_t>(lowCount) + 1);
            for (const LowPartial& p : all) tables_[static_cast<std::size_t>(std::popcount(p.pattern))].sums.push_back(p);
        } else {
            tables_.resize(1);
            tables_[0].sums = std::move(all);
        }
        if (overflowPossible_) {
            for (LowTable& table : tables_) buildPatternMaxima(table);
        }
    }

    int lowCount() const { return lowCount_; }
    int highCount() const { return static_cast<int>(entries_.size()) - lowCount_; }

    // The tables whose patterns join the high pattern: [first, second).
    std::pair<std::size_t, std::size_t> tablesFor(std::uint32_t high) const {
        if (!byCount_) return {0, 1};
        const int h = std::popcount(high);
        const int least = std::max(0, items_.least - h);
        const int most = std::min(lowCount_, items_.most - h);
        if (least > most) return {0, 0};
        return {static_cast<std::size_t>(least), static_cast<std::size_t>(most) + 1};
    }
    std::uint32_t patternAt(std::size_t table, std::size_t rank) const { return tables_[table].sums[rank].pattern; }

    HighPatternRanks scan(std::uint32_t high, std::size_t tableIndex) const {
        const LowTable& table = tables_[tableIndex];
        const std::vector<LowPartial>& low = table.sums;
        HighPatternRanks ranks;
        const std::size_t size = low.size();
        if (size == 0) return ranks;
        HighFold fold(*this, high, low);
        if (overflowPossible_) ranks.overflowPattern = firstOverflowingPattern(fold, table);
        const auto rankOf = [&](std::vector<LowPartial>::const_iterator at) {
            return static_cast<std::size_t>(at - low.cbegin());
        };
        const auto lowKey = static_cast<double>(test_.lowEdgeGuess() - fold.roughHigh());
        const std::size_t lowGuess = rankOf(std::lower_bound(low.begin(), low.end(), lowKey, sumBelow));
        if (lowGuess > 0 && lowGuess < size) fold.foldTwo(lowGuess, lowGuess - 1);
        ranks.first = firstTrue(0, size, lowGuess, [&](std::size_t rank) {
            return test_.reachesLowEdge(fold.finalSum(rank));
        });
        ranks.end = ranks.first;
        if (ranks.first == size) return ranks;
        const auto passesHighEdge = [&](std::size_t rank) { return test_.passesHighEdge(fold.finalSum(rank)); };
        if (passesHighEdge(ranks.first)) return ranks;  // the usual case: nothing matches
        const auto highKey = static_cast<double>(test_.highEdgeGuess() - fold.roughHigh());
        const std::size_t highGuess = rankOf(std::upper_bound(low.begin(), low.end(), highKey, belowSum));
        ranks.end = firstTrue(ranks.first + 1, size, highGuess, passesHighEdge);
        return ranks;
    }

    // Offers the ranks of a table to `offer(rank, difference)` outward from
    // where the difference of the high pattern's combinations turns from
    // negative to non-negative: first upward, then downward, each side for as
    // long as `offer` returns true. The magnitudes of the differences grow
    // (or stay) along each side, so the nearest ranks are offered first.
    template <class Offer>
    void walkFromTarget(std::uint32_t high, std::size_t tableIndex, Offer offer) const {
        const std::vector<LowPartial>& low = tables_[tableIndex].sums;
        const std::size_t size = low.size();
        if (size == 0) return;
        HighFold fold(*this, high, low);
        const auto difference = [&](std::size_t rank) { return test_.difference(fold.finalSum(rank)); };
        const auto key = static_cast<double>(test_.lowEdgeGuess() - fold.roughHigh());
        const auto guess = static_cast<std::size_t>(std::lower_bound(low.begin(), low.end(), key, sumBelow) - low.begin());
        const std::size_t turn = firstTrue(0, size, guess, [&](std::size_t rank) { return difference(rank) >= 0; });
        for (std::size_t rank = turn; rank < size && offer(rank, difference(rank)); ++rank) {
        }
        for (std::size_t rank = turn; rank-- > 0 && offer(rank, difference(rank));) {
        }
    }

private:
    // The rest of the fold for one high pattern: its entries in list order,
    // applied to the low partial sum of a rank of one table.
    class HighFold {
    public:
        HighFold(const Split& split, std::uint32_t high, const std::vector<LowPartial>& low) : low_(low) {
            for (std::uint32_t bits = high; bits != 0; bits &= bits - 1) {
                const auto entry = static_cast<std::size_t>(split.lowCount_ + std::countr_zero(bits));
                steps_[stepCount_++] = split.entries_[entry];
                roughHigh_ += split.entries_[entry];
            }
        }
        // The plain wider sum of the high entries; only a guess's start.
        Wide roughHigh() const { return roughHigh_; }
        // The exact final sum for the low partial sum of a rank (an infinity
        // where an addition overflows). The searches for both edges probe the
        // same ranks around the edges again, so the last few folds are kept.
        Wide finalSum(std::size_t rank) {
            Probe& probe = probes_[rank % probes_.size()];
            if (probe.rank == rank) return probe.sum;
            Wide sum = low_[rank].sum;
            for (std::size_t i = 0; i < stepCount_; ++i) sum = storedOrInfinity(sum + steps_[i]);
            probe = {rank, sum};
            return sum;
        }
        // The two ranks the lower edge's search starts with, folded side by
        // side: two independent chains of additions run in about the time of one.
        void foldTwo(std::size_t rank, std::size_t other) {
            Wide sum = low_[rank].sum;
            Wide otherSum = low_[other].sum;
            for (std::size_t i = 0; i < stepCount_; ++i) {
                sum = storedOrInfinity(sum + steps_[i]);
                otherSum = storedOrInfinity(otherSum + steps_[i]);
            }
            probes_[rank % probes_.size()] = {rank, sum};
            probes_[other % probes_.size()] = {other, otherSum};
        }

    private:
        struct Probe {
            std::size_t rank = SIZE_MAX;
            Wide sum = 0;
        };
        const std::vector<LowPartial>& low_;
        std::array<Wide, kLongestList> steps_;  // only the first stepCount_ are used
        std::size_t stepCount_ = 0;
        Wide roughHigh_ = 0;
        std::array<Probe, 4> probes_{};
    };

    static bool sumBelow(const LowPartial& p, double key) { return p.sum < key; }
    static bool belowSum(double key, const LowPartial& p) { return key < p.sum; }

    // The highest low pattern of the table whose combination with the high
    // pattern overflows, or -1 (see 7): the ranks whose difference is
    // -infinity form a prefix of the table, those with +infinity a suffix.
    std::int64_t firstOverflowingPattern(HighFold& fold, const LowTable& table) const {
        const std::size_t size = table.sums.size();
        const auto difference = [&](std::size_t rank) { return test_.difference(fold.finalSum(rank)); };
        const bool lowEndOverflows = difference(0) == -HUGE_VAL;
        const bool highEndOverflows = difference(size - 1) == HUGE_VAL;
        if (!lowEndOverflows && !highEndOverflows) return -1;  // the ends are the extremes
        // Ranks from `prefixEnd` on have a difference above -infinity; ranks
        // from `suffixStart` on have +infinity.
        std::size_t prefixEnd = 0;
        if (lowEndOverflows) {
            prefixEnd = firstTrue(1, size, 1, [&](std::size_t rank) { return difference(rank) != -HUGE_VAL; });
        }
        std::size_t suffixStart = size;
        if (highEndOverflows) {
            suffixStart = firstTrue(prefixEnd, size - 1, size - 1,
                                    [&](std::size_t rank) { return difference(rank) == HUGE_VAL; });
        }
        return std::max(table.prefixMaximum[prefixEnd], table.suffixMaximum[suffixStart]);
    }

    static void buildPatternMaxima(LowTable& table) {
        const std::vector<LowPartial>& low = table.sums;
        const std::size_t size = low.size();
        table.prefixMaximum.assign(size + 1, -1);
        table.suffixMaximum.assign(size + 1, -1);
        for (std::size_t r = 0; r < size; ++r) {
            table.prefixMaximum[r + 1] = std::max(table.prefixMaximum[r], static_cast<std::int32_t>(low[r].pattern));
        }
        for (std::size_t r = size; r-- > 0;) {
            table.suffixMaximum[r] = std::max(table.suffixMaximum[r + 1], static_cast<std::int32_t>(low[r].pattern));
        }
    }

    const std::vector<Wide>& entries_;
    const int lowCount_;
    const MatchTest test_;
    const bool overflowPossible_;
    const EntryRange items_;
    const bool byCount_;
    std::vector<LowTable> tables_;
};

EntryRange itemsOf(const ReconcileState& state) { return {state.LeastItems, state.MostItems}; }

std::vector<Wide> entriesOf(const ReconcileState& state, std::int32_t n) {
    std::vector<Wide> entries;
    entries.reserve(static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) entries.push_back(state.EntryValues[i].toWide());
    return entries;
}

// ---- The listing run: the matches in the literal run's order, with its questions -----

class FastSearch {
public:
    FastSearch(ReconcileState& state, WindowOperations& window, std::int32_t n, std::int64_t total)
        : state_(state),
          window_(window),
          total_(total),
          maximum_(window.gaugeMax()),
          generation_(state.ResetGeneration),
          entries_(entriesOf(state, n)),
          split_(entries_, lowEntriesFor(n), state.TargetSum.toWide(), state.Variance.toWide(),
                 OverflowPossible(state, n), itemsOf(state)),
          lowCount_(split_.lowCount()) {}

    SearchResult run() {
        lastEvents_ = Clock::now();
        for (std::uint32_t high = std::uint32_t{1} << split_.highCount(); high-- > 0;) {
            if (searchHighPattern(high)) return result_;
            if (high == 0) break;
            if ((high & kClockCheckMask) == 0 && Clock::now() - lastEvents_ >= kEventInterval) {
                if (pauseBefore(high)) return result_;
            }
        }
        // Every combination tested; the literal run handles events after the last one.
        result_.Tried = total_;
        if (pausedAfter_ != 1) {
            SetSelectionFlags(state_, 1);
            handleEvents(1);
        }
        return result_;
    }

private:
    // The combination number of a high and a low pattern.
    std::int64_t combination(std::uint32_t high, std::uint32_t low) const {
        return static_cast<std::int64_t>((std::uint64_t{high} << lowCount_) | low);
    }

    // Tests every combination of one high pattern; true when the search ends.
    // Throws FloatOverflowError at the first combination that overflows,
    // after the matches above it.
    bool searchHighPattern(std::uint32_t high) {
        matched_.clear();
        std::int64_t overflowPattern = -1;
        const auto [firstTable, endTable] = split_.tablesFor(high);
        for (std::size_t table = firstTable; table < endTable; ++table) {
            const HighPatternRanks ranks = split_.scan(high, table);
            overflowPattern = std::max(overflowPattern, ranks.overflowPattern);
            for (std::size_t rank = ranks.first; rank < ranks.end; ++rank) matched_.push_back(split_.patternAt(table, rank));
        }
        if (!matched_.empty() && reportPatterns(high, overflowPattern)) return true;
        if (overflowPattern >= 0) overflowAt(combination(high, static_cast<std::uint32_t>(overflowPattern)));
        return false;
    }

    // Reports the matching low patterns in matched_ that lie above the first
    // overflowing one, in descending order; true when the search ends.
    bool reportPatterns(std::uint32_t high, std::int64_t overflowPattern) {
        std::sort(matched_.begin(), matched_.end(), std::greater<>());
        for (const std::uint32_t pattern : matched_) {
            if (static_cast<std::int64_t>(pattern) <= overflowPattern) break;
            const std::int64_t k = combination(high, pattern);
            if (k == 0) continue;  // the empty combination is not tested
            if (reportMatch(k)) return true;
        }
        return false;
    }

    // The literal run's steps for a matching combination; true when the search ends.
    bool reportMatch(std::int64_t k) {
        arriveAt(k);
        SetSelectionFlags(state_, k);
        result_.AnyMatch = true;
        ++result_.Matches;
        ShowMatch(state_, window_);
        const bool declined = window_.confirm(kContinueQuestion) == Answer::No;
        if (!declined) ++result_.Tried;  // Yes, or the box closed without an answer
        return handleEvents(k) || declined;
    }

    // The literal run at the combination k whose sum or difference overflows:
    // the flags and digit texts of k, the gauge after k + 1, and the error.
    [[noreturn]] void overflowAt(std::int64_t k) {
        arriveAt(k);
        SetSelectionFlags(state_, k);
        throw FloatOverflowError();
    }

    // Tried and the gauge as the literal run has them when it comes to test
    // k: every combination above k failed the test, and the gauge was set
    // after the last of them (before the first combination it is left alone).
    void arriveAt(std::int64_t k) {
        result_.Tried = total_ - k;
        if (k != total_) window_.setGaugeProgress(GaugeProgressFor(result_.Tried, total_, maximum_));
    }

    // A pause between high patterns: every combination from the high pattern
    // `high` upward has been tested. True when the search ends.
    bool pauseBefore(std::uint32_t high) {
        const std::int64_t lastTested = combination(high, 0);
        result_.Tried = total_ - lastTested + 1;
        SetSelectionFlags(state_, lastTested);
        return handleEvents(lastTested);
    }

    // The gauge and the pending events after the combination `lastTested`,
    // then the literal run's checks. True when the search ends.
    bool handleEvents(std::int64_t lastTested) {
        window_.setGaugeProgress(GaugeProgressFor(result_.Tried, total_, maximum_));
        window_.processEvents();
        pausedAfter_ = lastTested;
        lastEvents_ = Clock::now();
        if (state_.ResetGeneration != generation_) {
            result_.Cleared = true;
            return true;
        }
        return state_.StopRequested;
    }

    ReconcileState& state_;
    WindowOperations& window_;
    const std::int64_t total_;
    const int maximum_;
    const std::uint64_t generation_;
    const std::vector<Wide> entries_;
    const Split split_;
    const int lowCount_;
    std::vector<std::uint32_t> matched_;
    SearchResult result_;
    std::int64_t pausedAfter_ = 0;  // the combination after which events were last handled
    Clock::time_point lastEvents_;
};

bool isCanonical(Real48 value) { return Real48::fromWide(value.toWide()) == value; }

// The search over every combination of 1..40 entries.
bool isWholeSearch(std::int32_t n, std::int64_t total) {
    return n >= 1 && n <= kLongestList && total == (std::int64_t{1} << n) - 1;
}

// ---- The counting run: the matches of every high pattern from its interval ----------

// The number of combinations the listing run would list with every question
// answered Yes: the lengths of the matching intervals, less the empty
// combination where it lies in the interval of high pattern 0. Throws
// FloatOverflowError when any combination overflows (that run reaches it).
std::int64_t countBySplit(const ReconcileState& state, std::int32_t n) {
    const std::vector<Wide> entries = entriesOf(state, n);
    const Split split(entries, lowEntriesFor(n), state.TargetSum.toWide(), state.Variance.toWide(),
                      OverflowPossible(state, n), itemsOf(state));
    std::int64_t count = 0;
    for (std::uint32_t high = std::uint32_t{1} << split.highCount(); high-- > 0;) {
        const auto [firstTable, endTable] = split.tablesFor(high);
        for (std::size_t table = firstTable; table < endTable; ++table) {
            const HighPatternRanks ranks = split.scan(high, table);
            if (ranks.overflowPattern >= 0) throw FloatOverflowError();
            count += static_cast<std::int64_t>(ranks.end - ranks.first);
            if (high != 0) continue;
            for (std::size_t rank = ranks.first; rank < ranks.end; ++rank) {
                if (split.patternAt(table, rank) == 0) --count;  // the empty combination is not tested
            }
        }
    }
    return count;
}

// The same count by testing every combination as the literal run does (for
// the states the split does not take).
std::int64_t countLiterally(const ReconcileState& state, std::int32_t n, std::int64_t total) {
    std::int64_t count = 0;
    for (std::int64_t k = total; k >= 1; --k) {
        if (!HoldsAllowedCount(state, k)) continue;
        Real48 sum;
        for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
            if ((k >> i) & 1) sum = sum + state.EntryValues[i];
        }
        const Real48 diff = abs(sum - state.TargetSum);
        if (sum == state.TargetSum || diff <= state.Variance) ++count;
    }
    return count;
}

// ---- The nearest combinations ----------------------------------------------------------

// Nearer first: the smaller magnitude of the difference, and of two equally
// near the one the run tests first (the higher K).
struct NearCandidate {
    Wide distance;
    std::int64_t k;
    Wide difference;
};
struct Nearer {
    bool operator()(const NearCandidate& a, const NearCandidate& b) const {
        return a.distance < b.distance || (a.distance == b.distance && a.k > b.k);
    }
};

std::vector<NearCombination> nearestBySplit(const ReconcileState& state, std::int32_t n, std::size_t count) {
    const std::vector<Wide> entries = entriesOf(state, n);
    const Split split(entries, lowEntriesFor(n), state.TargetSum.toWide(), state.Variance.toWide(),
                      OverflowPossible(state, n), itemsOf(state));
    // The `count` nearest so far; the farthest on top.
    std::priority_queue<NearCandidate, std::vector<NearCandidate>, Nearer> kept;
    for (std::uint32_t high = std::uint32_t{1} << split.highCount(); high-- > 0;) {
        const auto [firstTable, endTable] = split.tablesFor(high);
        for (std::size_t table = firstTable; table < endTable; ++table) {
            if (split.scan(high, table).overflowPattern >= 0) throw FloatOverflowError();
            split.walkFromTarget(high, table, [&](std::size_t rank, Wide difference) {
                const auto k = static_cast<std::int64_t>((std::uint64_t{high} << split.lowCount()) |
                                                         split.patternAt(table, rank));
                if (k == 0) return true;  // the empty combination is not tested
                const NearCandidate candidate{abs(difference), k, difference};
                if (kept.size() < count) {
                    kept.push(candidate);
                    return true;
                }
                if (Nearer()(candidate, kept.top())) {
                    kept.pop();
                    kept.push(candidate);
                    return true;
                }
                // Farther ranks on this side are no nearer. An equally near one
                // can still come first in the run's order only when the farthest
                // kept is of this high pattern (one of a higher pattern comes
                // before every combination of this one).
                return candidate.distance == kept.top().distance &&
                       static_cast<std::uint64_t>(kept.top().k) >> split.lowCount() == high;
            });
        }
    }
    std::vector<NearCombination> nearest;
    for (; !kept.empty(); kept.pop()) nearest.push_back({kept.top().k, Real48::fromWide(kept.top().difference)});
    std::reverse(nearest.begin(), nearest.end());
    return nearest;
}

}  // namespace

Wide StoreWide(Wide x) { return storeWide(x); }

std::vector<NearCombination> NearestCombinations(const ReconcileState& state, std::int32_t n, std::int64_t count) {
    if (count <= 0 || !isWholeSearch(n, (std::int64_t{1} << std::clamp(n, 0, kLongestList)) - 1)) return {};
    if (!isCanonical(state.TargetSum)) throw std::invalid_argument("NearestCombinations: a target of non-canonical bits");
    return nearestBySplit(state, n, static_cast<std::size_t>(count));
}

bool OverflowPossible(const ReconcileState& state, std::int32_t n) {
    Wide magnitude = abs(state.TargetSum.toWide());
    for (std::size_t i = 0; i < static_cast<std::size_t>(std::clamp(n, 0, kSlotCount)); ++i) {
        magnitude += abs(state.EntryValues[i].toWide());
    }
    return magnitude >= 0x1p126L;
}

SearchResult SearchFast(ReconcileState& state, WindowOperations& window, std::int32_t n,
                        std::int64_t total) {
    if (n <= kLiteralEntryLimit && !ItemsLimited(state)) return SearchLiteral(state, window, n, total);
    return SearchSplit(state, window, n, total);
}

SearchResult SearchSplit(ReconcileState& state, WindowOperations& window, std::int32_t n,
                         std::int64_t total) {
    // The literal run where the fast one would not be provably the same: no
    // entries, an unexpected count, a Stop already pressed (the literal run
    // then tests the first combination only), a target whose bits are not
    // the canonical ones.
    const bool usual = isWholeSearch(n, total);
    if (!usual || state.StopRequested || !isCanonical(state.TargetSum)) {
        return SearchLiteral(state, window, n, total);
    }
    return FastSearch(state, window, n, total).run();
}

SearchResult SearchCount(ReconcileState& state, WindowOperations& /*window*/, std::int32_t n,
                         std::int64_t total) {
    const bool usual = isWholeSearch(n, total);
    SearchResult result;
    result.Matches = usual && isCanonical(state.TargetSum) ? countBySplit(state, n) : countLiterally(state, n, total);
    result.Tried = total;
    result.AnyMatch = result.Matches > 0;
    return result;
}

}  // namespace quorvane
