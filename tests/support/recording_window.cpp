#include "tests/support/recording_window.h"

#include <algorithm>
#include <stdexcept>

namespace quorvane::support {

const char* nameOf(EditField field) {
    switch (field) {
    case EditField::Edit1: return "Edit1";
    case EditField::SumStr: return "SumStr";
    case EditField::VaryEdit: return "VaryEdit";
    }
    return "?";
}

const char* nameOf(Caption label) {
    switch (label) {
    case Caption::Label4: return "Label4";
    case Caption::PossTot: return "PossTot";
    case Caption::CombTot: return "CombTot";
    case Caption::NumofNum: return "NumofNum";
    case Caption::CombLabel: return "CombLabel";
    case Caption::TotCombLabel: return "TotCombLabel";
    }
    return "?";
}

const char* nameOf(Answer answer) {
    switch (answer) {
    case Answer::Yes: return "Yes";
    case Answer::No: return "No";
    case Answer::Neither: return "Neither";
    }
    return "?";
}

RecordingWindow::RecordingWindow()
    : captions_{{Caption::Label4, "-"},      {Caption::PossTot, "0"},
                {Caption::CombTot, ""},      {Caption::NumofNum, ""},
                {Caption::CombLabel, "0"},   {Caption::TotCombLabel, "0"}} {}

std::string RecordingWindow::editText(EditField field) const {
    auto it = edits_.find(field);
    return it == edits_.end() ? std::string() : it->second;
}

void RecordingWindow::setEditText(EditField field, const std::string& text) {
    edits_[field] = text;
    record(std::string("edit ") + nameOf(field) + " = " + text);
}

void RecordingWindow::focusEdit1() {
    ++focusCount_;
    record("focus Edit1");
}

void RecordingWindow::setCaption(Caption label, const std::string& text) {
    captions_[label] = text;
    record(std::string("caption ") + nameOf(label) + " = " + text);
}

std::string RecordingWindow::caption(Caption label) const { return captions_.at(label); }

void RecordingWindow::numbersAppend(const std::string& text) {
    numbers_.push_back(text);
    record("numbers append " + text);
}

void RecordingWindow::numbersRemove(int index) {
    if (index < 0 || index >= numbersCount()) throw std::out_of_range("numbersRemove: no such entry");
    numbers_.erase(numbers_.begin() + index);
    if (selected_ == index) selected_ = -1;
    else if (selected_ > index) --selected_;
    record("numbers remove " + std::to_string(index));
}

void RecordingWindow::numbersClear() {
    numbers_.clear();
    selected_ = -1;
    record("numbers clear");
}

int RecordingWindow::numbersCount() const { return static_cast<int>(numbers_.size()); }

std::string RecordingWindow::numbersText(int index) const {
    if (index < 0 || index >= numbersCount()) throw std::out_of_range("numbersText: no such entry");
    return numbers_[static_cast<std::size_t>(index)];
}

int RecordingWindow::numbersSelected() const { return selected_; }

void RecordingWindow::numbersSelect(int index) {
    if (index < 0 || index >= numbersCount()) throw std::out_of_range("numbersSelect: no such entry");
    selected_ = index;
    selections_.push_back(index);
    record("numbers select " + std::to_string(index));
}

void RecordingWindow::resultsAppend(const std::string& text) {
    results_.push_back(text);
    record("results append " + text);
}

void RecordingWindow::resultsClear() {
    results_.clear();
    record("results clear");
}

void RecordingWindow::setGaugeMax(int maximum) {
    gaugeMax_ = maximum;
    gaugeProgress_ = std::min(gaugeProgress_, gaugeMax_);
    record("gauge max " + std::to_string(maximum));
}

int RecordingWindow::gaugeMax() const { return gaugeMax_; }

void RecordingWindow::setGaugeProgress(int progress) {
    gaugeProgress_ = std::clamp(progress, 0, std::max(gaugeMax_, 0));
    ++gaugeProgressCalls_;
    if (logEveryStep) record("gauge progress " + std::to_string(gaugeProgress_));
}

void RecordingWindow::showInformation(const std::string& text) {
    informations_.push_back(text);
    record("information " + text);
    // A copy, so the hook may replace itself while it runs.
    if (auto hook = onInformation) hook(text);
}

Answer RecordingWindow::confirm(const std::string& question) {
    questions_.push_back(question);
    gaugeAtQuestions_.push_back(std::to_string(gaugeProgress_) + " of " + std::to_string(gaugeMax_));
    Answer answer = Answer::Yes;
    if (!answers.empty()) {
        answer = answers.front();
        answers.pop_front();
    }
    givenAnswers_.push_back(answer);
    record("confirm " + question + " -> " + nameOf(answer));
    return answer;
}

void RecordingWindow::processEvents() {
    ++processEventsCalls_;
    if (logEveryStep) record("events");
    if (auto hook = onProcessEvents) hook(processEventsCalls_);
}

}  // namespace quorvane::support
