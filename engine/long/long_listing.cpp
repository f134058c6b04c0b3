#include "engine/long/long_listing.h"

#include <stdexcept>
#include <utility>

namespace quorvane::engine {

// ---------------------------------------------------------------------------
// Why the walk lists every match, once, in the run's order
//
// 1. The order. Combination number K has bit i for entry i, so of two
//    combinations the one with the higher number holds the highest entry
//    where they differ. A depth-first walk that decides entry n-1 first,
//    then n-2, ..., entry 0 last, and tries "in" before "out" at each, meets
//    the combinations in descending K: every leaf below "entry i in" has a
//    higher K than every leaf below "entry i out" with the same entries
//    above i. 10, 20, 30 meet as 7, 6, 5, 4, 3, 2, 1 (and the empty one, 0).
//
// 2. No dead branch. With entries level..n-1 decided, holding `count`
//    entries of total `partial`, a match below exists exactly when the
//    entries 0..level-1 reach a total in [low - partial, high - partial]
//    with least - count .. most - count entries (or, with one layer, any
//    count: then the empty combination is the one leaf to pass over). The
//    rows answer that (reachable.cpp, 3). The walk enters a child only
//    where this holds; at a node where it holds one of the two children
//    holds it too (row level is row level-1 united with it shifted by the
//    entry), so a descent never gets stuck, and every descent ends at a
//    match. 10, 20, 30 and target 30: at the root [30, 30] is reached;
//    "30 in" leaves [0, 0] for 10, 20: reached, so 30 is taken and 20 and
//    10 are left out: {2}. Back up: "30 out" leaves [30, 30] for 10, 20,
//    reached only with both: {0, 1}. Then nothing is left.
//
// 3. The cost. A descent asks at most two queries a level; going back up
//    from a match asks at most one a level, to the first "in" whose "out"
//    still completes a match. So each next match costs at most 2n + n
//    queries, never a pass over combinations without a match.
// ---------------------------------------------------------------------------

int layersFor(const LongTerms& terms) { return terms.countsLimited() ? terms.most + 1 : 1; }

LongListing::LongListing(const Problem& problem, std::size_t budget)
    : terms_(longTermsOf(problem)) {
    terms_ = reducedByCommonDivisor(withoutImpossible(std::move(terms_), kept_));
    from_ = terms_.low;
    to_ = terms_.high;
    totals_ = std::make_shared<ReachableTotals>(terms_.amounts, terms_.low, terms_.high, layersFor(terms_),
                                                terms_.unitExponent, budget);
}

LongListing::LongListing(std::shared_ptr<ReachableTotals> totals, const LongTerms& terms, std::int64_t from,
                         std::int64_t to)
    : terms_(terms), totals_(std::move(totals)), from_(from), to_(to) {}

bool LongListing::completes(int level, std::int64_t partial, int count) {
    return totals_->reaches(level, from_ - partial, to_ - partial, terms_.least - count, terms_.most - count);
}

void LongListing::descend() {
    while (level_ > 0) {
        const int entry = level_ - 1;
        const std::int64_t amount = terms_.amounts[static_cast<std::size_t>(entry)];
        if (count_ < terms_.most && completes(entry, partial_ + amount, count_ + 1)) {
            taken_[static_cast<std::size_t>(entry)] = 1;
            partial_ += amount;
            ++count_;
        } else {
            taken_[static_cast<std::size_t>(entry)] = 0;
        }
        level_ = entry;
    }
}

// Up from the last leaf to the lowest entry taken whose leaving out still
// completes a match; false when there is none.
bool LongListing::backtrack() {
    const int n = terms_.size();
    for (int entry = level_; entry < n; ++entry) {
        const auto at = static_cast<std::size_t>(entry);
        if (taken_[at] == 0) continue;
        const std::int64_t amount = terms_.amounts[at];
        taken_[at] = 0;
        partial_ -= amount;
        --count_;
        if (completes(entry, partial_, count_)) {
            level_ = entry;
            return true;
        }
    }
    return false;
}

std::optional<Entries> LongListing::next() {
    const int n = terms_.size();
    while (!done_) {
        if (!started_) {
            started_ = true;
            taken_.assign(static_cast<std::size_t>(n), 0);
            level_ = n;
            if (!completes(n, 0, 0)) {
                done_ = true;
                break;
            }
        } else if (!backtrack()) {
            done_ = true;
            break;
        }
        descend();
        if (count_ == 0) continue;  // the empty combination is not tested
        Entries entries;
        entries.reserve(static_cast<std::size_t>(count_));
        for (int i = 0; i < n; ++i) {
            if (taken_[static_cast<std::size_t>(i)] != 0) entries.push_back(kept_.empty() ? i : kept_[static_cast<std::size_t>(i)]);
        }
        return entries;
    }
    return std::nullopt;
}

}  // namespace quorvane::engine
