#include "web/page_window.h"

#include <cstdlib>
#include <memory>

// The imports of web/library.js.
extern "C" {
char* qv_edit_text(int field);
void qv_set_edit_text(int field, const char* text);
void qv_focus_edit1();
void qv_set_caption(int label, const char* text);
void qv_numbers_append(const char* text);
void qv_numbers_remove(int index);
void qv_numbers_clear();
int qv_numbers_count();
char* qv_numbers_text(int index);
int qv_numbers_selected();
void qv_numbers_select(int index);
void qv_numbers_mark(const int* entries, int count);
void qv_results_append(const char* text);
void qv_results_clear();
void qv_set_gauge_max(int maximum);
int qv_gauge_max();
void qv_set_gauge_progress(int progress);
int qv_box_answer(int kind, const char* text);  // waits for the answer
// Waits for the choice among `lines` (one a line, "\n" between): its index, -1 when none.
int qv_choose_column(const char* lines, int preselected);
void qv_process_events();                       // waits for the browser's pending tasks
int qv_next_event();                            // the next event that came meanwhile, -1 when none
int qv_event_key();                             // its key code
char* qv_event_text();                          // its text (a paste)
void qv_paste_into_edit1(const char* text);
void qv_paste_into_field(int field, const char* text);
void qv_put_on_clipboard(const char* text);
}

namespace quorvane::web {

namespace {

// The box kinds web/window_operations.js knows.
enum BoxKind { kInformationBox = 0, kConfirmationBox = 1, kErrorBox = 2 };

// A text the page handed over in memory of the module's heap.
std::string taken(char* text) {
    const std::unique_ptr<char, decltype(&std::free)> owned(text, &std::free);
    return text != nullptr ? std::string(text) : std::string();
}

}  // namespace

std::string PageWindow::editText(EditField field) const { return taken(qv_edit_text(static_cast<int>(field))); }
void PageWindow::setEditText(EditField field, const std::string& text) {
    qv_set_edit_text(static_cast<int>(field), text.c_str());
}
void PageWindow::focusEdit1() { qv_focus_edit1(); }
void PageWindow::setCaption(Caption label, const std::string& text) {
    qv_set_caption(static_cast<int>(label), text.c_str());
}
void PageWindow::numbersAppend(const std::string& text) { qv_numbers_append(text.c_str()); }
void PageWindow::numbersRemove(int index) { qv_numbers_remove(index); }
void PageWindow::numbersClear() { qv_numbers_clear(); }
int PageWindow::numbersCount() const { return qv_numbers_count(); }
std::string PageWindow::numbersText(int index) const { return taken(qv_numbers_text(index)); }
int PageWindow::numbersSelected() const { return qv_numbers_selected(); }
void PageWindow::numbersSelect(int index) { qv_numbers_select(index); }
void PageWindow::numbersMark(const std::vector<int>& entries) {
    qv_numbers_mark(entries.data(), static_cast<int>(entries.size()));
}
void PageWindow::resultsAppend(const std::string& text) { qv_results_append(text.c_str()); }
void PageWindow::resultsClear() { qv_results_clear(); }
void PageWindow::setGaugeMax(int maximum) { qv_set_gauge_max(maximum); }
int PageWindow::gaugeMax() const { return qv_gauge_max(); }
void PageWindow::setGaugeProgress(int progress) { qv_set_gauge_progress(progress); }

void PageWindow::showInformation(const std::string& text) { qv_box_answer(kInformationBox, text.c_str()); }

Answer PageWindow::confirm(const std::string& question) {
    // Only a run asks, and a run never starts inside another handler.
    switch (qv_box_answer(kConfirmationBox, question.c_str())) {
        case 0: return Answer::Yes;
        case 1: return Answer::No;
        default: return Answer::Neither;
    }
}

// The browser runs its pending tasks (painting, input); the clicks and keys
// that reached the page meanwhile are handled here, one after another, each
// to its end, before the run goes on.
void PageWindow::processEvents() {
    qv_process_events();
    for (int handler = qv_next_event(); handler >= 0; handler = qv_next_event()) {
        const int key = qv_event_key();
        const std::string text = taken(qv_event_text());
        if (eventHandler_) eventHandler_(handler, key, text);
    }
}

std::optional<int> PageWindow::chooseColumn(const std::vector<PastedColumn>& columns, int preselected) {
    // A line never holds a line break: the cells are cut at them.
    std::string lines;
    for (const PastedColumn& column : columns) lines += (lines.empty() ? "" : "\n") + ColumnLine(column);
    const int chosen = qv_choose_column(lines.c_str(), preselected);
    if (chosen < 0 || chosen >= static_cast<int>(columns.size())) return std::nullopt;
    return columns[static_cast<std::size_t>(chosen)].column;
}

void PageWindow::showError(const std::string& text) { qv_box_answer(kErrorBox, text.c_str()); }

void PageWindow::pasteIntoEdit1(const std::string& text) { qv_paste_into_edit1(text.c_str()); }

void PageWindow::pasteIntoField(EditField field, const std::string& text) {
    qv_paste_into_field(static_cast<int>(field), text.c_str());
}

void PageWindow::putOnClipboard(const std::string& text) { qv_put_on_clipboard(text.c_str()); }

}  // namespace quorvane::web
