#pragma once
// The report of a match.

#include <cstdint>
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
// A window that takes whole matches (WindowOperations::takesWholeMatches) is
// given the same lines and the same final CombTot caption in one call.
void ShowMatch(ReconcileState& state, WindowOperations& window);

// The run's report of the matching combination k: SetSelectionFlags(k), then
// ShowMatch. For a window that takes whole matches the flags and digit texts
// of k (and, for a window that reads no totals, CombinationTotal and
// CombTot) are left for FinishMatchReports (UnbuiltFlags := k, and
// UnshownTotal := k for the total): that window
// reads none of them before the run ends, and making them costs more than
// listing the match (1..30, sum 131: 1,019,122 matches).
//   values 10, 7, 2.5, k = 5 -> as ShowMatch with flags 1, 0, 1
void ReportMatch(ReconcileState& state, WindowOperations& window, std::int64_t k);

// What ReportMatch left unmade, made for its last match when the run ends:
// the total and CombTot's caption where the window reads no totals, then
// SetSelectionFlags(UnbuiltFlags) unless flags were built since. The run
// calls it however it ends (an overflow too), so the state and captions are
// then what a report of every match would have left.
//   UnbuiltFlags 5, RunEntryCount 3, values 10, 7, 2.5 -> flags 1, 0, 1,
//     "5gggggggggg", "0101", CombinationTotal 12.5, CombTot "12.50", both -1 again
//   UnbuiltFlags -1 -> nothing changes
void FinishMatchReports(ReconcileState& state, WindowOperations& window);

// The entries of the combination in SelectionFlags: the slots among the first
// RunEntryCount whose flag is 1, ascending. Slot i is entry i of the numbers
// list, so of two equal amounts exactly the flagged one is named.
//   RunEntryCount 3, flags 1, 0, 1     -> {0, 2}
//   RunEntryCount 3, flags 0, 1, 1     -> {1, 2}
//   RunEntryCount 2, flags 0, 1, 1     -> {1}     slot 2 takes no part
//   RunEntryCount 0                    -> {}
std::vector<int> MatchedEntries(const ReconcileState& state);

}  // namespace quorvane
