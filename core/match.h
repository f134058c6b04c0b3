#pragma once
// The report of a match.

#include <vector>

#include "core/state.h"
#include "core/window.h"

namespace quorvane {

inline constexpr const char* kSuccessStatus = "Success";
inline constexpr const char* kMatchSeparator = "-----";

// Lists the combination in SelectionFlags in ListBox2 with its total in CombTot,
// shows "Success" and sets SuccessFound. The flagged values among the first
// RunEntryCount slots go in list order, each formatted with two decimals, and
// CombinationTotal adds them in the same order and with the same rounding as
// the search's own sum; "-----" closes the group. Then the combination's
// entries are marked in the numbers list (MatchedEntries), for as long as the
// question about going on is asked and, for the last match, after the run.
//   values 10, 7, 2.5 with flags 1, 0, 1 -> "10.00", "2.50", "-----"; CombTot "12.50";
//                                          entries 0 and 2 marked
//   no flag set (the empty list)        -> "-----" only; CombTot keeps its caption;
//                                          no entry marked
void ShowMatch(ReconcileState& state, WindowOperations& window);

// The entries of the combination in SelectionFlags: the slots among the first
// RunEntryCount whose flag is 1, ascending. Slot i is entry i of the numbers
// list, so of two equal amounts exactly the flagged one is named.
//   RunEntryCount 3, flags 1, 0, 1     -> {0, 2}
//   RunEntryCount 3, flags 0, 1, 1     -> {1, 2}
//   RunEntryCount 2, flags 0, 1, 1     -> {1}     slot 2 takes no part
//   RunEntryCount 0                    -> {}
std::vector<int> MatchedEntries(const ReconcileState& state);

}  // namespace quorvane
