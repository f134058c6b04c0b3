#pragma once
// The reset and the editing of the numbers list.

#include <string_view>

#include "core/state.h"
#include "core/window.h"

namespace quorvane {

inline constexpr int kEnterKey = 13;

// Message texts shown by the number list handlers.
inline constexpr const char* kSuccessLockMessage = "Success achieved, click the Clear button.";
inline constexpr const char* kLimitMessage = "Maximum number of items reached";
inline constexpr const char* kSelectToDeleteMessage = "Please select a number from the list, then click delete";
inline constexpr const char* kStopFirstMessage = "Stop the search before changing the list.";

// The reset: bound to the Clear button and run when the main window is created.
void ClearBtnClick(ReconcileState& state, WindowOperations& window);

// Add button (and Enter in Edit1).
void AddBtnClick(ReconcileState& state, WindowOperations& window);
// Key press in Edit1; key is the virtual key code (13 is Enter).
void Edit1KeyDown(ReconcileState& state, WindowOperations& window, int key);
// Delete button.
void DelNumButClick(ReconcileState& state, WindowOperations& window);

// The character check: true when every character is a digit, ".", "/", "-",
// or the decimal separator in force. The empty text passes.
bool IsNumberText(std::string_view text);
// Appends the text of Edit1 to the numbers list under the limit of 30.
void AddEntry(ReconcileState& state, WindowOperations& window);

}  // namespace quorvane
