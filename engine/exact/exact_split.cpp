#include "engine/exact/exact_split.h"

#include <algorithm>
#include <bit>

#include "engine/split/split.h"

namespace quorvane::engine {

// ---------------------------------------------------------------------------
// Why the exact side finds exactly the combinations whose texts add up
//
// 1. Whole numbers. Every entry, the target T and the variance V are whole
//    numbers of one unit 10^u (engine/common/exact.h), so a combination's exact
//    total is the plain integer sum of its entries, independent of order,
//    and it matches exactly when S == T or |S - T| <= V.
//    Example: 1337.30, 618.24 and 1955.54 are 133730, 61824 and 195554
//    hundredths; 133730 + 61824 = 195554, a match with V = 0.
//
// 2. The width. Where every entry is at most 2^57 in magnitude and the
//    target and the variance at most 2^61 together (splitFitsInt64, which
//    the small units meet), a low sum of at most 21 entries, a high sum of
//    at most 20 and every edge T - V - H or T + V - H stay below
//    40 * 2^57 + 2^61 < 2^63: 64-bit integers hold all of them. Otherwise
//    every number is a cpp_int, exact at any size. The same code runs on
//    both. (40 amounts near 8E14 in cents searched with cpp_int took 10 s,
//    with 64-bit integers 0.1 s.)
//
// 3. The sorted low table. Adding the entry t to every sum of the patterns
//    of entries 0..t-1 keeps their order (x < y gives x + v < y + v), so the
//    table with entry t is one merge of the old sorted list with the shifted
//    one, as in the 48-bit split: 2^m sums in O(2^m), no sort.
//
// 4. The interval. With H the exact sum of a high pattern's entries, the
//    combination with the low pattern of sum L matches exactly when
//    T - V - H <= L <= T + V - H (V >= 0; it holds at L = T - H), or L = T - H
//    (V < 0: only the exact total). Over the ascending table that is one run
//    of ranks, found by two binary searches; every pattern of those ranks
//    matches and no other does.
//    Example: entries 10.10, 20.20 (low) and 5 (high), T = 35.30, V = 0, in
//    tenths: H = 50; L must be 353 - 50 = 303, the rank of 101 + 202.
//
// 5. The match test. Where the exact test is on it is the match test alone
//    (engine/common/problem.h): for one high pattern the low patterns of the
//    interval (4) are the matches, which the caller reports in descending
//    order, and a count adds the interval's length.
//
// 6. The nearest. |S - T| = |L - (T - H)| grows (or stays) going up from the
//    first rank with L >= T - H and going down from the rank below it, so
//    walking both ways from there offers the nearest first.
// ---------------------------------------------------------------------------

namespace {

template <class Number>
struct ExactPartial {
    Number sum;
    std::uint32_t pattern;
};

template <class Number>
class ExactSplitOf final : public ExactSide {
public:
    ExactSplitOf(const Problem& problem, int lowCount)
        : lowCount_(lowCount),
          items_(problem.items),
          byCount_(rangeNarrows(problem.items, problem.size())),
          target_(numberOf<Number>(problem.exact->target)),
          variance_(numberOf<Number>(problem.exact->variance)) {
        for (const BigInt& entry : problem.exact->entries) entries_.push_back(numberOf<Number>(entry));
        buildLowSums();
    }

    std::pair<std::size_t, std::size_t> tablesFor(std::uint32_t high) const override {
        if (!byCount_) return {0, 1};
        const int h = std::popcount(high);
        const int least = std::max(0, items_.least - h);
        const int most = std::min(lowCount_, items_.most - h);
        if (least > most) return {0, 0};
        return {static_cast<std::size_t>(least), static_cast<std::size_t>(most) + 1};
    }

    void appendMatches(std::uint32_t high, std::vector<std::uint32_t>& patterns) const override {
        const Number h = highSum(high);
        const auto [first, end] = tablesFor(high);
        for (std::size_t t = first; t < end; ++t) {
            const auto [from, to] = matchingRanks(tables_[t], h);
            for (std::size_t r = from; r < to; ++r) patterns.push_back(tables_[t][r].pattern);
        }
    }

    std::int64_t count(std::uint32_t high) const override {
        const Number h = highSum(high);
        std::int64_t count = 0;
        const auto [first, end] = tablesFor(high);
        for (std::size_t t = first; t < end; ++t) {
            const auto [from, to] = matchingRanks(tables_[t], h);
            count += static_cast<std::int64_t>(to - from);
        }
        return count;
    }

    bool matches(std::uint32_t high, std::uint32_t low) const override {
        return withinVariance(Number(byPattern_[low] + highSum(high) - target_), variance_);
    }

    void walkFromTarget(std::uint32_t high, std::size_t table, const Offer& offer) const override {
        const std::vector<ExactPartial<Number>>& low = tables_[table];
        const Number turnSum = target_ - highSum(high);
        const auto turn = static_cast<std::size_t>(
            std::lower_bound(low.begin(), low.end(), turnSum, [](const ExactPartial<Number>& p, const Number& key) {
                return p.sum < key;
            }) - low.begin());
        const auto difference = [&](std::size_t rank) { return BigInt(low[rank].sum - turnSum); };
        for (std::size_t rank = turn; rank < low.size() && offer(low[rank].pattern, difference(rank)); ++rank) {
        }
        for (std::size_t rank = turn; rank-- > 0 && offer(low[rank].pattern, difference(rank));) {
        }
    }

private:
    Number highSum(std::uint32_t high) const {
        Number sum = 0;
        for (std::uint32_t bits = high; bits != 0; bits &= bits - 1) {
            sum += entries_[static_cast<std::size_t>(lowCount_ + std::countr_zero(bits))];
        }
        return sum;
    }

    // The ranks [from, to) of a table whose sums L lie in the matching
    // interval for the high sum h (4).
    std::pair<std::size_t, std::size_t> matchingRanks(const std::vector<ExactPartial<Number>>& low,
                                                      const Number& h) const {
        const Number centre = target_ - h;
        const Number least = variance_ < 0 ? centre : Number(centre - variance_);
        const Number most = variance_ < 0 ? centre : Number(centre + variance_);
        const auto from = std::lower_bound(low.begin(), low.end(), least,
                                           [](const ExactPartial<Number>& p, const Number& key) { return p.sum < key; });
        const auto to = std::upper_bound(from, low.end(), most,
                                         [](const Number& key, const ExactPartial<Number>& p) { return key < p.sum; });
        return {static_cast<std::size_t>(from - low.begin()), static_cast<std::size_t>(to - low.begin())};
    }

    // The low sums by pattern, and sorted by merging (3), split by entry
    // count when a range narrows the counts.
    void buildLowSums() {
        const std::size_t size = std::size_t{1} << lowCount_;
        byPattern_.assign(size, Number(0));
        std::vector<ExactPartial<Number>> sorted(size);
        sorted[0] = {Number(0), 0};
        std::vector<ExactPartial<Number>> merged(size);
        for (std::size_t t = 0, count = 1; t < static_cast<std::size_t>(lowCount_); ++t, count *= 2) {
            const Number& v = entries_[t];
            std::size_t i = 0;
            std::size_t j = 0;
            std::size_t out = 0;
            while (i < count || j < count) {
                if (j == count || (i < count && sorted[i].sum <= sorted[j].sum + v)) {
                    merged[out++] = sorted[i++];
                } else {
                    merged[out++] = {Number(sorted[j].sum + v), sorted[j].pattern | (std::uint32_t{1} << t)};
                    ++j;
                }
            }
            std::copy(merged.begin(), merged.begin() + static_cast<std::ptrdiff_t>(2 * count), sorted.begin());
        }
        for (const ExactPartial<Number>& p : sorted) byPattern_[p.pattern] = p.sum;
        if (byCount_) {
            tables_.resize(static_cast<std::size_t>(lowCount_) + 1);
            for (ExactPartial<Number>& p : sorted) {
                tables_[static_cast<std::size_t>(std::popcount(p.pattern))].push_back(std::move(p));
            }
        } else {
            tables_.push_back(std::move(sorted));
        }
    }

    const int lowCount_;
    const EntryRange items_;
    const bool byCount_;
    const Number target_;
    const Number variance_;
    std::vector<Number> entries_;
    std::vector<Number> byPattern_;
    std::vector<std::vector<ExactPartial<Number>>> tables_;
};

}  // namespace

std::unique_ptr<ExactSide> makeExactSide(const Problem& problem, int lowCount) {
    if (splitFitsInt64(*problem.exact)) return std::make_unique<ExactSplitOf<std::int64_t>>(problem, lowCount);
    return std::make_unique<ExactSplitOf<BigInt>>(problem, lowCount);
}

}  // namespace quorvane::engine
