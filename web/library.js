// The module's imports: each window operation of web/page_window.cpp handed to
// the page's one implementation of them, Module.qvWindow
// (web/window_operations.js). qv_box_answer, qv_choose_column and
// qv_process_events suspend the handler while the browser runs its event loop
// (Asyncify) and resume it with the answer.
mergeInto(LibraryManager.library, {
  // A text for the module, in its heap: freed by the module (web/page_window.cpp).
  $qvText: function (text) {
    const size = lengthBytesUTF8(text) + 1;
    const address = _malloc(size);
    stringToUTF8(text, address, size);
    return address;
  },
  qv_edit_text__deps: ['$qvText', 'malloc'],
  qv_edit_text: function (field) { return qvText(Module.qvWindow.editText(field)); },
  qv_set_edit_text: function (field, text) { Module.qvWindow.setEditText(field, UTF8ToString(text)); },
  qv_focus_edit1: function () { Module.qvWindow.focusEdit1(); },
  qv_set_caption: function (label, text) { Module.qvWindow.setCaption(label, UTF8ToString(text)); },
  qv_numbers_append: function (text) { Module.qvWindow.numbersAppend(UTF8ToString(text)); },
  qv_numbers_remove: function (index) { Module.qvWindow.numbersRemove(index); },
  qv_numbers_clear: function () { Module.qvWindow.numbersClear(); },
  qv_numbers_count: function () { return Module.qvWindow.numbersCount(); },
  qv_numbers_text__deps: ['$qvText', 'malloc'],
  qv_numbers_text: function (index) { return qvText(Module.qvWindow.numbersText(index)); },
  qv_numbers_selected: function () { return Module.qvWindow.numbersSelected(); },
  qv_numbers_select: function (index) { Module.qvWindow.numbersSelect(index); },
  qv_numbers_mark: function (entries, count) {
    Module.qvWindow.numbersMark(Array.from(HEAP32.subarray(entries >> 2, (entries >> 2) + count)));
  },
  qv_results_append: function (text) { Module.qvWindow.resultsAppend(UTF8ToString(text)); },
  qv_results_clear: function () { Module.qvWindow.resultsClear(); },
  qv_set_gauge_max: function (maximum) { Module.qvWindow.setGaugeMax(maximum); },
  qv_gauge_max: function () { return Module.qvWindow.gaugeMax(); },
  qv_set_gauge_progress: function (progress) { Module.qvWindow.setGaugeProgress(progress); },
  qv_box_answer__deps: ['$Asyncify'],
  qv_box_answer: function (kind, text) {
    const message = UTF8ToString(text);
    return Asyncify.handleAsync(function () { return Module.qvWindow.boxAnswer(kind, message); });
  },
  qv_choose_column__deps: ['$Asyncify'],
  qv_choose_column: function (lines, preselected) {
    const texts = UTF8ToString(lines).split("\n");
    return Asyncify.handleAsync(function () { return Module.qvWindow.chooseColumn(texts, preselected); });
  },
  qv_process_events__deps: ['$Asyncify'],
  qv_process_events: function () {
    return Asyncify.handleAsync(function () { return Module.qvWindow.processEvents(); });
  },
  qv_next_event: function () { return Module.qvWindow.nextEvent(); },
  qv_event_key: function () { return Module.qvWindow.eventKey(); },
  qv_event_text__deps: ['$qvText', 'malloc'],
  qv_event_text: function () { return qvText(Module.qvWindow.eventText()); },
  qv_paste_into_edit1: function (text) { Module.qvWindow.pasteIntoEdit1(UTF8ToString(text)); },
  qv_paste_into_field: function (field, text) { Module.qvWindow.pasteIntoField(field, UTF8ToString(text)); },
  qv_put_on_clipboard: function (text) { Module.qvWindow.putOnClipboard(UTF8ToString(text)); },
});
