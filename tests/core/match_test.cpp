// The report of a match.

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include "amount/errors.h"
#include "amount/text.h"
#include "core/match.h"
#include "core/engine.h"
#include "core/search.h"
#include "tests/core/core_fixture.h"

namespace quorvane {
namespace {

class ShowMatchTest : public CoreTest {
protected:
    // Loads the values and flags as a run would have them.
    void loadCombination(const Texts& values, const std::vector<std::int32_t>& flags) {
        state.RunEntryCount = static_cast<std::int32_t>(values.size());
        for (std::size_t i = 0; i < values.size(); ++i) {
            state.EntryValues[i] = parseAmount(values[i]);
            state.SelectionFlags[i] = flags[i];
        }
    }
};

TEST_F(ShowMatchTest, ListsTheFlaggedValuesInListOrder) {
    loadCombination({"10", "7", "2.5"}, {1, 0, 1});
    ShowMatch(state, window);
    EXPECT_EQ(window.results(), (Texts{"10.00", "2.50", "-----"}));
    EXPECT_EQ(window.caption(Caption::CombTot), "12.50");
    EXPECT_EQ(window.caption(Caption::Label4), "Success");
    EXPECT_TRUE(state.SuccessFound);
    EXPECT_EQ(state.CombinationTotal, parseAmount("12.5"));
    // CombTot follows the running total line by line.
    EXPECT_EQ(window.log(), (Texts{"caption Label4 = Success", "results append 10.00", "caption CombTot = 10.00",
                                   "results append 2.50", "caption CombTot = 12.50", "results append -----"}));
}

TEST_F(ShowMatchTest, SecondMatchIsAppendedBelowTheFirst) {
    loadCombination({"10", "20", "30"}, {0, 0, 1});
    ShowMatch(state, window);
    loadCombination({"10", "20", "30"}, {1, 1, 0});
    ShowMatch(state, window);
    EXPECT_EQ(window.results(), (Texts{"30.00", "-----", "10.00", "20.00", "-----"}));
    EXPECT_EQ(window.caption(Caption::CombTot), "30.00");
    EXPECT_EQ(state.CombinationTotal, parseAmount("30"));
}

TEST_F(ShowMatchTest, EmptyCombinationListsOnlyTheSeparator) {
    window.setCaption(Caption::CombTot, "99.00");
    loadCombination({}, {});
    ShowMatch(state, window);
    EXPECT_EQ(window.results(), Texts{"-----"});
    EXPECT_EQ(window.caption(Caption::CombTot), "99.00");
    EXPECT_EQ(window.caption(Caption::Label4), "Success");
    EXPECT_EQ(state.CombinationTotal, Real48());
}

TEST_F(ShowMatchTest, TotalRoundsAfterEveryAdditionLikeTheSearch) {
    // 10.10 + 20.20 rounds to 2^-35 above the rounded 30.30; the report shows the tested total.
    loadCombination({"10.10", "20.20"}, {1, 1});
    ShowMatch(state, window);
    EXPECT_EQ(state.CombinationTotal, parseAmount("10.10") + parseAmount("20.20"));
    EXPECT_NE(state.CombinationTotal, parseAmount("30.30"));
    EXPECT_EQ(window.caption(Caption::CombTot), "30.30");
}

// ---- The marks on the matched entries ---------------------------------------------------

struct MatchedCase {
    std::string name;
    std::int32_t runEntryCount;
    std::vector<std::int32_t> flags;
    std::vector<int> entries;
};
void PrintTo(const MatchedCase& row, std::ostream* os) { *os << row.name; }

class MatchedEntriesOf : public ::testing::TestWithParam<MatchedCase> {};

TEST_P(MatchedEntriesOf, TheFlaggedSlotsOfTheRun) {
    const MatchedCase& c = GetParam();
    ReconcileState state;
    state.RunEntryCount = c.runEntryCount;
    for (std::size_t i = 0; i < c.flags.size(); ++i) state.SelectionFlags[i] = c.flags[i];
    EXPECT_EQ(MatchedEntries(state), c.entries);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MatchedEntriesOf,
    ::testing::Values(MatchedCase{"FirstAndLast", 3, {1, 0, 1}, {0, 2}},
                      MatchedCase{"LastTwo", 3, {0, 1, 1}, {1, 2}},
                      MatchedCase{"SlotsBeyondTheRunTakeNoPart", 2, {0, 1, 1}, {1}},
                      MatchedCase{"EmptyList", 0, {1, 1}, {}},
                      MatchedCase{"AllThirty", 30, std::vector<std::int32_t>(30, 1),
                                  {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                   15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29}}),
    rowName<MatchedCase>);

// A recording window that also keeps the marks: each call, and the marks
// standing when each question is asked.
class MarkingWindow : public RecordingWindow {
public:
    bool showsMarks() const override { return true; }
    void numbersMark(const std::vector<int>& entries) override {
        calls.push_back(entries);
        marked = entries;
    }
    Answer confirm(const std::string& question) override {
        markedWhenAsked.push_back(marked);
        return RecordingWindow::confirm(question);
    }
    std::vector<std::vector<int>> calls;
    std::vector<int> marked;
    std::vector<std::vector<int>> markedWhenAsked;
};

TEST(ShowMatchMarks, TheEntriesOfTheCombinationAfterListingIt) {
    ReconcileState state;
    MarkingWindow window;
    state.RunEntryCount = 3;
    state.SelectionFlags = {1, 0, 1};
    ShowMatch(state, window);
    EXPECT_EQ(window.calls, (std::vector<std::vector<int>>{{0, 2}}));
    EXPECT_EQ(window.log().back(), "results append -----");  // nothing else in the log moved
}

struct LoopRow {
    std::string name;
    SearchLoop loop;
};
void PrintTo(const LoopRow& row, std::ostream* os) { *os << row.name; }

class MarksDuringARun : public ::testing::TestWithParam<LoopRow> {};

// Entries 10, 10 and 20 with the sum 30: combination 6 (entries 1 and 2)
// and combination 5 (entries 0 and 2) both match, with the same amounts
// listed; the marks tell the two tens apart.
TEST_P(MarksDuringARun, MoveWithEachMatchAndStayAfterTheLast) {
    ReconcileState state;
    MarkingWindow window;
    ClearBtnClick(state, window);
    for (const char* amount : {"10", "10", "20"}) {
        window.userTypes(EditField::Edit1, amount);
        AddBtnClick(state, window);
    }
    window.userTypes(EditField::SumStr, "30");
    run1Click(state, window, GetParam().loop);
    EXPECT_EQ(window.results(), (Texts{"10.00", "20.00", "-----", "10.00", "20.00", "-----"}));
    EXPECT_EQ(window.markedWhenAsked, (std::vector<std::vector<int>>{{1, 2}, {0, 2}}));
    EXPECT_EQ(window.marked, (std::vector<int>{0, 2}));
    EXPECT_EQ(window.calls.size(), 2U);  // one per match, none for the combinations that failed
    EXPECT_EQ(window.caption(Caption::CombLabel), "7 of 7");
}

INSTANTIATE_TEST_SUITE_P(Loops, MarksDuringARun,
                         ::testing::Values(LoopRow{"Literal", &SearchLiteral}, LoopRow{"Default", defaultSearchLoop()}),
                         rowName<LoopRow>);

// A window that takes whole matches, as a terminal does: each match's lines
// go to the result list at once, and CombTot when it is given.
class WholeMatchWindow : public RecordingWindow {
public:
    explicit WholeMatchWindow(bool readsTotals) : readsTotals_(readsTotals) {}
    bool takesWholeMatches() const override { return true; }
    bool readsMatchTotals() const override { return readsTotals_; }
    void resultsAppendMatch(const MatchLines& match) override {
        combinations.push_back(match.combination);
        for (const std::string* value : match.values) resultsAppend(*value);
        resultsAppend(kMatchSeparator);
        if (match.total) setCaption(Caption::CombTot, *match.total);
    }
    std::vector<std::int64_t> combinations;

private:
    bool readsTotals_;
};

struct WholeRunCase {
    const char* name;
    Texts entries;
    std::string sum, variance;
    std::deque<Answer> answers;
};

class Issue25_WholeMatches : public ::testing::TestWithParam<WholeRunCase> {};

// The same run with a window that takes each line and one that takes whole
// matches (reading totals or not) leaves the same result list, captions and
// state: the flags, digit texts and total of the last match are made when
// the run ends.
TEST_P(Issue25_WholeMatches, LeaveWhatTheLineByLineReportLeaves) {
    const WholeRunCase& c = GetParam();
    const auto run = [&](RecordingWindow& window, ReconcileState& state) {
        ClearBtnClick(state, window);
        for (const std::string& text : c.entries) {
            window.userTypes(EditField::Edit1, text);
            AddBtnClick(state, window);
        }
        window.userTypes(EditField::SumStr, c.sum);
        window.userTypes(EditField::VaryEdit, c.variance);
        window.answers = c.answers;
        try {
            run1Click(state, window);
        } catch (const AmountError&) {
        }
    };
    ReconcileState lineState;
    RecordingWindow lines;
    run(lines, lineState);
    for (const bool readsTotals : {true, false}) {
        ReconcileState state;
        WholeMatchWindow whole(readsTotals);
        run(whole, state);
        EXPECT_EQ(whole.results(), lines.results());
        for (const Caption label : {Caption::CombTot, Caption::Label4, Caption::CombLabel, Caption::PossTot}) {
            EXPECT_EQ(whole.caption(label), lines.caption(label));
        }
        EXPECT_EQ(state.SelectionFlags, lineState.SelectionFlags);
        EXPECT_EQ(state.HexDigitBuffer, lineState.HexDigitBuffer);
        EXPECT_EQ(state.BinaryDigitText, lineState.BinaryDigitText);
        EXPECT_EQ(state.CombinationTotal, lineState.CombinationTotal);
        EXPECT_EQ(state.SuccessFound, lineState.SuccessFound);
        EXPECT_EQ(state.UnbuiltFlags, -1);
        EXPECT_EQ(state.UnshownTotal, -1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, Issue25_WholeMatches,
    ::testing::Values(
        WholeRunCase{"EveryMatchOfALongList", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}, "20", "0", {}},
        WholeRunCase{"StoppedAtTheThirdMatch", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}, "20", "0",
                     {Answer::Yes, Answer::Yes, Answer::No}},
        WholeRunCase{"ShortListTakesTheLiteralRun", {"10", "20", "30"}, "30", "0", {Answer::Yes, Answer::No}},
        WholeRunCase{"NoMatch", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}, "0.5", "0", {}},
        WholeRunCase{"OverflowAfterAMatch",
                     {"1E38", "-1E38", "1E38", "1", "1", "1", "1", "1", "1", "1", "1", "1"}, "1E38", "0", {}}),
    rowName<WholeRunCase>);

}  // namespace
}  // namespace quorvane
