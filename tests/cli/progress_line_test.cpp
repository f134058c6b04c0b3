// The progress line of a long run, driven by a fake clock.
#include "cli/progress_line.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>

#include "cli/terminal_window.h"

namespace {

using namespace std::chrono_literals;
using quorvane::cli::ProgressLine;
using quorvane::cli::TerminalWindow;
using TimePoint = std::chrono::steady_clock::time_point;

class ProgressLineTest : public ::testing::Test {
protected:
    ProgressLine::Clock clock() {
        return [this] {
            ++clockReads;
            return now;
        };
    }

    std::ostringstream err;
    TimePoint now{};
    int clockReads = 0;
};

TEST(Issue5_ProgressText, HeaderExamples) {
    EXPECT_EQ(ProgressLine::textFor(372, 2), "Searching... 37.2% done, 2 matches");
    EXPECT_EQ(ProgressLine::textFor(1000, 1), "Searching... 100.0% done, 1 match");
    EXPECT_EQ(ProgressLine::textFor(0, 0), "Searching... 0.0% done, 0 matches");
}

TEST_F(ProgressLineTest, Issue5_NothingWhenNotATerminal) {
    ProgressLine line(err, false, clock());
    line.start();
    now += 5s;
    line.update(500, 1000, 0);
    line.finish();
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(clockReads, 0);
}

TEST_F(ProgressLineTest, Issue5_QuietForTheFirstSecondThenDrawnAndWipedAtTheEnd) {
    ProgressLine line(err, true, clock());
    line.start();
    now += 999ms;
    line.update(100, 1000, 0);
    EXPECT_EQ(err.str(), "");

    now += 2ms;
    line.update(372, 1000, 2);
    EXPECT_EQ(err.str(), "\rSearching... 37.2% done, 2 matches");

    line.finish();
    EXPECT_EQ(err.str(), "\rSearching... 37.2% done, 2 matches\r" + std::string(34, ' ') + "\r");
    now += 1s;
    line.update(999, 1000, 2);  // after the end nothing more is drawn
    EXPECT_FALSE(line.shown());
}

// A 30-entry search updates the gauge about a billion times; while the shown
// tenth of a percent stays, the clock is not even read.
TEST_F(ProgressLineTest, Issue5_SameTenthOfAPercentDoesNotReadTheClock) {
    ProgressLine line(err, true, clock());
    line.start();
    now += 2s;
    line.update(0, 1'000'000, 0);
    int readsAfterFirst = clockReads;
    for (int progress = 1; progress < 1000; ++progress) line.update(progress, 1'000'000, 0);
    EXPECT_EQ(clockReads, readsAfterFirst);
    line.update(1000, 1'000'000, 0);  // 0.1%: a new figure
    EXPECT_EQ(clockReads, readsAfterFirst + 1);
}

TEST_F(ProgressLineTest, Issue5_RedrawnAtMostEveryTenthOfASecond) {
    ProgressLine line(err, true, clock());
    line.start();
    now += 2s;
    line.update(1, 10, 0);
    now += 50ms;
    line.update(2, 10, 0);
    EXPECT_EQ(err.str(), "\rSearching... 10.0% done, 0 matches");
    now += 50ms;
    line.update(3, 10, 0);
    EXPECT_EQ(err.str(), "\rSearching... 10.0% done, 0 matches\rSearching... 30.0% done, 0 matches");
}

TEST_F(ProgressLineTest, Issue5_ShorterTextWipesTheRestOfTheLonger) {
    ProgressLine line(err, true, clock());
    line.start();
    now += 2s;
    line.update(1, 1, 12);   // "Searching... 100.0% done, 12 matches": 36 characters
    err.str("");
    now += 1s;
    line.update(0, 1, 1);    // "Searching... 0.0% done, 1 match": 31 characters
    EXPECT_EQ(err.str(), "\rSearching... 0.0% done, 1 match" + std::string(5, ' '));
}

// On a terminal standard output and error share the screen: a match's line
// first wipes the progress line, so the two never run together.
TEST_F(ProgressLineTest, Issue5_ResultLineWipesTheProgressLineFirst) {
    std::ostringstream screen;
    ProgressLine line(screen, true, clock());
    TerminalWindow window(screen, line, std::nullopt);
    window.setGaugeMax(4);
    line.start();
    now += 2s;
    window.setGaugeProgress(2);
    window.resultsAppend("30.00");
    EXPECT_EQ(screen.str(), "\rSearching... 50.0% done, 0 matches\r" + std::string(34, ' ') + "\r30.00\n");
}


// A listing of many matches wipes the line at each match: it comes back only
// after its tenth of a second, not at once for every match.
TEST_F(ProgressLineTest, Issue12_AWipedLineWaitsForItsTenthOfASecond) {
    ProgressLine line(err, true, clock());
    line.start();
    now += 2s;
    line.update(1, 10, 0);
    line.clear();
    err.str("");
    now += 10ms;
    line.update(1, 10, 1);
    EXPECT_EQ(err.str(), "");
    now += 90ms;
    line.update(1, 10, 2);
    EXPECT_EQ(err.str(), "\rSearching... 10.0% done, 2 matches");
}

}  // namespace
