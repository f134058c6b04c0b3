#pragma once
// The report of a match.

#include "core/state.h"
#include "core/window.h"

namespace quorvane {

inline constexpr const char* kSuccessStatus = "Success";
inline constexpr const char* kMatchSeparator = "-----";

// Lists the combination in SelectionFlags in ListBox2 with its total in CombTot,
// shows "Success" and sets SuccessFound. The flagged values among the first
// RunEntryCount slots go in list order, each formatted with two decimals, and
// CombinationTotal adds them in the same order and with the same rounding as
// the search's own sum; "-----" closes the group.
//   values 10, 7, 2.5 with flags 1, 0, 1 -> "10.00", "2.50", "-----"; CombTot "12.50"
//   no flag set (the empty list)        -> "-----" only; CombTot keeps its caption
void ShowMatch(ReconcileState& state, WindowOperations& window);

}  // namespace quorvane
