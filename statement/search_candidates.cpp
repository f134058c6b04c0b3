#include "statement/search_candidates.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

#include "amount/errors.h"
#include "amount/exact_decimal.h"
#include "amount/real48.h"
#include "amount/text.h"
#include "core/search.h"
#include "engine/common/exact.h"
#include "engine/split/listing.h"
#include "engine/common/problem.h"
#include "statement/long_candidates.h"

namespace quorvane::statement {
namespace {

// A text as the run reads it: its 48-bit value (ConversionError or
// FloatOverflowError where it has none) and its exact value.
struct Read {
    Real48 stored;
    ExactDecimal exact;
};

Read readAmount(const std::string& text) {
    Read read{parseAmount(text), {}};
    read.exact = *exactDecimalOf(text);  // the text parsed, so its grammar holds
    return read;
}

// The numbers list as Run loads it: each amount top first, added to the
// running total, whose overflow ends the load there.
struct LoadedAmounts {
    std::vector<Real48> stored;
    std::vector<ExactDecimal> exact;
};

LoadedAmounts loadAmounts(const std::vector<std::string>& texts) {
    LoadedAmounts loaded;
    Real48 total;
    for (const std::string& text : texts) {
        const Read read = readAmount(text);
        total = total + read.stored;
        loaded.stored.push_back(read.stored);
        loaded.exact.push_back(read.exact);
    }
    return loaded;
}

Combination entriesOf(std::int64_t k) {
    Combination entries;
    for (int i = 0; i < engine::kSplitEntryLimit; ++i) {
        if ((k >> i) & 1) entries.push_back(i);
    }
    return entries;
}

// Up to 40 amounts: the problem the Run button hands the engine (core's
// ProblemOf): the stored values and the exact test, left out only where the
// 48-bit test agrees with it on every combination (engine/common/exact.h).
engine::Problem problemOf(const LoadedAmounts& amounts, const Read& variance, const Read& sum,
                          std::pair<int, int> items, MatchTests tests) {
    engine::Problem problem;
    for (const Real48& value : amounts.stored) problem.entries.push_back(value.toWide());
    problem.target = sum.stored.toWide();
    problem.variance = variance.stored.toWide();
    problem.items = {items.first, items.second};
    if (tests == MatchTests::BinaryOnly) return problem;
    engine::ExactUnits units = engine::toCommonUnit(amounts.exact, sum.exact, variance.exact);
    if (tests == MatchTests::ExactOfPart) {
        problem.binaryTest = false;
        problem.exact = std::move(units);
    } else if (engine::exactTestAddsMatches(problem.entries, problem.target, problem.variance, units)) {
        problem.exact = std::move(units);
    }
    return problem;
}

// The listing walk's first `most` matches; an overflow before them ends the
// search with the run's error.
std::vector<Combination> listed(engine::Problem problem, std::int64_t most, const StopRequest& stop) {
    std::vector<Combination> taken;
    if (problem.size() == 0) return taken;  // no combination to test
    engine::Listing listing(std::move(problem));
    for (;;) {
        const engine::Listing::Step step = listing.next();
        if (stop && stop()) throw SearchStopped();
        switch (step.kind) {
            case engine::Listing::Step::Kind::Match:
                taken.push_back(entriesOf(step.k));
                if (static_cast<std::int64_t>(taken.size()) >= most) return taken;
                break;
            case engine::Listing::Step::Kind::Overflow:
                throw FloatOverflowError();
            case engine::Listing::Step::Kind::Checkpoint:
                break;
            case engine::Listing::Step::Kind::End:
                return taken;
        }
    }
}

class Source {
public:
    Source(SearchInput input, StopRequest stop, MatchTests tests)
        : input_(std::move(input)), stop_(std::move(stop)), tests_(tests) {}

    std::vector<Combination> candidates(int sum, std::int64_t most) {
        most = std::max<std::int64_t>(1, most);
        const std::string& text = input_.sums.at(static_cast<std::size_t>(sum));
        if (text.empty()) throw std::invalid_argument(kEnterSumMessage);
        const LoadedAmounts& amounts = loaded();
        const Read variance = readAmount(input_.variance);
        const Read target = readAmount(text);
        if (amounts.stored.size() <= static_cast<std::size_t>(engine::kSplitEntryLimit)) {
            return listed(problemOf(amounts, variance, target, input_.items, tests_), most, stop_);
        }
        if (tests_ == MatchTests::BinaryOnly) throw std::invalid_argument("the 48-bit test alone takes up to 40 amounts");
        return longCandidates(amounts, variance).candidates(sum, most, stop_);
    }

private:
    // The amounts are read once; a load that failed fails every search again.
    const LoadedAmounts& loaded() {
        if (loadError_) std::rethrow_exception(loadError_);
        if (!amounts_) {
            try {
                amounts_ = loadAmounts(input_.amounts);
            } catch (const AmountError&) {
                loadError_ = std::current_exception();
                throw;
            }
        }
        return *amounts_;
    }

    // Made at the first sum past 40 amounts, over every sum that is a
    // number (a sum that is not fails its own search before it gets here).
    LongCandidates& longCandidates(const LoadedAmounts& amounts, const Read& variance) {
        if (!long_) {
            std::vector<std::optional<ExactDecimal>> sums;
            for (const std::string& text : input_.sums) {
                std::optional<ExactDecimal> exact;
                if (!text.empty()) {
                    try {
                        exact = readAmount(text).exact;
                    } catch (const AmountError&) {
                    }
                }
                sums.push_back(std::move(exact));
            }
            const auto [least, most] = input_.items;
            long_ = std::make_unique<LongCandidates>(amounts.exact, std::move(sums), variance.exact,
                                                     engine::EntryRange{least, most});
        }
        return *long_;
    }

    SearchInput input_;
    StopRequest stop_;
    MatchTests tests_;
    std::optional<LoadedAmounts> amounts_;
    std::exception_ptr loadError_;
    std::unique_ptr<LongCandidates> long_;
};

}  // namespace

CandidateSource searchCandidates(SearchInput input, StopRequest stop, MatchTests tests) {
    auto source = std::make_shared<Source>(std::move(input), std::move(stop), tests);
    return [source](int sum, std::int64_t most) { return source->candidates(sum, most); };
}

}  // namespace quorvane::statement
