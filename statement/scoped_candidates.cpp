#include "statement/scoped_candidates.h"

#include <algorithm>
#include <optional>

#include "amount/exact_decimal.h"
#include "amount/real48.h"
#include "amount/text.h"
#include "engine/common/exact.h"
#include "engine/common/problem.h"

namespace quorvane::statement {

ScopedCandidates::ScopedCandidates(SearchInput input, std::vector<SumScope> scopes, StopRequest stop,
                                   MatchTests tests)
    : input_(std::move(input)), scopes_(std::move(scopes)), stop_(std::move(stop)), tests_(tests),
      whole_(scopes_.empty()) {
    if (whole_) {
        scopes_.resize(input_.sums.size());
        for (SumScope& scope : scopes_) {
            for (int e = 0; e < static_cast<int>(input_.amounts.size()); ++e) scope.eligible.push_back(e);
        }
        wholeSource_ = searchCandidates(input_, stop_, tests_);
    }
}

// Every amount is read and totalled as the run loads the list, whatever
// the scopes take: an amount that is no number fails the statement as it
// fails a run over the whole list.
void ScopedCandidates::loadOnce() {
    if (loaded_) return;
    Real48 total;
    for (const std::string& text : input_.amounts) total = total + parseAmount(text);
    loaded_ = true;
}

ScopedCandidates::Plan ScopedCandidates::makePlan(int sum) {
    SumScope& scope = scopes_[static_cast<std::size_t>(sum)];
    Plan plan;
    plan.items = input_.items;
    plan.tests = tests_;
    plan.target = input_.sums[static_cast<std::size_t>(sum)];
    const auto withoutRequired = [&] {
        plan.list.clear();
        std::set_difference(scope.eligible.begin(), scope.eligible.end(), plan.required.begin(), plan.required.end(),
                            std::back_inserter(plan.list));
    };
    plan.list = scope.eligible;
    if (scope.required.empty()) return plan;
    const std::optional<ExactDecimal> target = exactDecimalOf(plan.target);
    const std::optional<ExactDecimal> variance = exactDecimalOf(input_.variance);
    std::vector<ExactDecimal> named;
    for (int e : scope.required) {
        if (auto exact = exactDecimalOf(input_.amounts[static_cast<std::size_t>(e)])) named.push_back(*exact);
    }
    // A text that is no number fails the search of the sum as it stands.
    if (!target || !variance || named.size() != scope.required.size()) return plan;
    const engine::ExactUnits units = engine::toCommonUnit(named, *target, *variance);
    engine::BigInt rest = units.target;
    for (const engine::BigInt& amount : units.entries) rest -= amount;
    const bool exceeds = units.variance > 0 ? rest + units.variance < 0 : rest < 0;
    if (exceeds) {
        scope.notices.push_back("the amounts its reference names add up to more than the sum: ignored");
        return plan;
    }
    plan.required = scope.required;
    withoutRequired();
    const int count = static_cast<int>(plan.required.size());
    if ((rest == 0 || (rest <= units.variance && rest + units.variance >= 0)) && plan.items.first <= count && count <= plan.items.second) {
        plan.requiredAlone = true;
        return plan;
    }
    plan.target = formatExactDecimal(engine::decimalOfUnits(rest, units.unitExponent), decimalSeparator());
    plan.tests = MatchTests::ExactOfPart;
    plan.items.first = std::max(1, plan.items.first - count);
    plan.none = plan.items.second <= count;
    if (plan.items.second != kAnyCount) plan.items.second -= count;
    return plan;
}

// The plans of every sum, and one source per list and tests over the sums
// planned on them.
void ScopedCandidates::planAll() {
    if (planned_) return;
    std::map<std::pair<std::vector<int>, MatchTests>, std::vector<int>> members;
    for (int s = 0; s < static_cast<int>(input_.sums.size()); ++s) {
        plans_.push_back(makePlan(s));
        Plan& plan = plans_.back();
        std::vector<int>& group = members[{plan.list, plan.tests}];
        plan.member = static_cast<int>(group.size());
        group.push_back(s);
    }
    for (const auto& [key, sums] : members) {
        SearchInput part;
        for (int e : key.first) part.amounts.push_back(input_.amounts[static_cast<std::size_t>(e)]);
        for (int s : sums) part.sums.push_back(plans_[static_cast<std::size_t>(s)].target);
        part.variance = input_.variance;
        part.items = plans_[static_cast<std::size_t>(sums.front())].items;
        // Sums of one list with other entry counts (fewer left past their
        // required amounts) are searched alone, each on its own items.
        const bool sameItems = std::all_of(sums.begin(), sums.end(), [&](int s) {
            return plans_[static_cast<std::size_t>(s)].items == part.items;
        });
        if (sameItems) sources_[key] = searchCandidates(std::move(part), stop_, key.second);
    }
    planned_ = true;
}

std::vector<Combination> ScopedCandidates::joined(const Plan& plan, const std::vector<int>& list,
                                                  const std::vector<Combination>& found) const {
    std::vector<Combination> all;
    for (const Combination& c : found) {
        Combination entries = plan.required;
        for (int i : c) entries.push_back(list[static_cast<std::size_t>(i)]);
        std::sort(entries.begin(), entries.end());
        all.push_back(std::move(entries));
    }
    return all;
}

std::vector<Combination> ScopedCandidates::candidates(int sum, std::int64_t most) {
    if (whole_) return wholeSource_(sum, most);
    loadOnce();
    planAll();
    const Plan& plan = plans_.at(static_cast<std::size_t>(sum));
    if (plan.requiredAlone) return {plan.required};
    if (plan.none) return {};
    auto shared = sources_.find({plan.list, plan.tests});
    if (shared != sources_.end()) return joined(plan, plan.list, shared->second(plan.member, most));
    SearchInput part;
    for (int e : plan.list) part.amounts.push_back(input_.amounts[static_cast<std::size_t>(e)]);
    part.sums = {plan.target};
    part.variance = input_.variance;
    part.items = plan.items;
    return joined(plan, plan.list, searchCandidates(std::move(part), stop_, plan.tests)(0, most));
}

std::vector<Combination> ScopedCandidates::freeCandidates(int sum, const std::vector<bool>& taken, std::int64_t most) {
    loadOnce();
    planAll();
    const Plan& plan = plans_.at(static_cast<std::size_t>(sum));
    const auto inUse = [&](int e) { return taken[static_cast<std::size_t>(e)]; };
    if (plan.none || std::any_of(plan.required.begin(), plan.required.end(), inUse)) return {};
    if (plan.requiredAlone) return {plan.required};
    std::vector<int> list;
    std::copy_if(plan.list.begin(), plan.list.end(), std::back_inserter(list), [&](int e) { return !inUse(e); });
    if (list.empty()) return {};
    SearchInput part;
    for (int e : list) part.amounts.push_back(input_.amounts[static_cast<std::size_t>(e)]);
    part.sums = {plan.target};
    part.variance = input_.variance;
    part.items = plan.items;
    // A sum searched past 40 amounts matches by the exact test alone, and
    // so it does over what is left of them, however few.
    const bool longList = plan.list.size() > static_cast<std::size_t>(engine::kSplitEntryLimit);
    const MatchTests tests = longList && plan.tests == MatchTests::Exact ? MatchTests::ExactOfPart : plan.tests;
    return joined(plan, list, searchCandidates(std::move(part), stop_, tests)(0, most));
}

}  // namespace quorvane::statement
