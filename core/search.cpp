#include "core/search.h"

#include <bit>
#include <optional>
#include <stdexcept>
#include <string>

#include "amount/real48.h"
#include "amount/exact_decimal.h"
#include "amount/text.h"
#include "core/problem_of.h"
#include "engine/common/exact.h"
#include "core/mask.h"
#include "core/match.h"
#include "core/number_list.h"

namespace quorvane {

namespace {

// With more than 20 entries the gauge counts in millionths of the search.
constexpr int kLargeGaugeMaximum = 1'000'000;
constexpr std::int32_t kLargeGaugeEntries = 20;

// Marks the state as running for as long as run1Click is on the stack, however
// it leaves (a conversion or overflow error propagates to the front end).
class RunInProgressGuard {
public:
    explicit RunInProgressGuard(ReconcileState& state) : state_(state) { state_.RunInProgress = true; }
    ~RunInProgressGuard() { state_.RunInProgress = false; }
    RunInProgressGuard(const RunInProgressGuard&) = delete;
    RunInProgressGuard& operator=(const RunInProgressGuard&) = delete;

private:
    ReconcileState& state_;
};

// The total of the combination in SelectionFlags: every one of the n slots is
// added in list order, each multiplied by its flag, rounding after every addition.
Real48 combinationSum(const ReconcileState& state, std::int32_t n) {
    Real48 sum;
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
        sum = sum + timesFlag(state.EntryValues[i], state.SelectionFlags[i]);
    }
    return sum;
}

bool matchesTarget(const ReconcileState& state, Real48 sum) {
    Real48 diff = sum - state.TargetSum;
    if (diff < Real48()) diff = -diff;
    return sum == state.TargetSum || diff <= state.Variance;
}

// The run's test of combination k (its flags set): the 48-bit sum first, as
// an overflow there ends the run whatever the exact total is; then the exact
// test alone where it is on (1000000000000.49 is stored as 1E12, so the
// 48-bit test would take it for a sum of 1E12), else the 48-bit test.
bool combinationMatches(const ReconcileState& state, std::int32_t n, std::int64_t k,
                        const std::optional<engine::ExactTest>& exact) {
    const bool binary = matchesTarget(state, combinationSum(state, n));
    return exact ? exact->matches(static_cast<std::uint64_t>(k)) : binary;
}

void writeFinalCaptions(WindowOperations& window, const SearchResult& result, std::int64_t total) {
    window.setGaugeProgress(window.gaugeMax());
    if (result.AnyMatch) {
        window.setCaption(Caption::CombLabel, formatCount(result.Tried) + " of " + formatCount(total));
    } else {
        window.setCaption(Caption::CombLabel, formatCount(total));
        window.setCaption(Caption::Label4, kNotFoundStatus);
    }
}

}  // namespace

bool HoldsAllowedCount(const ReconcileState& state, std::int64_t k) {
    const int count = std::popcount(static_cast<std::uint64_t>(k));
    return count >= state.LeastItems && count <= state.MostItems;
}

bool ItemsLimited(const ReconcileState& state) { return state.LeastItems > 1 || state.MostItems < kLongestList; }

int GaugeProgressFor(std::int64_t tried, std::int64_t total, int maximum) {
    if (total <= 0) return 0;
    return static_cast<int>(tried * maximum / total);
}

SearchResult SearchLiteral(ReconcileState& state, WindowOperations& window, std::int32_t n,
                           std::int64_t total) {
    const std::uint64_t generation = state.ResetGeneration;
    const int maximum = window.gaugeMax();
    const engine::Problem problem = ProblemOf(state, n);
    std::optional<engine::ExactTest> exact;
    if (problem.exact) exact.emplace(*problem.exact);
    SearchResult result;
    bool userStopped = false;
    // The empty list has no combination to test: the loop then never starts.
    while (total - result.Tried > 0) {
        const std::int64_t k = total - result.Tried;
        SetSelectionFlags(state, k);
        if (HoldsAllowedCount(state, k) && combinationMatches(state, n, k, exact)) {
            result.AnyMatch = true;
            ++result.Matches;
            ShowMatch(state, window);
            if (window.confirm(kContinueQuestion) == Answer::No) userStopped = true;
            else ++result.Tried;  // Yes, or the box closed without an answer
        } else {
            ++result.Tried;
        }
        window.setGaugeProgress(GaugeProgressFor(result.Tried, total, maximum));
        window.processEvents();
        if (state.ResetGeneration != generation) {
            result.Cleared = true;
            break;
        }
        if (userStopped || state.StopRequested) break;
    }
    return result;
}

void LoadEntryValues(ReconcileState& state, WindowOperations& window) {
    // Every load starts the total afresh, so an entry is never counted twice.
    if (state.EntryCount > state.EntryLimit || state.EntryLimit > kLongestList) {
        throw std::length_error("more entries in the numbers list than its limit");
    }
    state.PossibleTotal = Real48();
    window.setCaption(Caption::PossTot, formatAmount(state.PossibleTotal));
    for (std::int32_t i = 0; i < state.EntryCount; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        window.numbersSelect(i);
        const std::string text = window.numbersText(i);
        state.EntryValues[slot] = parseAmount(text);
        state.EntryExact[slot] = *exactDecimalOf(text);  // the text parsed, so its grammar holds
        state.PossibleTotal = state.PossibleTotal + state.EntryValues[slot];
        window.setCaption(Caption::PossTot, formatAmount(state.PossibleTotal));
    }
}

SearchResult run1Click(ReconcileState& state, WindowOperations& window, SearchLoop loop) {
    if (state.RunInProgress) return {};  // Run pressed from inside a run's event handling
    state.StopRequested = false;
    if (window.editText(EditField::SumStr).empty()) {
        window.showInformation(kEnterSumMessage);
        return {};
    }
    if (state.SuccessFound) {
        window.showInformation(kSuccessLockMessage);
        return {};
    }
    RunInProgressGuard running(state);
    const std::uint64_t generation = state.ResetGeneration;

    LoadEntryValues(state, window);
    window.setCaption(Caption::Label4, "");
    const std::string variance = window.editText(EditField::VaryEdit);
    state.Variance = parseAmount(variance);
    state.VarianceExact = *exactDecimalOf(variance);
    const std::string target = window.editText(EditField::SumStr);
    state.TargetSum = parseAmount(target);
    state.TargetExact = *exactDecimalOf(target);

    const std::int32_t n = window.numbersCount();
    if (n > state.EntryLimit || n > kLongestList) throw std::length_error("more entries in the numbers list than its limit");
    state.RunEntryCount = n;
    state.PredictedCombinations = n * n;
    window.setCaption(Caption::TotCombLabel, formatCount(state.PredictedCombinations));

    const std::int64_t total = (std::int64_t{1} << n) - 1;
    window.setGaugeMax(n > kLargeGaugeEntries ? kLargeGaugeMaximum : static_cast<int>(total));
    window.processEvents();
    if (state.ResetGeneration != generation) return {};  // Clear pressed before the first combination

    SearchResult result;
    try {
        result = loop(state, window, n, total);
    } catch (...) {
        FinishMatchReports(state, window);  // a match listed before an overflow stays, with its total
        throw;
    }
    FinishMatchReports(state, window);  // what the report of the last match left unmade, if anything
    if (!result.Cleared) writeFinalCaptions(window, result, total);
    return result;
}

void StopSpeedButton1Click(ReconcileState& state, WindowOperations& window) {
    state.StopRequested = true;
    window.showInformation(kStopMessage);
}

}  // namespace quorvane
