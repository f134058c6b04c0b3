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
// Gauge progress 0 (its maximum stays), SuccessFound and StopRequested false,
// EntryCount and PredictedCombinations 0, Variance 0 with VaryEdit "0", Label4
// and SumStr emptied, PossibleTotal and CombinationTotal 0, CombTot "0",
// TotCombLabel "0", PossTot and NumofNum empty, CombLabel "0", every flag and
// value slot 0, both lists emptied. TargetSum, RunEntryCount, the digit texts
// and the text of Edit1 stay. It also counts ResetGeneration up, so a run in
// progress (this may be called from its event handling) ends at its next
// check without writing its final captions.
void ClearBtnClick(ReconcileState& state, WindowOperations& window);

// Add button (and Enter in Edit1). Refused with kStopFirstMessage while a run
// is in progress and with kSuccessLockMessage after a match; the typed text
// stays. A text that passes IsNumberText and is not "", " " or "0" goes to
// AddEntry; any other is discarded silently (Edit1 emptied, focus to Edit1).
//   "12.50", "-3", "00", "-0", "1/2", "." -> added as typed
//   "0", " 5", "1,000", "1e3", ""       -> discarded
void AddBtnClick(ReconcileState& state, WindowOperations& window);
// Key press in Edit1; key is the virtual key code. Enter (13) is a click on
// Add; any other key does nothing here.
void Edit1KeyDown(ReconcileState& state, WindowOperations& window, int key);
// Delete button: refused while a run is in progress and after a match; without
// a selection "Please select a number from the list, then click delete";
// otherwise the selected entry goes, the entries below move up, EntryCount
// and RunEntryCount go down by one (not below 0) and NumofNum shows the count
// ("0" after the only entry).
void DelNumButClick(ReconcileState& state, WindowOperations& window);

// The character check: true when every character is one of "-", ".", "/",
// "0".."9" (codes 45 to 57) or the decimal separator in force (a UTF-8
// character of one or more bytes). The form of the number is not checked.
//   separator ".": "1.5" true, "1-2" true, "" true, "1,5" false, "+1" false
//   separator ",": "1,5" true, "1.5" true, "1;5" false
bool IsNumberText(std::string_view text);
// Appends the text of Edit1, unchanged, to the numbers list under the limit:
// the 31st entry is refused with "Maximum number of items reached" (text and
// list stay); an empty Edit1 adds nothing. Counts RunEntryCount and EntryCount
// up, empties Edit1, focuses it and shows the count in NumofNum. Also refused
// while a run is in progress.
void AddEntry(ReconcileState& state, WindowOperations& window);

}  // namespace quorvane
