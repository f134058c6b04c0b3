#include "engine/long/long_nearest.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "engine/long/long_listing.h"

namespace quorvane::engine {

// ---------------------------------------------------------------------------
// Why these are the nearest, in the right order
//
// 1. Distances. Build the rows for the totals [T - D, T + D]. The last row
//    holds exactly the totals of all n entries' subsets inside that
//    interval, so the distances d <= D at which some combination lies are
//    the d with T - d or T + d in it, taken nearest first by a search of the
//    row outward from T.
//
// 2. One distance. The combinations at distance d are those with total
//    T - d and those with total T + d; each set comes in the run's order from
//    a walk over the same rows with the narrower target (reachable.cpp, 3),
//    and merging the two walks by runsBefore gives the run's order for the
//    distance. 5, 15, target 10: d = 5 has {1} (15) and {0} (5); {1} holds
//    the higher entry and comes first.
//
// 3. Widening. When the combinations within D are fewer than asked and some
//    total lies beyond [T - D, T + D], the rows are built again for 16 D and
//    the distances beyond D follow; the first D is 2^12 units.
// ---------------------------------------------------------------------------

namespace {

constexpr std::int64_t kFirstReach = std::int64_t{1} << 12;
constexpr std::int64_t kLargestReach = std::int64_t{1} << 62;

// The matches at exact total `total`, walked lazily.
class TotalWalk {
public:
    TotalWalk(std::shared_ptr<ReachableTotals> totals, const LongTerms& terms, std::int64_t total)
        : listing_(std::move(totals), terms, total, total) {
        advance();
    }
    const std::optional<Entries>& head() const { return head_; }
    void advance() { head_ = listing_.next(); }

private:
    LongListing listing_;
    std::optional<Entries> head_;
};

}  // namespace

std::vector<LongNear> nearestLong(const Problem& problem, std::int64_t count) {
    std::vector<LongNear> nearest;
    if (count <= 0) return nearest;
    const LongTerms terms = longTermsOf(problem);
    const int n = terms.size();
    std::int64_t lowest = 0, highest = 0;  // every subset's total lies between these
    for (std::int64_t a : terms.amounts) (a < 0 ? lowest : highest) += a;
    const std::int64_t target = terms.target;
    std::int64_t done = -1;  // the distances up to this are listed
    for (std::int64_t reach = kFirstReach;; reach = std::min(kLargestReach, reach * 16)) {
        LongTerms wide = terms;
        wide.low = target - reach;
        wide.high = target + reach;
        auto totals = std::make_shared<ReachableTotals>(wide.amounts, wide.low, wide.high, layersFor(wide),
                                                        wide.unitExponent);
        const int cl = wide.countsLimited() ? wide.least : 0;
        const int ch = wide.countsLimited() ? wide.most : n;
        for (std::int64_t d = done + 1; d <= reach;) {
            const auto up = totals->lowestIn(n, target + d, target + reach, cl, ch);
            const auto down = totals->highestIn(n, target - reach, target - d, cl, ch);
            if (!up && !down) break;
            d = std::min(up ? *up - target : reach + 1, down ? target - *down : reach + 1);
            std::optional<TotalWalk> above, below;
            if (up && *up - target == d) above.emplace(totals, wide, target + d);
            if (d > 0 && down && target - *down == d) below.emplace(totals, wide, target - d);
            while (static_cast<std::int64_t>(nearest.size()) < count) {
                const bool haveAbove = above && above->head(), haveBelow = below && below->head();
                if (!haveAbove && !haveBelow) break;
                const bool takeAbove = haveAbove && (!haveBelow || runsBefore(*above->head(), *below->head()));
                TotalWalk& from = takeAbove ? *above : *below;
                nearest.push_back({*from.head(), takeAbove ? d : -d});
                from.advance();
            }
            if (static_cast<std::int64_t>(nearest.size()) >= count) return nearest;
            done = d;
            ++d;
        }
        done = reach;
        if (target - reach <= lowest && target + reach >= highest) break;
        if (reach == kLargestReach) break;
    }
    return nearest;
}

}  // namespace quorvane::engine
