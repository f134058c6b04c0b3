#pragma once
// The window operations for a terminal: the controls are held in memory, the
// lines of each match are written to standard output as it is found, the
// information boxes are collected for the command to report, and the continue
// question is answered by the --max rule.
//
// Output pace: by default each match is flushed before its question. With
// flushEvery100ms() a match is flushed when it is the first one or at least
// 100 ms have passed since the last flush, and a match still unflushed goes
// out at the first event pause 100 ms after the last flush, so a reader of a
// pipe sees it promptly while a fast search writes in large blocks.
//
// Stopping: the search ends early (the continue question answered No, and
// StopRequested set at the next event pause, as the Stop button does) once
// the output stream has failed or stopWhen() says so (a signal).

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "cli/progress_line.h"
#include "core/state.h"
#include "core/window.h"

namespace quorvane::cli {

class TerminalWindow : public WindowOperations {
public:
    // `out` receives the result lines; `progress` is the line on standard
    // error. `maxMatches`: the match with this number (from 1) is answered No,
    // every earlier one Yes; without it every match is answered Yes.
    TerminalWindow(std::ostream& out, ProgressLine& progress, std::optional<std::int64_t> maxMatches);

    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    // One match as the run lists it (its combination, the values' lines
    // before "-----", CombTot's caption after it); without a listener its
    // lines are written as the result list shows them. Lines appended one at
    // a time (resultsAppend) are always written as they come.
    using MatchListed = std::function<void(const MatchLines& match)>;

    // `readsTotals`: whether the listener reads CombTot's caption of each
    // match; where it does not (the text's --rows), the total is made once,
    // for the last match, as without a listener.
    void onMatchListed(MatchListed listener, bool readsTotals = true) {
        listener_ = std::move(listener);
        listenerReadsTotals_ = readsTotals;
    }
    // Flushes a match only when 100 ms have passed since the last flush (see above).
    void flushEvery100ms(Clock clock = &coarseSteadyNow);
    // The monotonic clock at its coarse resolution (4 ms on Linux): a 100 ms
    // pace needs no finer, and it reads in about 25 ns where the fine one
    // took 150 ns on the build machine's virtual clock, at every match.
    static std::chrono::steady_clock::time_point coarseSteadyNow();
    // Whether a match's lines wipe the progress line first (the default):
    // only where they go to its terminal; written elsewhere, they leave it
    // standing.
    void wipeProgressForMatches(bool wipe) { wipeProgress_ = wipe; }
    // Called once, before the first result line or question (the first match).
    void onFirstOutput(std::function<void()> callback) { firstOutput_ = std::move(callback); }
    // The search of `state` ends early when the output has failed or `stopWhen` is true.
    void stopSearchWhen(ReconcileState& state, std::function<bool()> stopWhen);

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
    void resultsAppend(const std::string& text) override;   // the line goes out at once
    void resultsClear() override {}                          // printed lines stay printed
    bool takesWholeMatches() const override { return true; }
    bool readsMatchTotals() const override { return listener_ && listenerReadsTotals_; }
    void resultsAppendMatch(const MatchLines& match) override;  // to the listener, or its lines
    void setGaugeMax(int maximum) override;
    int gaugeMax() const override { return gaugeMax_; }
    void setGaugeProgress(int progress) override;
    void showInformation(const std::string& text) override;  // collected, see takeInformation()
    Answer confirm(const std::string& question) override;    // flushes; Yes, or No at the max-th match
    void processEvents() override;                           // the progress line, a late flush, a stop

    // ---- What the command reads --------------------------------------------
    std::string caption(Caption label) const;
    // The information box texts shown since the last call, in order.
    std::vector<std::string> takeInformation();
    // Continue questions asked so far: one per match listed.
    std::int64_t questionsAsked() const { return questionsAsked_; }
    // The output stream has failed (a write or a flush).
    bool outputFailed() const { return !out_; }

private:
    bool shouldStop() const { return outputFailed() || (stopWhen_ && stopWhen_()); }
    void firstOutput() {
        if (firstOutput_) std::exchange(firstOutput_, nullptr)();
    }
    void flush();

    std::ostream& out_;
    ProgressLine& progress_;
    std::optional<std::int64_t> maxMatches_;

    std::array<std::string, 3> edits_;
    // One slot per label, in the order of Caption; a match writes CombTot
    // after every addition, so this is written far more often than read.
    std::array<std::string, 6> captions_;
    std::vector<std::string> numbers_;
    int selected_ = -1;
    int gaugeMax_ = 100;
    int gaugeProgress_ = 0;
    std::vector<std::string> information_;
    std::int64_t questionsAsked_ = 0;

    bool wipeProgress_ = true;
    std::function<void()> firstOutput_;
    MatchListed listener_;
    bool listenerReadsTotals_ = true;
    std::string matchText_;          // the lines of one match, written at once
    Clock clock_;                    // set: flush at most every 100 ms
    bool flushedOnce_ = false;
    bool pending_ = false;           // a match was written and not flushed
    std::chrono::steady_clock::time_point lastFlush_{};
    // The time the last question read, for the event pause that follows it
    // (one clock read a match instead of two); none once that pause used it.
    std::optional<std::chrono::steady_clock::time_point> askedAt_;
    ReconcileState* state_ = nullptr;
    std::function<bool()> stopWhen_;
};

}  // namespace quorvane::cli
