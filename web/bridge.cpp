// The page's entry points: every control's event calls one of the core
// handlers here, as the desktop window's slots do, with the page's window
// operations. An error a handler raises ends the handler and is shown in the
// error box, with the text the desktop shows.
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <exception>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "amount/errors.h"
#include "amount/text.h"
#include "core/application_title.h"
#include "core/dropped_file.h"
#include "core/list_copy.h"
#include "core/match.h"
#include "core/number_list.h"
#include "core/paste.h"
#include "core/engine.h"
#include "core/search.h"
#include "core/state.h"
#include "web/page_window.h"

namespace quorvane::web {
namespace {

// The handlers the page calls, by number (web/window_operations.js names them).
// FieldPaste is a paste into Sum or Variance (the key: the field's EditField
// number), Copy a list's Copy (the key: what it takes, CopiedLines's CopyTakes;
// the text: the selected line's index, a line break and the list's lines).
enum class Handler {
    Clear = 0, Add = 1, Edit1KeyDown = 2, Delete = 3, Run = 4, Stop = 5, Paste = 6, Exit = 7, Drop = 8,
    FieldPaste = 9, Copy = 10,
};

// The lines of a text, "\n" between them.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    if (text.empty()) return lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    if (text.back() == '\n') lines.emplace_back();
    return lines;
}

// A text handed back to the page: it stays until the next answer of the same kind.
const char* kept(std::string& store, std::string text) {
    store = std::move(text);
    return store.c_str();
}

PageWindow& pageWindow() {
    static PageWindow window;
    return window;
}

// What a paste of cells adds: the cells of its row, of its one column, or of
// the column the box "Paste" chooses (the one PreselectedColumn picks
// preselected); nothing when that box is cancelled. During a run or after a
// match the first cell is refused anyway, with its own message: no column is
// asked for then.
std::optional<PasteChoice> choiceOf(const ReconcileState& state, PageWindow& window, const PasteShape& shape) {
    PasteChoice choice;
    choice.wholeRow = shape.kind == PasteShape::Kind::Row;
    choice.column = shape.column;
    if (shape.kind != PasteShape::Kind::Columns || state.RunInProgress || state.SuccessFound) return choice;
    const std::optional<int> column = window.chooseColumn(shape.columns, shape.preselected);
    if (!column) return std::nullopt;
    choice.column = *column;
    return choice;
}

// A paste into Edit1: one cell is pasted into the field, made plain; the cells
// of a row, or of a column, are added as typed, with one box for those left out.
void paste(ReconcileState& state, PageWindow& window, const std::string& text) {
    const PasteShape shape = ShapeOfPaste(text);
    if (shape.kind == PasteShape::Kind::Plain) {
        window.pasteIntoEdit1(plainCellText(shape.plainText));  // exported money made plain, as typed
        return;
    }
    const std::optional<PasteChoice> choice = choiceOf(state, window, shape);
    if (!choice) return;  // cancelled: nothing is added
    const std::string summary = PasteSummary(PasteAmounts(state, window, text, *choice));
    if (!summary.empty()) window.showInformation(summary);
}

// The bytes the page hands over for a dropped file: each byte a character
// from U+0001 to U+00FF, the byte 0 as U+0100 (a text ends at a character
// 0), which arrive here as UTF-8: two bytes 110000xx 10xxxxxx above U+007F,
// whose low 8 bits are the byte (U+0100 is C4 80: 0).
std::string bytesOf(std::string_view sent) {
    std::string bytes;
    bytes.reserve(sent.size());
    for (std::size_t at = 0; at < sent.size(); ++at) {
        const auto c = static_cast<unsigned char>(sent[at]);
        if (c < 0x80 || at + 1 >= sent.size()) {
            bytes += static_cast<char>(c);
        } else {
            bytes += static_cast<char>(((c & 0x03U) << 6) | (static_cast<unsigned char>(sent[++at]) & 0x3FU));
        }
    }
    return bytes;
}

// Why the page cannot read a kind of file it does not read, or "".
std::string notReadHere(DroppedKind kind) {
    if (kind == DroppedKind::Text) return {};
    if (kind == DroppedKind::Binary) return DroppedKindName(kind);
    return DroppedKindName(kind) +
           ", which the desktop window and quorvane-cli read (this page reads text files of one amount a line or "
           "of tab-separated cells); or copy its cells and paste them here";
}

// A file dropped on the numbers list or Edit1: `sent` is its name, a line
// break and its bytes. Read as text, its rows are added as a paste adds
// them; a file that cannot be read gives one box saying why.
void drop(ReconcileState& state, PageWindow& window, const std::string& sent) {
    const std::size_t nameEnd = sent.find('\n');
    const std::string name = sent.substr(0, nameEnd);
    const std::string bytes = nameEnd == std::string::npos ? std::string() : bytesOf(std::string_view(sent).substr(nameEnd + 1));
    std::string problem = notReadHere(KindOfDropped(bytes));
    DroppedText text;
    if (problem.empty()) {
        text = TextOfDropped(bytes);
        problem = text.problem;
    }
    PasteShape shape = ShapeOfPaste(text.text);
    if (problem.empty() && shape.kind == PasteShape::Kind::Plain && shape.plainText.empty()) problem = "it holds no cells";
    if (!problem.empty()) {
        window.showInformation(UnreadableFileMessage(name, problem));
        return;
    }
    if (shape.kind == PasteShape::Kind::Plain) {
        shape.kind = PasteShape::Kind::Column;  // a file of one amount: a column of one row
        shape.column = 0;
    }
    const std::optional<PasteChoice> choice = choiceOf(state, window, shape);
    if (!choice) return;
    const std::string summary = PasteSummary(PasteAmounts(state, window, text.text, *choice));
    if (!summary.empty()) window.showInformation(summary);
}

// A paste into Sum or Variance: the one cell it holds made plain; a text of
// several cells as a line field takes it, its line breaks left out.
void fieldPaste(PageWindow& window, int field, const std::string& text) {
    const std::optional<std::string> cell = PlainPastedCell(text);
    std::string pasted = cell ? *cell : text;
    if (!cell) std::erase_if(pasted, [](char c) { return c == '\r' || c == '\n'; });
    window.pasteIntoField(static_cast<EditField>(field), pasted);
}

// Copy in a list: `sent` is the selected line's index (-1: none), a line
// break and the list's lines; what Copy takes goes on the clipboard (nothing
// for an empty list: what the clipboard held stays).
void copy(PageWindow& window, int takes, const std::string& sent) {
    const std::size_t indexEnd = sent.find('\n');
    if (indexEnd == std::string::npos) return;
    const int selected = std::atoi(sent.substr(0, indexEnd).c_str());
    std::string text;
    for (const std::string& line : CopiedLines(linesOf(sent.substr(indexEnd + 1)), selected,
                                               static_cast<CopyTakes>(takes), kMatchSeparator))
        text += (text.empty() ? "" : "\n") + line;
    if (!text.empty()) window.putOnClipboard(text);
}

void dispatch(Handler handler, int key, const std::string& text) {
    ReconcileState& state = programState();
    PageWindow& window = pageWindow();
    switch (handler) {
        case Handler::Clear: ClearBtnClick(state, window); break;
        case Handler::Add: AddBtnClick(state, window); break;
        case Handler::Edit1KeyDown: Edit1KeyDown(state, window, key); break;
        case Handler::Delete: DelNumButClick(state, window); break;
        case Handler::Run: run1Click(state, window); break;
        case Handler::Stop: StopSpeedButton1Click(state, window); break;
        case Handler::Paste: paste(state, window, text); break;
        case Handler::Drop: drop(state, window, text); break;
        case Handler::FieldPaste: fieldPaste(window, key, text); break;
        case Handler::Copy: copy(window, key, text); break;
        case Handler::Exit:
            // A run still going on ends at its next check, as when the
            // desktop window closes during a run.
            if (state.RunInProgress) state.StopRequested = true;
            break;
    }
}

// One handler to its end; an error it raises is shown in the error box.
void handle(int handler, int key, const std::string& text) {
    PageWindow& window = pageWindow();
    try {
        dispatch(static_cast<Handler>(handler), key, text);
    } catch (const std::exception& error) {
        window.showError(messageForDisplay(error.what()));
    }
}

}  // namespace
}  // namespace quorvane::web

extern "C" {

// Runs one handler for an event of the page: `key` is Edit1KeyDown's key
// code, `text` a pasted text. Events that arrive while a handler waits (for a
// box, or for the browser during a run) are handed to it by the page and run
// inside it (PageWindow::processEvents).
EMSCRIPTEN_KEEPALIVE void qv_handle(int handler, int key, const char* text) {
    using namespace quorvane::web;
    pageWindow().setEventHandler(handle);
    handle(handler, key, text != nullptr ? text : "");
}

// The title that captions the error boxes, from the module's file, by the
// rule the window applies to its program file.
EMSCRIPTEN_KEEPALIVE const char* qv_application_title(const char* modulePath) {
    static std::string title;
    return quorvane::web::kept(title, quorvane::ApplicationTitleFor(modulePath != nullptr ? modulePath : ""));
}

// The line that ends a match in the result list.
EMSCRIPTEN_KEEPALIVE const char* qv_match_end() { return quorvane::kMatchSeparator; }

// The decimal separator of the browser's language, which the page reads.
EMSCRIPTEN_KEEPALIVE void qv_set_decimal_separator(const char* separator) {
    quorvane::setDecimalSeparator(separator != nullptr ? separator : "");
}

}  // extern "C"
