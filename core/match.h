#pragma once
// The report of a match.

#include "core/state.h"
#include "core/window.h"

namespace quorvane {

inline constexpr const char* kSuccessStatus = "Success";
inline constexpr const char* kMatchSeparator = "-----";

// Lists the combination in SelectionFlags in ListBox2 with its total in CombTot,
// shows "Success" and sets SuccessFound.
void ShowMatch(ReconcileState& state, WindowOperations& window);

}  // namespace quorvane
