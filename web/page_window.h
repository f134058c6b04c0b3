#pragma once
// The window operations of the web page: each one calls the page's one
// JavaScript implementation of them (web/window_operations.js) through the
// imports of web/library.js. Those that wait for the user or the browser
// (the boxes, the choice of a column and the handling of pending events) are
// points where the browser's own event loop runs while the handler is
// suspended (Asyncify).

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/paste.h"
#include "core/window.h"

namespace quorvane::web {

class PageWindow final : public WindowOperations {
public:
    std::string editText(EditField field) const override;
    void setEditText(EditField field, const std::string& text) override;
    void focusEdit1() override;
    void setCaption(Caption label, const std::string& text) override;
    void numbersAppend(const std::string& text) override;
    void numbersRemove(int index) override;
    void numbersClear() override;
    int numbersCount() const override;
    std::string numbersText(int index) const override;
    int numbersSelected() const override;
    void numbersSelect(int index) override;
    bool showsMarks() const override { return true; }
    void numbersMark(const std::vector<int>& entries) override;
    void resultsAppend(const std::string& text) override;
    void resultsClear() override;
    void setGaugeMax(int maximum) override;
    int gaugeMax() const override;
    void setGaugeProgress(int progress) override;
    void showInformation(const std::string& text) override;
    Answer confirm(const std::string& question) override;
    void processEvents() override;

    // An error box with the error icon, captioned with the application's title.
    void showError(const std::string& text);
    // The box "Paste" that asks which of the pasted columns to add, listing
    // each by its ColumnLine with `preselected` (an index into `columns`)
    // chosen: the chosen column's number (PastedColumn::column), nothing
    // when the box is cancelled.
    std::optional<int> chooseColumn(const std::vector<PastedColumn>& columns, int preselected);
    // Puts a text into Edit1 at its cursor, as a plain paste does.
    void pasteIntoEdit1(const std::string& text);
    // Puts a text into a field at its cursor, in place of its selection.
    void pasteIntoField(EditField field, const std::string& text);
    // Puts a text on the clipboard as plain text.
    void putOnClipboard(const std::string& text);

    // What runs an event of the page that arrived while a run handles its
    // pending events (a click on Stop or Clear, a paste): the same entry as a
    // click outside a run, called from inside processEvents, so the handler
    // runs within the run as the desktop's event handling runs it.
    using EventHandler = std::function<void(int handler, int key, const std::string& text)>;
    void setEventHandler(EventHandler handler) { eventHandler_ = std::move(handler); }

private:
    EventHandler eventHandler_;
};

}  // namespace quorvane::web
