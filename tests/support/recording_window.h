#pragma once
// A window for tests: it keeps the state of every control the logic touches,
// writes each operation into a log, answers confirmation boxes from a script
// and lets a test run code inside processEvents (to press Stop, Clear, Add or
// Run in the middle of a search, as the user would).

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/window.h"

namespace quorvane::support {

// Names for the log and for test messages.
const char* nameOf(EditField field);
const char* nameOf(Caption label);
const char* nameOf(Answer answer);

class RecordingWindow : public WindowOperations {
public:
    // Opens with the captions the main window has before its first reset:
    // Label4 "-", PossTot "0", CombTot empty, NumofNum empty, CombLabel "0",
    // TotCombLabel "0"; empty edit fields and lists; gauge maximum 100, progress 0.
    RecordingWindow();

    // ---- WindowOperations ---------------------------------------------------
    std::string editText(EditField field) const override;
    void setEditText(EditField field, const std::string& text) override;
    void focusEdit1() override;
    void setCaption(Caption label, const std::string& text) override;
    void numbersAppend(const std::string& text) override;
    void numbersRemove(int index) override;   // the selection follows its entry; removing it clears it
    void numbersClear() override;             // also clears the selection
    int numbersCount() const override;
    std::string numbersText(int index) const override;
    int numbersSelected() const override;
    void numbersSelect(int index) override;
    void resultsAppend(const std::string& text) override;
    void resultsClear() override;
    void setGaugeMax(int maximum) override;   // a progress above the new maximum comes down to it
    int gaugeMax() const override;
    void setGaugeProgress(int progress) override;  // held between 0 and the maximum
    void showInformation(const std::string& text) override;
    Answer confirm(const std::string& question) override;  // next scripted answer, Yes when none is left
    void processEvents() override;            // counts the call, then runs the hook

    // ---- What a test sets up --------------------------------------------------
    // The answers the confirmation boxes give, in order; Yes once it is empty.
    std::deque<Answer> answers;
    // Runs inside processEvents with the number of the call (from 1). The hook
    // may call any handler, including the ones that call processEvents again.
    std::function<void(long call)> onProcessEvents;
    // Runs inside showInformation after the message is recorded (the box is
    // "open" while it runs).
    std::function<void(const std::string& text)> onInformation;
    // When false, gauge progress and processEvents calls are counted but not
    // logged (keeps the log small for long searches).
    bool logEveryStep = true;

    // ---- What a test reads ------------------------------------------------------
    std::string caption(Caption label) const;
    const std::vector<std::string>& numbers() const { return numbers_; }
    const std::vector<std::string>& results() const { return results_; }
    int gaugeProgress() const { return gaugeProgress_; }
    // Every information box text and every question, in order.
    const std::vector<std::string>& informations() const { return informations_; }
    const std::vector<std::string>& questions() const { return questions_; }
    // The answers actually given, one per question.
    const std::vector<Answer>& givenAnswers() const { return givenAnswers_; }
    // What the gauge showed while each question was asked: "progress of maximum".
    const std::vector<std::string>& gaugeAtQuestions() const { return gaugeAtQuestions_; }
    int focusCount() const { return focusCount_; }
    long processEventsCalls() const { return processEventsCalls_; }
    long gaugeProgressCalls() const { return gaugeProgressCalls_; }
    // Every entry select, in order (LoadEntryValues walks down the list).
    const std::vector<int>& selections() const { return selections_; }
    // One line per operation, e.g. "caption CombLabel = 3 of 7",
    // "information Stop Button Pressed", "confirm Success..Continue Searching? -> No".
    const std::vector<std::string>& log() const { return log_; }
    void clearLog() { log_.clear(); }

    // A test playing the user who clicks an entry.
    void userSelects(int index) { selected_ = index; }
    // A test playing the user who types into a field (not logged).
    void userTypes(EditField field, const std::string& text) { edits_[field] = text; }

private:
    void record(std::string line) { log_.push_back(std::move(line)); }

    std::map<EditField, std::string> edits_;
    std::map<Caption, std::string> captions_;
    std::vector<std::string> numbers_;
    int selected_ = -1;
    std::vector<std::string> results_;
    int gaugeMax_ = 100;
    int gaugeProgress_ = 0;
    std::vector<std::string> informations_;
    std::vector<std::string> questions_;
    std::vector<Answer> givenAnswers_;
    std::vector<std::string> gaugeAtQuestions_;
    std::vector<int> selections_;
    int focusCount_ = 0;
    long processEventsCalls_ = 0;
    long gaugeProgressCalls_ = 0;
    std::vector<std::string> log_;
};

}  // namespace quorvane::support
