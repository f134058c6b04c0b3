#include "cli/progress_line.h"

#include <algorithm>
#include <utility>

namespace quorvane::cli {
namespace {

using namespace std::chrono_literals;

constexpr auto kQuietStart = 1s;         // a run shorter than this shows nothing
constexpr auto kRedrawInterval = 100ms;  // a terminal needs no more than 10 redraws a second

std::int64_t ceilDiv(std::int64_t a, std::int64_t b) { return (a + b - 1) / b; }

}  // namespace

ProgressLine::ProgressLine(std::ostream& out, bool enabled, Clock clock)
    : out_(out), enabled_(enabled), clock_(std::move(clock)) {}

void ProgressLine::start() {
    if (!enabled_) return;
    running_ = true;
    drawnOnce_ = false;
    started_ = clock_();
    lastMaximum_ = -1;  // the first update works the figures out
}

void ProgressLine::updateRunning(std::int64_t progress, std::int64_t maximum, std::int64_t matches) {
    if (progress >= low_ && progress < high_ && maximum == lastMaximum_ && matches == lastMatches_) return;

    // The figures changed: the range of progress values that show this tenth
    // of a percent. floor(x * 1000 / max) == p exactly for x in
    // [ceil(p * max / 1000), ceil((p + 1) * max / 1000)); x * 1000 stays below
    // 2^41 because the gauge never passes 2^31.
    std::int64_t permille = 1000;
    if (maximum > 0) permille = std::clamp<std::int64_t>(progress * 1000 / maximum, 0, 1000);
    low_ = maximum > 0 ? ceilDiv(permille * maximum, 1000) : progress;
    high_ = maximum > 0 ? ceilDiv((permille + 1) * maximum, 1000) : progress + 1;
    if (progress < low_ || progress >= high_) { low_ = progress; high_ = progress + 1; }  // outside the gauge
    lastMaximum_ = maximum;
    lastMatches_ = matches;

    auto now = clock_();
    if (now - started_ < kQuietStart) return;
    // Also after a wipe: a listing of many matches wipes the line at every
    // match, and redrawing it at once would write the line for each of them.
    if (drawnOnce_ && now - lastDrawn_ < kRedrawInterval) return;
    drawnOnce_ = true;
    lastDrawn_ = now;
    draw(textFor(permille, matches));
}

void ProgressLine::clear() {
    if (!shown()) return;
    out_ << '\r' << std::string(shownWidth_, ' ') << '\r' << std::flush;
    shownWidth_ = 0;
    lastMaximum_ = -1;  // redraw at the next update
}

void ProgressLine::finish() {
    clear();
    running_ = false;
}

std::string ProgressLine::textFor(std::int64_t permille, std::int64_t matches) {
    return "Searching... " + std::to_string(permille / 10) + "." + std::to_string(permille % 10) +
           "% done, " + std::to_string(matches) + (matches == 1 ? " match" : " matches");
}

void ProgressLine::draw(const std::string& text) {
    if (firstDraw_) std::exchange(firstDraw_, nullptr)();
    // Spaces wipe what a longer earlier text left standing.
    std::size_t pad = shownWidth_ > text.size() ? shownWidth_ - text.size() : 0;
    out_ << '\r' << text << std::string(pad, ' ') << std::flush;
    shownWidth_ = text.size() + pad;
}

}  // namespace quorvane::cli
