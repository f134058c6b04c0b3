#include "statement/long_candidates.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <tuple>
#include <utility>

#include "engine/common/exact.h"
#include "engine/long/long_listing.h"

namespace quorvane::statement {

// ---------------------------------------------------------------------------
// Why shared rows list the same candidates, and when they are shared
//
// 1. The same matches. A sum's own walk (LongListing over its problem) works
//    on its terms reduced by the amounts' common divisor g: the amounts in
//    units divided by g and the window [from, to] = [ceil(low / g),
//    floor(high / g)]. Sums whose amounts come to the same reduced units (the
//    same unit and the same g: with amounts in cents and sums in cents, all
//    of them) differ only in [from, to]. Rows built for [L, H], the union of
//    their windows, answer every query the walk of one of them asks, with
//    the same answer its own rows give (engine/long/reachable.cpp, 3: a narrower
//    target inside [L, H] is answered by the same rows), so the walk over
//    the shared rows meets the same matches in the same order.
//
// 2. When it pays. Building rows costs about the bits of their windows,
//    summed over the n + 1 rows (engine/long/reachable.cpp, 1). The sums of a
//    group share rows when the union's windows hold no more bits than their
//    own windows together; otherwise each is searched alone. Sums 2 and 3
//    over 100 amounts "1": own windows about 3 and 4 bits a row, the union's
//    4: shared. Sums 2 and 10^6 over 100 amounts of up to 10: the first's
//    windows 3 bits a row, the second's empty (no total reaches it), the
//    union's up to 1,000: alone. With an entry-count range (--items) the
//    rows keep a set per count, which rarely packs: where the union's rows,
//    unpacked, pass the budget, the walk recomputes blocks of them as it
//    goes, and their width leaves fewer blocks cached than a sum's own
//    narrower rows would, so each sum is searched alone. 20 sums over 200
//    amounts of up to 5,000.00: with --items=2..3 (4 sets a row, the union's
//    rows about 300 MB unpacked) 0.25 s of CPU time shared against 4.3 s
//    alone; with --items=2..8 (9 sets, about 680 MB) 78 s shared against
//    15 s alone.
//
// 3. Memory. One set of rows is held at a time: a group's rows are dropped
//    once each of its sums has been served, and a sum searched alone builds
//    and drops its own. Where a group's rows cannot be held within the
//    budget (the union wider than any one sum) its sums are searched alone,
//    and a sum whose own totals cannot be held is refused with its own
//    message.
// ---------------------------------------------------------------------------

struct LongCandidates::Group {
    engine::LongTerms terms;  // the reduced units, least..most
    std::vector<int> members;  // the sums that may match (from <= to)
    std::int64_t low = 0;     // the union of their windows
    std::int64_t high = -1;
    std::shared_ptr<engine::ReachableTotals> totals;
    bool refused = false;     // the shared rows cannot be held
    std::size_t pending = 0;  // members not served since the rows were built
};

namespace {

std::vector<Combination> firstMatches(engine::LongListing& listing, std::int64_t most, const StopRequest& stop) {
    std::vector<Combination> taken;
    while (static_cast<std::int64_t>(taken.size()) < most) {
        if (stop && stop()) throw SearchStopped();
        std::optional<engine::Entries> entries = listing.next();
        if (!entries) break;
        taken.push_back(std::move(*entries));
    }
    return taken;
}

// The bits of the rows' windows for matching totals [low, high].
std::int64_t rowBits(const std::vector<std::int64_t>& amounts, std::int64_t low, std::int64_t high) {
    std::int64_t bits = 0;
    for (const engine::Window& w : engine::windowsFor(amounts, low, high)) bits += w.bits();
    return bits;
}

}  // namespace

LongCandidates::LongCandidates(std::vector<ExactDecimal> amounts, std::vector<std::optional<ExactDecimal>> sums,
                               ExactDecimal variance, engine::EntryRange items, std::size_t budget)
    : amounts_(std::move(amounts)),
      sums_(std::move(sums)),
      variance_(std::move(variance)),
      items_(items),
      budget_(budget),
      plans_(sums_.size()) {
    plan();
}

LongCandidates::~LongCandidates() = default;

engine::Problem LongCandidates::problemOf(int sum) const {
    const std::optional<ExactDecimal>& target = sums_.at(static_cast<std::size_t>(sum));
    if (!target) throw std::invalid_argument("a sum that is no number has no candidates");
    engine::Problem problem;
    problem.binaryTest = false;
    problem.items = items_;
    problem.exact = engine::toCommonUnit(amounts_, *target, variance_);
    return problem;
}

// Each sum that reduces to the units of an earlier one joins its group; a
// sum whose terms do not fit the 64-bit path stays alone (its own walk
// refuses it). Then each group of two or more is kept where it pays (2).
void LongCandidates::plan() {
    for (int s = 0; s < static_cast<int>(sums_.size()); ++s) {
        if (!sums_[static_cast<std::size_t>(s)]) continue;
        engine::LongTerms terms;
        try {
            terms = engine::reducedByCommonDivisor(engine::longTermsOf(problemOf(s)));
        } catch (const engine::SpanRefusal&) {
            continue;
        }
        SumPlan& plan = plans_[static_cast<std::size_t>(s)];
        plan.from = terms.low;
        plan.to = terms.high;
        auto same = std::find_if(groups_.begin(), groups_.end(), [&](const std::unique_ptr<Group>& g) {
            return g->terms.unitExponent == terms.unitExponent && g->terms.amounts == terms.amounts;
        });
        if (same == groups_.end()) {
            groups_.push_back(std::make_unique<Group>());
            groups_.back()->terms = std::move(terms);
            same = std::prev(groups_.end());
        }
        plan.group = static_cast<int>(same - groups_.begin());
        if (plan.from > plan.to) continue;  // nothing can match: no rows needed
        Group& group = **same;
        if (group.members.empty()) std::tie(group.low, group.high) = std::pair(plan.from, plan.to);
        group.low = std::min(group.low, plan.from);
        group.high = std::max(group.high, plan.to);
        group.members.push_back(s);
    }
    for (const std::unique_ptr<Group>& group : groups_) {
        std::int64_t own = 0;
        for (int s : group->members) {
            const SumPlan& p = plans_[static_cast<std::size_t>(s)];
            own += rowBits(group->terms.amounts, p.from, p.to);
        }
        const std::int64_t shared = rowBits(group->terms.amounts, group->low, group->high);
        const int layers = engine::layersFor(group->terms);
        const bool fits = layers == 1 || static_cast<double>(shared) * layers / 8 <= static_cast<double>(budget_);
        const bool pays = group->members.size() >= 2 && shared <= own && fits;
        if (!pays) group->refused = true;
    }
}

bool LongCandidates::sharesRows(int sum) const {
    const SumPlan& p = plans_.at(static_cast<std::size_t>(sum));
    return p.group >= 0 && p.from <= p.to && !groups_[static_cast<std::size_t>(p.group)]->refused;
}

std::vector<Combination> LongCandidates::candidates(int sum, std::int64_t most, const StopRequest& stop) {
    most = std::max<std::int64_t>(1, most);
    const SumPlan& p = plans_.at(static_cast<std::size_t>(sum));
    if (p.group >= 0 && p.from > p.to) return {};
    if (!sharesRows(sum)) return alone(sum, most, stop);
    return shared(sum, most, stop);
}

std::vector<Combination> LongCandidates::alone(int sum, std::int64_t most, const StopRequest& stop) {
    engine::LongListing listing(problemOf(sum), budget_);
    ++rowSetsBuilt_;
    return firstMatches(listing, most, stop);
}

std::vector<Combination> LongCandidates::shared(int sum, std::int64_t most, const StopRequest& stop) {
    const SumPlan& p = plans_[static_cast<std::size_t>(sum)];
    Group& group = *groups_[static_cast<std::size_t>(p.group)];
    if (!group.totals) {
        try {
            group.totals = std::make_shared<engine::ReachableTotals>(group.terms.amounts, group.low, group.high,
                                                                     engine::layersFor(group.terms),
                                                                     group.terms.unitExponent, budget_);
        } catch (const engine::SpanRefusal&) {
            group.refused = true;  // the union is too wide: each sum on its own rows (3)
            return alone(sum, most, stop);
        }
        ++rowSetsBuilt_;
        group.pending = group.members.size();
    }
    engine::LongListing listing(group.totals, group.terms, p.from, p.to);
    std::vector<Combination> taken = firstMatches(listing, most, stop);
    if (group.pending > 0 && --group.pending == 0) group.totals.reset();
    return taken;
}

}  // namespace quorvane::statement
