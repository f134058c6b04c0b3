#include "core/match.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "core/engine.h"
#include "core/mask.h"
#include "engine/common/store.h"

namespace quorvane {

namespace {

// The total of combination k as ShowMatch adds it: its entries in list
// order, rounded after every addition. Each stored value is a double and the
// stored sum of two of them is computed in doubles bit for bit as the wider
// type gives it (engine/store.h): a listing of a million matches with their
// totals (--rows, csv, json) spent 30 % of its time in the wider additions.
Real48 totalOf(ReconcileState& state, std::uint64_t k) {
    double sum = 0;
    for (std::uint64_t bits = k; bits != 0; bits &= bits - 1) {
        const auto slot = static_cast<std::size_t>(std::countr_zero(bits));
        sum = engine::storedSumOrInfinity(sum, static_cast<double>(state.ListedEntries.of(slot, state.EntryValues[slot]).value));
    }
    if (std::isinf(sum)) throw FloatOverflowError();
    return Real48::fromWide(sum);
}

// The entries of combination k among the first RunEntryCount slots.
std::uint64_t runEntriesOf(const ReconcileState& state, std::uint64_t k) {
    const auto n = static_cast<unsigned>(std::clamp(state.RunEntryCount, 0, kSlotCount));
    return n < 64 ? k & ((std::uint64_t{1} << n) - 1) : k;
}

// CombinationTotal and CombTot's caption after a match of k (the caption
// stays for the empty combination); the caption's text, or null.
const std::string* showTotal(ReconcileState& state, WindowOperations& window, std::uint64_t k) {
    state.CombinationTotal = totalOf(state, k);
    if (k == 0) return nullptr;
    state.MatchTexts.followSeparator();
    const std::string& text = state.MatchTexts.of(state.CombinationTotal);
    window.setCaption(Caption::CombTot, text);
    return &text;
}

// ShowMatch of combination k for a window that takes whole matches: the
// entries' texts from their slots and one call. Such a window runs no
// handler between matches, so Label4 keeps "Success" from the first match
// on, and a window that reads no totals is shown the last one when the run ends.
void showWholeMatch(ReconcileState& state, WindowOperations& window, std::uint64_t k) {
    if (!state.SuccessFound) {
        state.SuccessFound = true;
        window.setCaption(Caption::Label4, kSuccessStatus);
    }
    k = runEntriesOf(state, k);
    state.ListedEntries.followSeparator();
    std::array<const std::string*, kSlotCount> values;  // the first `count` are set
    std::size_t count = 0;
    for (std::uint64_t bits = k; bits != 0; bits &= bits - 1) {
        const auto slot = static_cast<std::size_t>(std::countr_zero(bits));
        values[count++] = &state.ListedEntries.of(slot, state.EntryValues[slot]).text;
    }
    MatchLines match;
    match.combination = static_cast<std::int64_t>(k);
    match.values = std::span<const std::string* const>(values.data(), count);
    if (window.readsMatchTotals()) match.total = showTotal(state, window, k);
    else state.UnshownTotal = static_cast<std::int64_t>(k);
    window.resultsAppendMatch(match);
    if (window.showsMarks()) {
        std::vector<int> entries;
        for (std::uint64_t bits = k; bits != 0; bits &= bits - 1) entries.push_back(std::countr_zero(bits));
        window.numbersMark(entries);
    }
}

// The combination in SelectionFlags.
std::uint64_t flaggedCombination(const ReconcileState& state) {
    std::uint64_t k = 0;
    for (const int i : MatchedEntries(state)) k |= std::uint64_t{1} << i;
    return k;
}

}  // namespace

void ShowMatch(ReconcileState& state, WindowOperations& window) {
    if (window.takesWholeMatches()) {
        showWholeMatch(state, window, flaggedCombination(state));
        return;
    }
    state.SuccessFound = true;
    state.CombinationTotal = Real48();
    window.setCaption(Caption::Label4, kSuccessStatus);
    state.MatchTexts.followSeparator();
    const std::size_t n = static_cast<std::size_t>(std::clamp(state.RunEntryCount, 0, kSlotCount));
    // The same additions in the same order as the search's own sum, so CombTot
    // shows exactly the total that was tested. The texts come from the state's
    // kept texts: an entry listed in many matches is formatted once.
    for (std::size_t i = 0; i < n; ++i) {
        if (state.SelectionFlags[i] != 1) continue;
        window.resultsAppend(state.MatchTexts.of(state.EntryValues[i]));
        state.CombinationTotal = state.CombinationTotal + state.EntryValues[i];
        window.setCaption(Caption::CombTot, state.MatchTexts.of(state.CombinationTotal));
    }
    window.resultsAppend(kMatchSeparator);
    if (window.showsMarks()) window.numbersMark(MatchedEntries(state));
}

void ReportMatch(ReconcileState& state, WindowOperations& window, std::int64_t k) {
    if (!window.takesWholeMatches()) {
        SetSelectionFlags(state, k);
        ShowMatch(state, window);
        return;
    }
    showWholeMatch(state, window, static_cast<std::uint64_t>(k));
    state.UnbuiltFlags = k;
}

void FinishMatchReports(ReconcileState& state, WindowOperations& window) {
    if (state.UnshownTotal >= 0) {
        showTotal(state, window, runEntriesOf(state, static_cast<std::uint64_t>(state.UnshownTotal)));
        state.UnshownTotal = -1;
    }
    if (state.UnbuiltFlags >= 0) SetSelectionFlags(state, state.UnbuiltFlags);
}

std::vector<int> MatchedEntries(const ReconcileState& state) {
    std::vector<int> entries;
    const int n = std::clamp(state.RunEntryCount, 0, kSlotCount);
    for (int i = 0; i < n; ++i) {
        if (state.SelectionFlags[static_cast<std::size_t>(i)] == 1) entries.push_back(i);
    }
    return entries;
}

}  // namespace quorvane
