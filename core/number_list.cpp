#include "core/number_list.h"

#include <string>

#include "amount/real48.h"
#include "amount/text.h"

namespace quorvane {

namespace {

// Characters 45 to 57: "-", ".", "/" and the digits.
bool isAcceptedCharacter(char c) { return c >= '-' && c <= '9'; }

void showCount(const ReconcileState& state, WindowOperations& window) {
    window.setCaption(Caption::NumofNum, formatCount(state.EntryCount));
}

void discardTypedText(WindowOperations& window) {
    window.setEditText(EditField::Edit1, "");
    window.focusEdit1();
}

// While a run is in progress the list must not change under it.
bool refusedDuringRun(const ReconcileState& state, WindowOperations& window) {
    if (!state.RunInProgress) return false;
    window.showInformation(kStopFirstMessage);
    return true;
}

bool refusedAfterSuccess(const ReconcileState& state, WindowOperations& window) {
    if (!state.SuccessFound) return false;
    window.showInformation(kSuccessLockMessage);
    return true;
}

}  // namespace

void ClearBtnClick(ReconcileState& state, WindowOperations& window) {
    window.setGaugeProgress(0);  // the maximum stays as the last run set it
    state.SuccessFound = false;
    state.StopRequested = false;
    state.EntryCount = 0;
    state.PredictedCombinations = 0;
    state.Variance = Real48();
    window.setEditText(EditField::VaryEdit, "0");
    window.setCaption(Caption::Label4, "");
    window.setEditText(EditField::SumStr, "");
    state.PossibleTotal = Real48();
    state.CombinationTotal = Real48();
    window.setCaption(Caption::CombTot, "0");
    window.setCaption(Caption::TotCombLabel, "0");
    window.setCaption(Caption::PossTot, "");
    window.setCaption(Caption::NumofNum, "");
    window.setCaption(Caption::CombLabel, "0");
    state.SelectionFlags.fill(0);
    state.EntryValues.fill(Real48());
    state.EntryExact.fill(ExactDecimal{});
    window.numbersClear();
    window.resultsClear();
    // A run in progress sees this and ends at its next check.
    ++state.ResetGeneration;
}

bool IsNumberText(std::string_view text) {
    const std::string& separator = decimalSeparator();
    const bool separatorIsPoint = separator == ".";
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (!separatorIsPoint && !separator.empty() && text.substr(pos).starts_with(separator)) {
            pos += separator.size();  // the separator may be several bytes of UTF-8
        } else if (isAcceptedCharacter(text[pos])) {
            ++pos;
        } else {
            return false;
        }
    }
    return true;
}

void AddBtnClick(ReconcileState& state, WindowOperations& window) {
    if (refusedDuringRun(state, window)) return;
    if (refusedAfterSuccess(state, window)) return;
    const std::string typed = window.editText(EditField::Edit1);
    if (IsNumberText(typed) && !typed.empty() && typed != " " && typed != "0") {
        AddEntry(state, window);
        return;
    }
    discardTypedText(window);
}

void AddEntry(ReconcileState& state, WindowOperations& window) {
    if (refusedDuringRun(state, window)) return;
    if (state.EntryCount + 1 > state.EntryLimit) {
        window.showInformation(kLimitMessage);
        return;
    }
    const std::string typed = window.editText(EditField::Edit1);
    if (typed.empty()) return;
    window.numbersAppend(typed);
    ++state.RunEntryCount;
    discardTypedText(window);
    ++state.EntryCount;
    showCount(state, window);
}

void Edit1KeyDown(ReconcileState& state, WindowOperations& window, int key) {
    if (key == kEnterKey) AddBtnClick(state, window);
}

void DelNumButClick(ReconcileState& state, WindowOperations& window) {
    if (refusedDuringRun(state, window)) return;
    if (refusedAfterSuccess(state, window)) return;
    const int selected = window.numbersSelected();
    if (selected < 0) {
        window.showInformation(kSelectToDeleteMessage);
        return;
    }
    window.numbersRemove(selected);
    if (state.EntryCount > 0) --state.EntryCount;
    if (state.RunEntryCount > 0) --state.RunEntryCount;
    showCount(state, window);
}

}  // namespace quorvane
