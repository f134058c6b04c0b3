#include "engine/split/split.h"

namespace quorvane::engine {

// ---------------------------------------------------------------------------
// Why the split finds the combination where the run raises the overflow
//
// 1. Overflow. The literal run raises "Floating point overflow" at the first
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
//    non-decreasing function of the low partial sum (split.cpp, 3), with low partial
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
// ---------------------------------------------------------------------------

std::int64_t Split::firstOverflowingPattern(HighFold& fold, const LowTable& table) const {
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

void Split::buildPatternMaxima(LowTable& table) {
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

bool OverflowPossible(const std::vector<Wide>& entries, Wide target) {
    Wide magnitude = abs(target);
    for (const Wide entry : entries) magnitude += abs(entry);
    return magnitude >= 0x1p126L;
}

}  // namespace quorvane::engine
