#pragma once
// The window operations for a terminal: the controls are held in memory, the
// lines of each match are written to standard output as it is found, the
// information boxes are collected for the command to report, and the continue
// question is answered by the --max rule.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/progress_line.h"
#include "core/window.h"

namespace quorvane::cli {

class TerminalWindow : public WindowOperations {
public:
    // `out` receives the result lines; `progress` is the line on standard
    // error. `maxMatches`: the match with this number (from 1) is answered No,
    // every earlier one Yes; without it every match is answered Yes.
    TerminalWindow(std::ostream& out, ProgressLine& progress, std::optional<std::int64_t> maxMatches);

    // ---- WindowOperations ------------------------------------------------
    std::string editText(EditField field) const override;
    void setEditText(EditField field, const std::string& text) override;
    void focusEdit1() override {}
    void setCaption(Caption label, const std::string& text) override;
    void numbersAppend(const std::string& text) override;
    void numbersRemove(int index) override;
    void numbersClear() override;
    int numbersCount() const override;
    std::string numbersText(int index) const override;
    int numbersSelected() const override { return selected_; }
    void numbersSelect(int index) override;
    void resultsAppend(const std::string& text) override;   // writes the line
    void resultsClear() override {}                          // printed lines stay printed
    void setGaugeMax(int maximum) override;
    int gaugeMax() const override { return gaugeMax_; }
    void setGaugeProgress(int progress) override;
    void showInformation(const std::string& text) override;  // collected, see takeInformation()
    Answer confirm(const std::string& question) override;    // flushes; Yes, or No at the max-th match
    void processEvents() override;                           // nothing is pending on a terminal

    // ---- What the command reads --------------------------------------------
    std::string caption(Caption label) const;
    // The information box texts shown since the last call, in order.
    std::vector<std::string> takeInformation();
    // Continue questions asked so far: one per match listed.
    std::int64_t questionsAsked() const { return questionsAsked_; }

private:
    std::ostream& out_;
    ProgressLine& progress_;
    std::optional<std::int64_t> maxMatches_;

    std::array<std::string, 3> edits_;
    std::map<Caption, std::string> captions_;
    std::vector<std::string> numbers_;
    int selected_ = -1;
    int gaugeMax_ = 100;
    int gaugeProgress_ = 0;
    std::vector<std::string> information_;
    std::int64_t questionsAsked_ = 0;
};

}  // namespace quorvane::cli
