#pragma once
// What Copy takes from a list, for the window's and the page's lists alike.

#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

// What Copy (and Ctrl+C) takes from a list; Copy All always takes every line.
enum class CopyTakes {
    SelectedOrAll,       // the selected line, or every line when none is selected
    SelectedMatchOrAll,  // the match holding the selected line (its amounts and
                         // its "-----"), or every line when none is selected
    All,                 // every line
};

// The lines that Copy takes from a list's `lines`, top first, `selected`
// being the selected line (-1: none). A match's lines end with the line
// `matchEnd`; with the lines 10.00, 20.00, -----, 30.00, -----:
//   SelectedMatchOrAll, 20.00 or the first ----- selected -> 10.00, 20.00, -----
//   SelectedMatchOrAll, 30.00 selected                  -> 30.00, -----
//   SelectedMatchOrAll, nothing selected                -> all five
//   SelectedOrAll, 30.00 selected                       -> 30.00
std::vector<std::string> CopiedLines(const std::vector<std::string>& lines, int selected, CopyTakes takes,
                                     std::string_view matchEnd = {});

}  // namespace quorvane
