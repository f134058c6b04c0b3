#pragma once
// Pasting a column (or a row) of amounts into Edit1: the pasted text is cut
// into cells, and each cell is added as if it had been typed and Enter
// pressed, so the number list's own handlers decide what goes in.

#include <string>
#include <string_view>
#include <vector>

#include "core/state.h"
#include "core/window.h"

namespace quorvane {

// What a paste into Edit1 does with the text on the clipboard.
struct PastedText {
    // True when the text holds two or more cells: each becomes an entry.
    // Otherwise the paste is a plain one and `plainText` goes into the field.
    bool addsEntries = false;
    std::string plainText;
    std::vector<std::string> cells;  // in order; filled when addsEntries
};

// Cuts a pasted text into cells: lines end at "\r\n", "\n" or "\r", and a tab
// separates the cells of a line (a spreadsheet row). A cell that is empty or
// holds only spaces is no cell. The cells keep their characters unchanged.
// A text without a line break or a tab is a plain paste of itself; a text
// with one cell (one spreadsheet cell with its trailing line break) is a
// plain paste of that cell; anything else adds its cells.
//   "12.50"            -> plain "12.50"
//   "12.50\r\n"        -> plain "12.50"        one cell, the break dropped
//   "10\n20\n"         -> cells "10", "20"
//   "10\t20\r\n30"     -> cells "10", "20", "30"
//   "Amount\n\n 5\n  " -> cells "Amount", " 5"  blank lines are no cells
//   "\n \n"            -> plain ""             nothing to paste
PastedText SplitPastedText(std::string_view text);

// Why a pasted cell did not become an entry.
enum class LeftOutReason { NotPlainNumber, LoneZero, ListFull };

struct LeftOutCell {
    std::string text;
    LeftOutReason reason;
};

// What a paste of several cells did.
struct PasteReport {
    int cells = 0;                     // cells pasted
    int added = 0;                     // cells that became entries
    std::vector<LeftOutCell> leftOut;  // the others, in order
    // A search in progress or a match listed refused the first cell with its
    // message: nothing was added and that message said why.
    bool refusedByLock = false;
};

// Adds the cells one after another: each is put into Edit1 and Enter is
// pressed there (Edit1KeyDown), so the character check, the silent discard
// of "0" and of other characters, the limit of 30 and the refusals during a
// run and after a match are the key press's own. A cell is added when the
// list grew; it was discarded when Edit1 was emptied without that (a lone
// "0", or characters the check refuses); otherwise a message box refused it
// and the paste stops there, so that box is shown once. After the limit's
// message the refused cell and every later one count as left out for the
// full list. The text Edit1 held before the paste is put back at the end.
//   "10", "0", "x", "20" into an empty list -> added 2; left out "0" (lone 0),
//                                              "x" (not a plain number)
//   35 cells into an empty list             -> added 30, one "Maximum number of
//                                              items reached", 5 left out (full)
//   any cells after a match                 -> one "Success achieved, click the
//                                              Clear button.", refusedByLock
PasteReport PasteAmounts(ReconcileState& state, WindowOperations& window,
                         const std::vector<std::string>& cells);

// The text of the information box after a paste that left cells out: how
// many were added and, one per line, the cells left out with the reason, at
// most kListedLeftOut of them and then "and N more". Each cell is quoted, so
// spaces in it show; one longer than 40 characters is shown by its first 37
// and "...". Empty when every cell was added or the lock's own message has
// answered the paste.
//   added 1 of 3, "0" lone, " 5" not a number ->
//     "1 of 3 lines added. Not added:\n\"0\" (a lone 0)\n\" 5\" (not a plain number)"
inline constexpr int kListedLeftOut = 10;
std::string PasteSummary(const PasteReport& report);

// The words for a reason: "not a plain number", "a lone 0", "the list is full".
const char* describe(LeftOutReason reason);

}  // namespace quorvane
