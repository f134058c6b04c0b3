#include "ui/form_operations.h"

#include <QCoreApplication>

#include "ui/captions.h"
#include "ui/match_marks.h"
#include "ui/message_boxes.h"
#include "ui/num1.h"

namespace quorvane::ui {

namespace {
QString qt(const std::string& text) { return QString::fromStdString(text); }
}  // namespace

void setAutoSizedCaption(QLabel& label, const QString& text) {
    label.setText(text);
    label.resize(captionSize(label.font(), text).width(), label.height());
}

QLineEdit* FormOperations::edit(EditField field) const {
    switch (field) {
        case EditField::Edit1: return form_.Edit1;
        case EditField::SumStr: return form_.SumStr;
        case EditField::VaryEdit: return form_.VaryEdit;
    }
    return form_.Edit1;
}

QLabel* FormOperations::label(Caption caption) const {
    switch (caption) {
        case Caption::Label4: return form_.Label4;
        case Caption::PossTot: return form_.PossTot;
        case Caption::CombTot: return form_.CombTot;
        case Caption::NumofNum: return form_.NumofNum;
        case Caption::CombLabel: return form_.CombLabel;
        case Caption::TotCombLabel: return form_.TotCombLabel;
    }
    return form_.Label4;
}

std::string FormOperations::editText(EditField field) const { return edit(field)->text().toStdString(); }

void FormOperations::setEditText(EditField field, const std::string& text) { edit(field)->setText(qt(text)); }

void FormOperations::focusEdit1() { form_.Edit1->setFocus(Qt::OtherFocusReason); }

void FormOperations::setCaption(Caption caption, const std::string& text) {
    setAutoSizedCaption(*label(caption), qt(text));
}

void FormOperations::numbersAppend(const std::string& text) {
    // The newest entry in view: from the seventeenth on it lies below the
    // sixteen lines the list shows.
    form_.ListBox1->addItem(qt(text));
    form_.ListBox1->scrollToItem(form_.ListBox1->item(form_.ListBox1->count() - 1));
}

void FormOperations::numbersRemove(int index) {
    const bool wasSelected = numbersSelected() == index;
    delete form_.ListBox1->takeItem(index);
    // The entries below move up; none of them takes over the selection.
    if (wasSelected) {
        form_.ListBox1->clearSelection();
        form_.ListBox1->setCurrentItem(nullptr);
    }
}

void FormOperations::numbersClear() { form_.ListBox1->clear(); }

int FormOperations::numbersCount() const { return form_.ListBox1->count(); }

std::string FormOperations::numbersText(int index) const {
    const QListWidgetItem* item = form_.ListBox1->item(index);
    return item ? item->text().toStdString() : std::string();
}

int FormOperations::numbersSelected() const {
    const QList<QListWidgetItem*> selected = form_.ListBox1->selectedItems();
    return selected.isEmpty() ? -1 : form_.ListBox1->row(selected.first());
}

void FormOperations::numbersSelect(int index) {
    form_.ListBox1->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
}

void FormOperations::numbersMark(const std::vector<int>& entries) {
    setMatchMarks(*form_.ListBox1, entries);
    // The loading of the run left the selection, and the view, on the last
    // entry: the match's first entry is brought into view before the
    // question, at the top when it has to move, so the entries after it follow.
    const std::vector<int> marked = matchMarks(*form_.ListBox1);
    if (marked.empty()) return;
    QListWidget& list = *form_.ListBox1;
    QListWidgetItem* first = list.item(marked.front());
    if (!list.viewport()->rect().contains(list.visualItemRect(first)))
        list.scrollToItem(first, QAbstractItemView::PositionAtTop);
}

void FormOperations::resultsAppend(const std::string& text) {
    // The newest line in view: while a match is asked about, its lines are
    // the last ones of the list.
    form_.ListBox2->addItem(qt(text));
    form_.ListBox2->scrollToItem(form_.ListBox2->item(form_.ListBox2->count() - 1));
}

void FormOperations::resultsClear() { form_.ListBox2->clear(); }

void FormOperations::setGaugeMax(int maximum) { form_.Gauge1->setMaxValue(maximum); }

int FormOperations::gaugeMax() const { return form_.Gauge1->maxValue(); }

void FormOperations::setGaugeProgress(int progress) { form_.Gauge1->setProgress(progress); }

void FormOperations::showInformation(const std::string& text) { showInformationBox(&form_, qt(text)); }

Answer FormOperations::confirm(const std::string& question) { return askConfirmation(&form_, qt(question)); }

void FormOperations::processEvents() { QCoreApplication::processEvents(); }

}  // namespace quorvane::ui
