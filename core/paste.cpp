#include "core/paste.h"

#include <algorithm>

#include "core/number_list.h"

namespace quorvane {

namespace {

constexpr std::size_t kShownCellLength = 40;
constexpr std::size_t kShortenedCellLength = 37;

bool isBlank(std::string_view cell) {
    return std::all_of(cell.begin(), cell.end(), [](char c) { return c == ' '; });
}

bool isLineBreak(char c) { return c == '\n' || c == '\r'; }

// The cells of the text with the blank ones dropped; "\r\n" ends one line,
// not two, but since an empty line is no cell the two breaks may be read
// one at a time.
std::vector<std::string> cellsOf(std::string_view text) {
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (std::size_t pos = 0; pos <= text.size(); ++pos) {
        if (pos < text.size() && !isLineBreak(text[pos]) && text[pos] != '\t') continue;
        const std::string_view cell = text.substr(start, pos - start);
        if (!isBlank(cell)) cells.emplace_back(cell);
        start = pos + 1;
    }
    return cells;
}

// The first `count` characters of a UTF-8 text, never cutting one in two.
std::string firstCharacters(const std::string& text, std::size_t count) {
    std::size_t characters = 0;
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        const bool startsCharacter = (static_cast<unsigned char>(text[pos]) & 0xC0U) != 0x80U;
        if (startsCharacter && characters++ == count) return text.substr(0, pos);
    }
    return text;
}

std::string shownCell(const std::string& cell) {
    const std::string shortened = firstCharacters(cell, kShownCellLength);
    if (shortened == cell) return cell;
    return firstCharacters(cell, kShortenedCellLength) + "...";
}

}  // namespace

PastedText SplitPastedText(std::string_view text) {
    const bool severalCells = std::any_of(text.begin(), text.end(),
                                          [](char c) { return isLineBreak(c) || c == '\t'; });
    if (!severalCells) return {false, std::string(text), {}};
    std::vector<std::string> cells = cellsOf(text);
    if (cells.size() > 1) return {true, {}, std::move(cells)};
    return {false, cells.empty() ? std::string() : cells.front(), {}};
}

PasteReport PasteAmounts(ReconcileState& state, WindowOperations& window, const std::vector<std::string>& cells) {
    PasteReport report;
    report.cells = static_cast<int>(cells.size());
    const std::string typedBefore = window.editText(EditField::Edit1);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const int entriesBefore = window.numbersCount();
        window.setEditText(EditField::Edit1, cells[i]);
        Edit1KeyDown(state, window, kEnterKey);
        if (window.numbersCount() > entriesBefore) {
            ++report.added;
        } else if (window.editText(EditField::Edit1).empty()) {
            report.leftOut.push_back({cells[i], cells[i] == "0" ? LeftOutReason::LoneZero : LeftOutReason::NotPlainNumber});
        } else {
            // A message box refused the cell and left it in Edit1, as it
            // leaves a typed text: the lock refuses every cell alike, the full
            // list every later one.
            if (state.RunInProgress || state.SuccessFound) {
                report.refusedByLock = true;
            } else {
                for (std::size_t rest = i; rest < cells.size(); ++rest)
                    report.leftOut.push_back({cells[rest], LeftOutReason::ListFull});
            }
            break;
        }
    }
    window.setEditText(EditField::Edit1, typedBefore);
    return report;
}

const char* describe(LeftOutReason reason) {
    switch (reason) {
        case LeftOutReason::NotPlainNumber: return "not a plain number";
        case LeftOutReason::LoneZero: return "a lone 0";
        case LeftOutReason::ListFull: return "the list is full";
    }
    return "";
}

std::string PasteSummary(const PasteReport& report) {
    if (report.refusedByLock || report.leftOut.empty()) return {};
    std::string text = std::to_string(report.added) + " of " + std::to_string(report.cells) +
                       " lines added. Not added:";
    const std::size_t listed = std::min(report.leftOut.size(), static_cast<std::size_t>(kListedLeftOut));
    for (std::size_t i = 0; i < listed; ++i) {
        text += "\n\"" + shownCell(report.leftOut[i].text) + "\" (" + describe(report.leftOut[i].reason) + ")";
    }
    if (report.leftOut.size() > listed) text += "\nand " + std::to_string(report.leftOut.size() - listed) + " more";
    return text;
}

}  // namespace quorvane
