#pragma once
// The window operations of the reconciliation logic, carried out on Form1's
// controls.

#include <QLabel>
#include <QLineEdit>
#include <QString>

#include "core/window.h"

namespace quorvane::ui {

class TForm1;

class FormOperations : public WindowOperations {
public:
    explicit FormOperations(TForm1& form) : form_(form) {}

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

private:
    QLineEdit* edit(EditField field) const;
    QLabel* label(Caption caption) const;

    TForm1& form_;
};

// Sets a label's caption and fits the label's width to it, keeping its
// position and height, as a label that sizes itself to its caption does.
void setAutoSizedCaption(QLabel& label, const QString& text);

}  // namespace quorvane::ui
