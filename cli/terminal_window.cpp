#include "cli/terminal_window.h"

#include <time.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

#include "cli/short_text.h"
#include "core/match.h"

namespace quorvane::cli {

TerminalWindow::TerminalWindow(std::ostream& out, ProgressLine& progress,
                               std::optional<std::int64_t> maxMatches)
    : out_(out), progress_(progress), maxMatches_(maxMatches) {}

std::string TerminalWindow::editText(EditField field) const {
    return edits_[static_cast<std::size_t>(field)];
}

void TerminalWindow::setEditText(EditField field, const std::string& text) {
    edits_[static_cast<std::size_t>(field)] = text;
}

void TerminalWindow::setCaption(Caption label, const std::string& text) {
    captions_.at(static_cast<std::size_t>(label)) = text;
}

std::string TerminalWindow::caption(Caption label) const {
    return captions_.at(static_cast<std::size_t>(label));
}

void TerminalWindow::numbersAppend(const std::string& text) { numbers_.push_back(text); }

void TerminalWindow::numbersRemove(int index) {
    if (index < 0 || index >= numbersCount()) return;
    numbers_.erase(numbers_.begin() + index);
    if (selected_ == index) selected_ = -1;
    else if (selected_ > index) --selected_;
}

void TerminalWindow::numbersClear() {
    numbers_.clear();
    selected_ = -1;
}

int TerminalWindow::numbersCount() const { return static_cast<int>(numbers_.size()); }

std::string TerminalWindow::numbersText(int index) const {
    return numbers_.at(static_cast<std::size_t>(index));
}

void TerminalWindow::numbersSelect(int index) {
    selected_ = (index >= 0 && index < numbersCount()) ? index : -1;
}

namespace {
constexpr auto kFlushInterval = std::chrono::milliseconds(100);
}

void TerminalWindow::flushEvery100ms(Clock clock) { clock_ = std::move(clock); }

std::chrono::steady_clock::time_point TerminalWindow::coarseSteadyNow() {
#ifdef CLOCK_MONOTONIC_COARSE
    // The same clock as steady_clock's (CLOCK_MONOTONIC), read at its last tick.
    timespec now{};
    if (clock_gettime(CLOCK_MONOTONIC_COARSE, &now) == 0) {
        return std::chrono::steady_clock::time_point(std::chrono::seconds(now.tv_sec) +
                                                     std::chrono::nanoseconds(now.tv_nsec));
    }
#endif
    return std::chrono::steady_clock::now();
}

void TerminalWindow::stopSearchWhen(ReconcileState& state, std::function<bool()> stopWhen) {
    state_ = &state;
    stopWhen_ = std::move(stopWhen);
}

// Each line goes out as it comes, the progress line wiped first where they
// share its terminal.
void TerminalWindow::resultsAppend(const std::string& text) {
    firstOutput();
    if (wipeProgress_) progress_.clear();
    out_ << text << '\n';
    pending_ = true;
}

// A match's lines go out in one write of one piece of memory: a million
// matches of 1..30 take one stream call each instead of two per line.
void TerminalWindow::resultsAppendMatch(const MatchLines& match) {
    firstOutput();
    if (wipeProgress_) progress_.clear();
    if (match.total) captions_[static_cast<std::size_t>(Caption::CombTot)] = *match.total;
    if (listener_) {
        MatchLines listed = match;
        listed.total = &captions_[static_cast<std::size_t>(Caption::CombTot)];
        listener_(listed);
    } else {
        static constexpr std::string_view kSeparatorLine = "-----\n";
        // Room for the longest a match can be, and a margin: a short value
        // goes in one copy of 16 bytes (cli/short_text.h), not a call of
        // memmove: 10 % of listing the million matches of 1..30 with the sum 131.
        const std::size_t room = match.values.size() * (kShortText + 1) + kSeparatorLine.size() + kShortText;
        if (matchText_.size() < room) matchText_.resize(room);
        char* at = matchText_.data();
        for (const std::string* value : match.values) {
            if (!isShortText(*value)) {
                const auto used = static_cast<std::size_t>(at - matchText_.data());
                if (matchText_.size() < used + value->size() + room) matchText_.resize(used + value->size() + room);
                at = matchText_.data() + used;
            }
            at = putText(at, *value);
            *at++ = '\n';
        }
        at = std::copy(kSeparatorLine.begin(), kSeparatorLine.end(), at);
        const std::size_t size = static_cast<std::size_t>(at - matchText_.data());
        const auto length = static_cast<std::streamsize>(size);
        if (!out_ || out_.rdbuf()->sputn(matchText_.data(), length) != length) out_.setstate(std::ios::badbit);
    }
    pending_ = true;
}

void TerminalWindow::flush() {
    out_.flush();
    pending_ = false;
    flushedOnce_ = true;
    if (clock_) lastFlush_ = clock_();
}

void TerminalWindow::setGaugeMax(int maximum) {
    gaugeMax_ = std::max(maximum, 0);
    gaugeProgress_ = std::min(gaugeProgress_, gaugeMax_);
}

void TerminalWindow::setGaugeProgress(int progress) {
    gaugeProgress_ = std::clamp(progress, 0, gaugeMax_);
    progress_.update(gaugeProgress_, gaugeMax_, questionsAsked_);
}

void TerminalWindow::showInformation(const std::string& text) { information_.push_back(text); }

std::vector<std::string> TerminalWindow::takeInformation() { return std::exchange(information_, {}); }

Answer TerminalWindow::confirm(const std::string& /*question*/) {
    firstOutput();
    // The question follows the lines of each match. A flush per line costs a
    // system call each: listing every subset of 1..30 that sums to 100 (18.6
    // million lines) took 10.5 s that way, 2.3 s with one flush per match.
    // At the 100 ms pace the large buffer goes out in a few big writes:
    // 10^5 matches of 1..30 (sum 0, variance 1e30) take 56 writes instead of
    // 100,001.
    if (!clock_ || !flushedOnce_) {
        flush();
    } else {
        askedAt_ = clock_();
        if (*askedAt_ - lastFlush_ >= kFlushInterval) flush();
    }
    ++questionsAsked_;
    if (shouldStop()) return Answer::No;
    return (maxMatches_ && questionsAsked_ >= *maxMatches_) ? Answer::No : Answer::Yes;
}

void TerminalWindow::processEvents() {
    progress_.update(gaugeProgress_, gaugeMax_, questionsAsked_);
    // Right after a question the time it read is current enough.
    const std::optional<std::chrono::steady_clock::time_point> askedAt = std::exchange(askedAt_, std::nullopt);
    if (pending_ && clock_ && askedAt.value_or(clock_()) - lastFlush_ >= kFlushInterval) flush();
    if (state_ && shouldStop()) state_->StopRequested = true;
}

}  // namespace quorvane::cli
