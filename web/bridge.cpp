// The page's entry points: every control's event calls one of the core
// handlers here, as the desktop window's slots do, with the page's window
// operations. An error a handler raises ends the handler and is shown in the
// error box, with the text the desktop shows.
#include <emscripten/emscripten.h>

#include <exception>
#include <string>

#include "amount/errors.h"
#include "amount/text.h"
#include "core/number_list.h"
#include "core/paste.h"
#include "core/search.h"
#include "core/state.h"
#include "web/page_window.h"

namespace quorvane::web {
namespace {

// The handlers the page calls, by number (web/window_operations.js names them).
enum class Handler { Clear = 0, Add = 1, Edit1KeyDown = 2, Delete = 3, Run = 4, Stop = 5, Paste = 6, Exit = 7 };

PageWindow& pageWindow() {
    static PageWindow window;
    return window;
}

// A paste into Edit1: one cell is pasted into the field as usual; the cells
// of a row, or of a column, are added as typed. Of several columns the page
// adds the one the desktop's choice preselects: the first whose cells are all
// amounts.
void paste(ReconcileState& state, PageWindow& window, const std::string& text) {
    const PasteShape shape = ShapeOfPaste(text);
    PasteChoice choice;
    switch (shape.kind) {
        case PasteShape::Kind::Plain: window.pasteIntoEdit1(shape.plainText); return;
        case PasteShape::Kind::Row: choice.wholeRow = true; break;
        case PasteShape::Kind::Column: choice.column = shape.column; break;
        case PasteShape::Kind::Columns:
            choice.column = shape.columns[static_cast<std::size_t>(shape.preselected)].column;
            break;
    }
    const std::string summary = PasteSummary(PasteAmounts(state, window, text, choice));
    if (!summary.empty()) window.showInformation(summary);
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

// The decimal separator of the browser's language, which the page reads.
EMSCRIPTEN_KEEPALIVE void qv_set_decimal_separator(const char* separator) {
    quorvane::setDecimalSeparator(separator != nullptr ? separator : "");
}

}  // extern "C"
