#include "statement/discount_candidates.h"

#include <numeric>
#include <utility>

#include "amount/errors.h"
#include "amount/text.h"
#include "engine/long/discount_search.h"

namespace quorvane::statement {
DiscountCandidates::DiscountCandidates(const std::vector<std::string>& amounts, const std::vector<std::string>& sums,
                                       const std::string& variance, const ExactDecimal& percent,
                                       std::vector<SumScope> scopes, StopRequest stop)
    : variance_(exactDecimalOrThrow(variance)), percent_(percent), scopes_(std::move(scopes)), stop_(std::move(stop)) {
    for (const std::string& text : amounts) amounts_.push_back(exactDecimalOrThrow(text));
    for (const std::string& text : sums) sums_.push_back(exactDecimalOrThrow(text));
    unit_ = engine::discountUnitOf(amounts_);
}

std::vector<int> DiscountCandidates::scopeOf(int sum) const {
    if (!scopes_.empty()) return scopes_.at(static_cast<std::size_t>(sum)).eligible;
    std::vector<int> all(amounts_.size());
    std::iota(all.begin(), all.end(), 0);
    return all;
}

// The run's order over a part of the list is the run's order of the whole
// list restricted to it; so is each combination's order of readings.
std::vector<Combination> DiscountCandidates::search(int sum, const std::vector<int>& list, std::int64_t most) const {
    std::vector<ExactDecimal> part;
    for (int entry : list) part.push_back(amounts_[static_cast<std::size_t>(entry)]);
    const engine::DiscountTerms terms =
        engine::discountTermsOf(part, sums_.at(static_cast<std::size_t>(sum)), variance_, percent_, unit_);
    std::vector<Combination> found;
    if (most <= 0) return found;
    engine::walkDiscountReadings(terms, [&](const engine::Reading& reading) {
        if (stop_ && stop_()) throw SearchStopped();
        Combination combination;
        for (int i : reading.entries) combination.push_back(list[static_cast<std::size_t>(i)]);
        // A combination's readings come together: keep it once.
        if (found.empty() || found.back() != combination) {
            if (static_cast<std::int64_t>(found.size()) == most) return false;
            found.push_back(std::move(combination));
        }
        return true;
    });
    return found;
}

std::vector<Combination> DiscountCandidates::candidates(int sum, std::int64_t most) {
    return search(sum, scopeOf(sum), most);
}

std::vector<Combination> DiscountCandidates::freeCandidates(int sum, const std::vector<bool>& taken,
                                                            std::int64_t most) {
    std::vector<int> free;
    for (int entry : scopeOf(sum)) {
        if (static_cast<std::size_t>(entry) >= taken.size() || !taken[static_cast<std::size_t>(entry)]) {
            free.push_back(entry);
        }
    }
    return search(sum, free, most);
}

// The combination's own list: its first reading is the whole list's first
// reading (all of it comes first in the run's order), where one matches.
std::vector<int> DiscountCandidates::discountedOf(int sum, const Combination& combination) const {
    std::vector<ExactDecimal> part;
    for (int entry : combination) part.push_back(amounts_[static_cast<std::size_t>(entry)]);
    const engine::DiscountTerms terms =
        engine::discountTermsOf(part, sums_.at(static_cast<std::size_t>(sum)), variance_, percent_, unit_);
    std::vector<int> discounted;
    engine::walkDiscountReadings(terms, [&](const engine::Reading& reading) {
        if (reading.entries.size() == combination.size()) {
            for (int i : reading.discounted) discounted.push_back(combination[static_cast<std::size_t>(i)]);
        }
        return false;
    });
    return discounted;
}

std::string DiscountCandidates::discountedValueOf(int entry) const {
    const engine::DiscountTerms terms = engine::discountTermsOf({amounts_.at(static_cast<std::size_t>(entry))},
                                                                ExactDecimal{}, ExactDecimal{}, percent_, unit_);
    return formatExactDecimal(engine::decimalOfUnits(engine::BigInt(terms.discounted.front()), terms.unitExponent),
                              decimalSeparator());
}

std::string DiscountCandidates::totalOf(int sum, const Combination& combination) const {
    std::vector<ExactDecimal> part;
    for (int entry : combination) part.push_back(amounts_[static_cast<std::size_t>(entry)]);
    const engine::DiscountTerms terms =
        engine::discountTermsOf(part, sums_.at(static_cast<std::size_t>(sum)), variance_, percent_, unit_);
    const std::vector<int> discounted = discountedOf(sum, combination);
    std::int64_t total = 0;
    std::size_t next = 0;
    for (std::size_t i = 0; i < combination.size(); ++i) {
        const bool cut = next < discounted.size() && discounted[next] == combination[i];
        if (cut) ++next;
        total += cut ? terms.discounted[i] : terms.full[i];
    }
    return formatExactDecimal(engine::decimalOfUnits(engine::BigInt(total), terms.unitExponent), decimalSeparator());
}

}  // namespace quorvane::statement
