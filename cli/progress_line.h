#pragma once
// The progress line a long search shows on a terminal: one line on standard
// error, rewritten in place ("\r"), e.g. "Searching... 37.2% done, 2 matches".
//
// It appears only when it is enabled (standard error is a terminal) and the
// run has lasted longer than a second, is redrawn at most every 100 ms (also
// after a wipe) and
// only when the shown tenth of a percent or the match count changes, and is
// wiped (overwritten with spaces) before any other output and at the end.
// update() is called after every combination of a search, up to 2^30 times,
// so while the shown figures stay the same it costs four integer compares: the
// progress is held against the range of gauge values that show the same tenth
// of a percent, worked out once per change.

#include <chrono>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

namespace quorvane::cli {

class ProgressLine {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // `clock` is read only when the shown figures change; tests pass a fake.
    ProgressLine(std::ostream& out, bool enabled, Clock clock = &std::chrono::steady_clock::now);

    // A run begins now.
    void start();
    // Called once, before the line is first drawn.
    void onFirstDraw(std::function<void()> callback) { firstDraw_ = std::move(callback); }
    // The gauge stands at `progress` of `maximum`, with `matches` listed so
    // far. Inline where no line is shown at all (output not on a terminal):
    // a listing asks three times per match.
    void update(std::int64_t progress, std::int64_t maximum, std::int64_t matches) {
        if (running_) updateRunning(progress, maximum, matches);
    }
    // Wipes the line if one is shown; the next update may draw it again.
    void clear();
    // The run is over: wipes the line and draws no more.
    void finish();

    bool shown() const { return shownWidth_ > 0; }

    // The text for a gauge at `permille` tenths of a percent:
    //   (372, 2) -> "Searching... 37.2% done, 2 matches"
    //   (1000, 1) -> "Searching... 100.0% done, 1 match"
    //   (0, 0) -> "Searching... 0.0% done, 0 matches"
    static std::string textFor(std::int64_t permille, std::int64_t matches);

private:
    void updateRunning(std::int64_t progress, std::int64_t maximum, std::int64_t matches);
    void draw(const std::string& text);

    std::ostream& out_;
    bool enabled_;
    bool running_ = false;
    Clock clock_;
    std::chrono::steady_clock::time_point started_{};
    std::chrono::steady_clock::time_point lastDrawn_{};
    bool drawnOnce_ = false;
    // The figures last worked out: progress in [low_, high_) shows the same
    // tenth of a percent of lastMaximum_.
    std::int64_t low_ = 0;
    std::int64_t high_ = 0;
    std::int64_t lastMaximum_ = -1;
    std::int64_t lastMatches_ = -1;
    std::size_t shownWidth_ = 0;
    std::function<void()> firstDraw_;
};

}  // namespace quorvane::cli
