#include "engine/exact/exact_window.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <type_traits>

namespace quorvane::engine {

// ---------------------------------------------------------------------------
// Why the window's ranks hold every exact match, and why no exact table
//
// 1. The ranks. A combination of the high pattern with plain sum H (its
//    stored entries added in doubles in list order) and of the low pattern
//    at rank r of the split's table (its stored fold L_r; or of the plain
//    low table, its plain sum, as the sweep itself takes it) that matches by
//    either test has window.low - H <= L_r <= window.high - H, computed in
//    doubles: that is the argument of the sweep (engine/split/reach.cpp, 1 to 3),
//    which decides per high pattern whether any rank satisfies it; here the
//    same two comparisons pick the ranks themselves. The table is ascending,
//    so they are one run of ranks from the first at or above
//    window.low - H. Each is tested exactly (its pattern's exact entries,
//    the high pattern's and the target in one unit, engine/common/exact.h), so the
//    exact matches found are those of the exact table, and no other.
//    Example: 40 amounts of about 1,000.00 give a window 6E-5 wide on each
//    side of the target (reach.cpp, 1): of whole even cents, none of the
//    2^21 low sums plus a high sum comes within it of an odd cent, so no
//    rank is tested at all.
//
// 2. Why (measured, 40 amounts of whole even cents without a match, 2 cores
//    shared, perf and /usr/bin/time): the exact table of the split, 2^21
//    64-bit sums and patterns sorted by merging into a second buffer, and
//    the sums again by pattern, took 80 MiB of fresh memory that the
//    48-bit search never needs: 20,000 pages at about 14 us each, the
//    merges over them besides. perf gave makeExactSide 24 % of the run's
//    CPU time and its page faults 17 % more; the process took 0.26 s user
//    and 0.26 s system time, 119 MiB, against 0.10 s and 0.09 s, 45 MiB,
//    with --binary-only. Reach already passes over the high patterns that
//    cannot match (engine/split/listing.cpp, 4), so the exact table was built
//    for the few searches that reach lets through. Without it the run takes
//    what --binary-only takes: 0.09 s user and 0.06 s system time, 45 MiB.
// ---------------------------------------------------------------------------

namespace {

template <class Number>
class ExactInWindowOf final : public ExactMatches {
public:
    ExactInWindowOf(const Problem& problem, const std::vector<LowPartial>& low, int lowCount, MatchWindow window)
        : low_(low),
          lowCount_(lowCount),
          window_(window),
          target_(numberOf<Number>(problem.exact->target)),
          variance_(numberOf<Number>(problem.exact->variance)) {
        for (const BigInt& entry : problem.exact->entries) entries_.push_back(numberOf<Number>(entry));
        for (std::size_t i = static_cast<std::size_t>(lowCount); i < problem.entries.size(); ++i) {
            highPlain_.push_back(static_cast<double>(problem.entries[i]));
        }
    }

    void appendMatches(std::uint32_t high, std::vector<std::uint32_t>& patterns) const override {
        forEachMatch(high, [&](std::uint32_t pattern) { patterns.push_back(pattern); });
    }

    std::int64_t count(std::uint32_t high) const override {
        std::int64_t count = 0;
        forEachMatch(high, [&](std::uint32_t) { ++count; });
        return count;
    }

    bool matches(std::uint32_t high, std::uint32_t low) const override {
        return matchesWith(highLessTarget(high), low);
    }

private:
    // Offers the pattern of every rank in the window (1) that matches exactly.
    template <class Visit>
    void forEachMatch(std::uint32_t high, Visit visit) const {
        const RankRange ranks = windowRanks(low_, highPlain_, high, window_);
        if (ranks.first == ranks.end) return;
        const Number h = highLessTarget(high);
        for (std::size_t rank = ranks.first; rank < ranks.end; ++rank) {
            const std::uint32_t pattern = low_[rank].pattern;
            if (matchesWith(h, pattern)) visit(pattern);
        }
    }

    // The exact sum of the high pattern's entries less the target.
    Number highLessTarget(std::uint32_t high) const {
        Number sum = -target_;
        for (std::uint32_t bits = high; bits != 0; bits &= bits - 1) {
            sum += entries_[static_cast<std::size_t>(lowCount_ + std::countr_zero(bits))];
        }
        return sum;
    }

    bool matchesWith(const Number& highLessTarget, std::uint32_t low) const {
        Number difference = highLessTarget;
        for (std::uint32_t bits = low; bits != 0; bits &= bits - 1) {
            difference += entries_[static_cast<std::size_t>(std::countr_zero(bits))];
        }
        return withinVariance(difference, variance_);
    }

    const std::vector<LowPartial>& low_;
    const int lowCount_;
    const MatchWindow window_;
    const Number target_;
    const Number variance_;
    std::vector<Number> entries_;
    std::vector<double> highPlain_;
};

}  // namespace

std::unique_ptr<ExactMatches> makeExactInWindow(const Problem& problem, const std::vector<LowPartial>& low,
                                                int lowCount, MatchWindow window) {
    // 64-bit integers hold every sum here where they hold the split's (engine/exact/exact_split.cpp, 2).
    if (splitFitsInt64(*problem.exact)) {
        return std::make_unique<ExactInWindowOf<std::int64_t>>(problem, low, lowCount, window);
    }
    return std::make_unique<ExactInWindowOf<BigInt>>(problem, low, lowCount, window);
}

bool windowsCrowded(const Problem& problem, int lowCount, const HighReach& reach, const std::vector<LowPartial>& low) {
    const int n = problem.size();
    const std::uint64_t bound = (std::uint64_t{1} << lowCount) + (std::uint64_t{1} << (n - lowCount));
    const MatchWindow window = matchWindow(problem);
    std::uint64_t ranks = 0;
    for (std::uint32_t high = std::uint32_t{1} << (n - lowCount); high-- > 0;) {
        if (!reach.reaches(high)) continue;
        double plain = 0;
        for (std::uint32_t bits = high; bits != 0; bits &= bits - 1) {
            plain += static_cast<double>(problem.entries[static_cast<std::size_t>(lowCount + std::countr_zero(bits))]);
        }
        const auto below = [](const LowPartial& p, double key) { return p.sum < key; };
        const auto atMost = [](double key, const LowPartial& p) { return key < p.sum; };
        const auto first = std::lower_bound(low.begin(), low.end(), window.low - plain, below);
        const auto end = std::upper_bound(first, low.end(), window.high - plain, atMost);
        ranks += static_cast<std::uint64_t>(end - first);
        if (ranks > bound) return true;
    }
    return false;
}

}  // namespace quorvane::engine
