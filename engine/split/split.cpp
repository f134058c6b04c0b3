#include "engine/split/split.h"

#include "engine/common/merge.h"
#include "engine/common/table_memory.h"

namespace quorvane::engine {

// ---------------------------------------------------------------------------
// Why the split finds exactly the combinations the 48-bit test matches
//
// 1. The amounts as wider numbers. Every amount is held as its exact value in
//    the wider type (toWide is exact), and every stored addition x + v is
//    computed as StoreWide(x + v): the same wider addition as operator+ and
//    the same rounding as fromWide, so each partial sum is bit for bit the one
//    the literal run computes. The searches compute it in doubles, as
//    storedSumOrInfinity(x, v) (engine/common/store.h), which gives the same bits. Entries outside the combination add zero in the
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
// 6. A range of entry counts (quorvane-cli --items). The combinations of
//    other counts are passed over untested, as by a failed test. The low
//    table is split by the entry count of its patterns, in its order, so
//    each part is sorted and 5 (and overflow's argument) hold for it alone; a high pattern of h
//    entries meets the parts of counts least - h .. most - h, the matching
//    patterns of all of them are reported descending, and the first
//    overflowing combination is the highest over those parts. Without a
//    range there is one part, the whole table.
//
// ---------------------------------------------------------------------------

// The table is built sorted, one entry at a time: the sums of the patterns
// that include entry t are store(x + v_t) over the sums x of the patterns of
// entries 0..t-1, in the same order, because the step is non-decreasing (2);
// one merge of the two sorted lists (engine/common/merge.h) gives the sorted list
// with entry t. Every pattern's sum is its fold in list order, its highest
// entry last.
std::vector<LowPartial> buildLowTable(const std::vector<Wide>& entries, int lowCount) {
    std::vector<LowPartial> table = freshTable<LowPartial>(std::size_t{1} << lowCount);
    table[0] = {0, 0};
    for (std::size_t t = 0; t < static_cast<std::size_t>(lowCount); ++t) {
        const auto entry = static_cast<double>(entries[t]);
        const std::uint32_t bit = std::uint32_t{1} << t;
        mergeWithMade(table.data(), std::size_t{1} << t, [&](const LowPartial& p) {
            return LowPartial{storedSumOrInfinity(p.sum, entry), p.pattern | bit};
        });
    }
    return table;
}

Split::Split(const Problem& problem, int lowCount, bool overflowPossible)
    : entries_(problem.entries),
      lowCount_(lowCount),
      test_(problem.target, problem.variance),
      overflowPossible_(overflowPossible),
      items_(problem.items),
      byCount_(rangeNarrows(problem.items, problem.size())) {
    std::vector<LowPartial> all = buildLowTable(entries_, lowCount);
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

std::pair<std::size_t, std::size_t> Split::tablesFor(std::uint32_t high) const {
    if (!byCount_) return {0, 1};
    const int h = std::popcount(high);
    const int least = std::max(0, items_.least - h);
    const int most = std::min(lowCount_, items_.most - h);
    if (least > most) return {0, 0};
    return {static_cast<std::size_t>(least), static_cast<std::size_t>(most) + 1};
}

HighPatternRanks Split::scan(std::uint32_t high, std::size_t tableIndex) const {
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
    const double lowKey = test_.lowEdgeGuess() - fold.roughHigh();
    const std::size_t lowGuess = rankOf(std::lower_bound(low.begin(), low.end(), lowKey, sumBelow));
    if (lowGuess > 0 && lowGuess < size) fold.foldTwo(lowGuess, lowGuess - 1);
    ranks.first = firstTrue(0, size, lowGuess, [&](std::size_t rank) {
        return test_.reachesLowEdge(fold.finalSum(rank));
    });
    ranks.end = ranks.first;
    if (ranks.first == size) return ranks;
    const auto passesHighEdge = [&](std::size_t rank) { return test_.passesHighEdge(fold.finalSum(rank)); };
    if (passesHighEdge(ranks.first)) return ranks;  // the usual case: nothing matches
    const double highKey = test_.highEdgeGuess() - fold.roughHigh();
    const std::size_t highGuess = rankOf(std::upper_bound(low.begin(), low.end(), highKey, belowSum));
    ranks.end = firstTrue(ranks.first + 1, size, highGuess, passesHighEdge);
    return ranks;
}

bool Split::matches(std::uint32_t high, std::uint32_t low) const {
    const double sum = storedFoldOf(entries_, static_cast<std::uint64_t>(combinationOf(high, low, lowCount_)));
    return test_.matches(sum);  // an overflowing sum matches neither edge's way
}

Split::HighFold::HighFold(const Split& split, std::uint32_t high, const std::vector<LowPartial>& low) : low_(low) {
    for (std::uint32_t bits = high; bits != 0; bits &= bits - 1) {
        const auto entry = static_cast<std::size_t>(split.lowCount_ + std::countr_zero(bits));
        steps_[stepCount_++] = static_cast<double>(split.entries_[entry]);
        roughHigh_ += steps_[stepCount_ - 1];
    }
}

void Split::HighFold::foldTwo(std::size_t rank, std::size_t other) {
    double sum = low_[rank].sum;
    double otherSum = low_[other].sum;
    for (std::size_t i = 0; i < stepCount_; ++i) {
        sum = storedSumOrInfinity(sum, steps_[i]);
        otherSum = storedSumOrInfinity(otherSum, steps_[i]);
    }
    probes_[rank % probes_.size()] = {rank, sum};
    probes_[other % probes_.size()] = {other, otherSum};
}

}  // namespace quorvane::engine
