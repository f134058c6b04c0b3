#include "core/match.h"

#include <algorithm>

namespace quorvane {

void ShowMatch(ReconcileState& state, WindowOperations& window) {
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

std::vector<int> MatchedEntries(const ReconcileState& state) {
    std::vector<int> entries;
    const int n = std::clamp(state.RunEntryCount, 0, kSlotCount);
    for (int i = 0; i < n; ++i) {
        if (state.SelectionFlags[static_cast<std::size_t>(i)] == 1) entries.push_back(i);
    }
    return entries;
}

}  // namespace quorvane
