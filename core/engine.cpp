#include "core/engine.h"
#include "core/problem_of.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <stdexcept>
#include <utility>
#include <vector>

#include "amount/errors.h"
#include "core/mask.h"
#include "core/match.h"
#include "engine/split/count.h"
#include "engine/common/exact.h"
#include "engine/split/listing.h"
#include "engine/split/nearest.h"
#include "engine/split/split.h"
#include "engine/common/store.h"

namespace quorvane {

// ---------------------------------------------------------------------------
// Why the driven walk is the literal run, as the window sees it
//
// 1. The matches. The engine's listing walk reports the combinations that
//    match (the exact test where it is on, else the 48-bit test; engine/
//    common/problem.h), in descending K, and the first
//    overflowing combination after the matches above it (engine/split/listing.cpp).
//    Each is handled here as the literal run handles it: for a match, Tried
//    is total - K (every combination above failed), the gauge is set as the
//    literal run set it after K + 1, the flags and digit texts of K are
//    built, ShowMatch lists it and the question is asked; Yes (or no answer)
//    counts it as passed over. For the overflow the flags and digit texts of
//    K are built and the error is raised, as the literal run raises it there.
//
// 2. Events. The literal run handles events after every combination and ends
//    at the first check that sees a reset or a Stop. Here events are handled
//    after every match (so a Stop or Clear pressed there ends the run after
//    the same combination) and after about 10 ms of work between high
//    patterns (counted from the first checkpoint after the last events), each time with Tried, the gauge, the flags and the digit texts
//    as the literal run has them after the last combination tested. Before
//    each match is listed the gauge is set as the literal run set it after
//    the combination before (K + 1), so the question is asked over the same
//    gauge: 1..12 with target 1 asks at K = 1 over 4094 of 4095.
// ---------------------------------------------------------------------------

namespace {

using Clock = std::chrono::steady_clock;
// Pending events are handled after about this much search work; the window
// stays live well inside 20 ms.
constexpr auto kEventInterval = std::chrono::milliseconds(10);

class DrivenSearch {
public:
    DrivenSearch(ReconcileState& state, WindowOperations& window, std::int32_t n, std::int64_t total)
        : state_(state),
          window_(window),
          total_(total),
          maximum_(window.gaugeMax()),
          generation_(state.ResetGeneration),
          listing_(ProblemOf(state, n)) {}

    SearchResult run() {
        lastEvents_ = Clock::now();
        for (;;) {
            const engine::Listing::Step step = listing_.next();
            switch (step.kind) {
                case engine::Listing::Step::Kind::Match:
                    if (reportMatch(step.k)) return result_;
                    break;
                case engine::Listing::Step::Kind::Overflow:
                    overflowAt(step.k);
                case engine::Listing::Step::Kind::Checkpoint:
                    if (eventsDue() && pauseAfter(step.k)) return result_;
                    break;
                case engine::Listing::Step::Kind::End:
                    return finish();
            }
        }
    }

private:
    // Every combination tested; the literal run handles events after the last one.
    SearchResult finish() {
        result_.Tried = total_;
        if (pausedAfter_ != 1) {
            SetSelectionFlags(state_, 1);
            handleEvents(1);
        }
        return result_;
    }

    // The literal run's steps for a matching combination; true when the search ends.
    bool reportMatch(std::int64_t k) {
        arriveAt(k);
        result_.AnyMatch = true;
        ++result_.Matches;
        ReportMatch(state_, window_, k);
        static const std::string question = kContinueQuestion;  // made once, not once per match
        const bool declined = window_.confirm(question) == Answer::No;
        if (!declined) ++result_.Tried;  // Yes, or the box closed without an answer
        return handleEvents(k) || declined;
    }

    // The literal run at the combination k whose sum or difference overflows:
    // the flags and digit texts of k, the gauge after k + 1, and the error.
    [[noreturn]] void overflowAt(std::int64_t k) {
        arriveAt(k);
        SetSelectionFlags(state_, k);
        throw FloatOverflowError();
    }

    // Tried and the gauge as the literal run has them when it comes to test
    // k: every combination above k failed the test, and the gauge was set
    // after the last of them (before the first combination it is left alone).
    void arriveAt(std::int64_t k) {
        result_.Tried = total_ - k;
        if (k != total_) window_.setGaugeProgress(GaugeProgressFor(result_.Tried, total_, maximum_));
    }

    // Whether about 10 ms of work have passed since events were last handled.
    // The clock is read at checkpoints alone, not after every match: a read
    // takes 25 to 150 ns on a virtual machine's clock, and 1..30 with sum 131
    // (a million matches) spent 0.15 s on them. After events the interval
    // counts from the checkpoint that follows them.
    bool eventsDue() {
        const Clock::time_point now = Clock::now();
        if (std::exchange(eventsJustHandled_, false)) {
            lastEvents_ = now;
            return false;
        }
        return now - lastEvents_ >= kEventInterval;
    }

    // A pause at a checkpoint: every combination from `lastTested` upward has
    // been tested. True when the search ends.
    bool pauseAfter(std::int64_t lastTested) {
        result_.Tried = total_ - lastTested + 1;
        SetSelectionFlags(state_, lastTested);
        return handleEvents(lastTested);
    }

    // The gauge and the pending events after the combination `lastTested`,
    // then the literal run's checks. True when the search ends.
    bool handleEvents(std::int64_t lastTested) {
        window_.setGaugeProgress(GaugeProgressFor(result_.Tried, total_, maximum_));
        window_.processEvents();
        pausedAfter_ = lastTested;
        eventsJustHandled_ = true;
        if (state_.ResetGeneration != generation_) {
            result_.Cleared = true;
            return true;
        }
        return state_.StopRequested;
    }

    ReconcileState& state_;
    WindowOperations& window_;
    const std::int64_t total_;
    const int maximum_;
    const std::uint64_t generation_;
    engine::Listing listing_;
    SearchResult result_;
    std::int64_t pausedAfter_ = 0;  // the combination after which events were last handled
    Clock::time_point lastEvents_;
    bool eventsJustHandled_ = false;  // events were handled since the last checkpoint
};

bool isCanonical(Real48 value) { return Real48::fromWide(value.toWide()) == value; }

// The search over every combination of 1..40 entries.
bool isWholeSearch(std::int32_t n, std::int64_t total) {
    return n >= 1 && n <= kLongestList && total == (std::int64_t{1} << n) - 1;
}

// The count by testing every combination as the literal run does (for the
// states the split does not take).
std::int64_t countLiterally(const ReconcileState& state, std::int32_t n, std::int64_t total) {
    const engine::Problem problem = ProblemOf(state, n);
    std::optional<engine::ExactTest> exact;
    if (problem.exact) exact.emplace(*problem.exact);
    std::int64_t count = 0;
    for (std::int64_t k = total; k >= 1; --k) {
        if (!HoldsAllowedCount(state, k)) continue;
        Real48 sum;
        for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
            if ((k >> i) & 1) sum = sum + state.EntryValues[i];
        }
        const Real48 diff = abs(sum - state.TargetSum);  // an overflow here ends the count, as the run
        const bool binary = sum == state.TargetSum || diff <= state.Variance;
        if (exact ? exact->matches(static_cast<std::uint64_t>(k)) : binary) ++count;
    }
    return count;
}

// The exact difference of a nearest combination, as a decimal: the engine's
// units where it compared exact differences, else the stored difference,
// which is then exact (whole numbers below 2^40, engine/common/exact.h).
std::optional<ExactDecimal> exactDifferenceOf(const engine::Problem& problem, const engine::NearCombination& near) {
    if (near.exactDifference) return engine::decimalOfUnits(*near.exactDifference, problem.exact->unitExponent);
    // A whole number below 2^40: exact as a double, and as a 64-bit integer.
    const auto whole = static_cast<std::int64_t>(static_cast<double>(near.storedDifference));
    return engine::decimalOfUnits(engine::BigInt(whole), 0);
}

}  // namespace

engine::Problem ProblemOf(const ReconcileState& state, std::int32_t n) {
    engine::Problem problem;
    const auto count = static_cast<std::size_t>(std::clamp(n, 0, kSlotCount));
    for (std::size_t i = 0; i < count; ++i) problem.entries.push_back(state.EntryValues[i].toWide());
    problem.target = state.TargetSum.toWide();
    problem.variance = state.Variance.toWide();
    problem.items = {state.LeastItems, state.MostItems};
    if (state.ExactTest) {
        const std::vector<ExactDecimal> exact(state.EntryExact.begin(), state.EntryExact.begin() + static_cast<std::ptrdiff_t>(count));
        engine::ExactUnits units = engine::toCommonUnit(exact, state.TargetExact, state.VarianceExact);
        if (engine::exactTestAddsMatches(problem.entries, problem.target, problem.variance, units)) {
            problem.exact = std::move(units);
        }
    }
    return problem;
}

Wide StoreWide(Wide x) { return engine::storeWide(x); }

namespace {

// Whether the nearest combinations are looked for at all: some asked for
// over a whole search of 1 to 40 entries.
bool nearestSearched(std::int32_t n, std::int64_t count) {
    return count > 0 && isWholeSearch(n, (std::int64_t{1} << std::clamp(n, 0, kLongestList)) - 1);
}

void requireCanonicalTarget(const ReconcileState& state) {
    if (!isCanonical(state.TargetSum)) throw std::invalid_argument("NearestCombinations: a target of non-canonical bits");
}

std::vector<NearCombination> nearestOfEngine(const ReconcileState& state, const engine::Problem& problem,
                                             const std::vector<engine::NearCombination>& found) {
    std::vector<NearCombination> nearest;
    for (const engine::NearCombination& near : found) {
        NearCombination combination{near.k, Real48::fromWide(near.storedDifference), std::nullopt};
        if (state.ExactTest) combination.ExactDifference = exactDifferenceOf(problem, near);
        nearest.push_back(std::move(combination));
    }
    return nearest;
}

}  // namespace

std::vector<NearCombination> NearestCombinations(const ReconcileState& state, std::int32_t n, std::int64_t count) {
    if (!nearestSearched(n, count)) return {};
    requireCanonicalTarget(state);
    const engine::Problem problem = ProblemOf(state, n);
    return nearestOfEngine(state, problem, engine::NearestCombinations(problem, static_cast<std::size_t>(count)));
}

bool CombinationMatches(const ReconcileState& state, std::int32_t n, std::int64_t k) {
    return engine::CombinationMatches(ProblemOf(state, n), static_cast<std::uint64_t>(k));
}

bool OverflowPossible(const ReconcileState& state, std::int32_t n) {
    const engine::Problem problem = ProblemOf(state, n);
    return engine::OverflowPossible(problem.entries, problem.target);
}

SearchLoop defaultSearchLoop() { return &SearchFast; }

void run1Click(ReconcileState& state, WindowOperations& window) {
    run1Click(state, window, defaultSearchLoop());
}

SearchResult SearchFast(ReconcileState& state, WindowOperations& window, std::int32_t n,
                        std::int64_t total) {
    if (n <= kLiteralEntryLimit && !ItemsLimited(state)) return SearchLiteral(state, window, n, total);
    return SearchSplit(state, window, n, total);
}

SearchResult SearchSplit(ReconcileState& state, WindowOperations& window, std::int32_t n,
                         std::int64_t total) {
    // The literal run where the fast one would not be provably the same: no
    // entries, an unexpected count, a Stop already pressed (the literal run
    // then tests the first combination only), a target whose bits are not
    // the canonical ones.
    const bool usual = isWholeSearch(n, total);
    if (!usual || state.StopRequested || !isCanonical(state.TargetSum)) {
        return SearchLiteral(state, window, n, total);
    }
    return DrivenSearch(state, window, n, total).run();
}

SearchResult SearchCount(ReconcileState& state, WindowOperations& /*window*/, std::int32_t n,
                         std::int64_t total) {
    const bool usual = isWholeSearch(n, total);
    SearchResult result;
    result.Matches = usual && isCanonical(state.TargetSum) ? engine::CountMatches(ProblemOf(state, n))
                                                           : countLiterally(state, n, total);
    result.Tried = total;
    result.AnyMatch = result.Matches > 0;
    return result;
}

SearchResult SearchCountAndNearest(ReconcileState& state, WindowOperations& window, std::int32_t n,
                                   std::int64_t total) {
    state.NearestFound.clear();
    const bool usual = isWholeSearch(n, total) && isCanonical(state.TargetSum);
    if (!usual || !nearestSearched(n, state.NearestWanted)) {
        const SearchResult result = SearchCount(state, window, n, total);
        state.NearestFound = NearestCombinations(state, n, state.NearestWanted);
        return result;
    }
    const engine::Problem problem = ProblemOf(state, n);
    const engine::CountWithNearest found =
        engine::CountMatchesWithNearest(problem, static_cast<std::size_t>(state.NearestWanted));
    state.NearestFound = nearestOfEngine(state, problem, found.nearest);
    SearchResult result;
    result.Matches = found.matches;
    result.Tried = total;
    result.AnyMatch = result.Matches > 0;
    return result;
}

}  // namespace quorvane
