// The reset and the editing of the numbers list.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "amount/text.h"
#include "core/number_list.h"
#include "tests/core/core_fixture.h"

namespace quorvane {
namespace {

// ---- The reset -----------------------------------------------------------------

// What the window shows after every reset, whatever it showed before.
void expectResetDisplays(const RecordingWindow& window) {
    EXPECT_EQ(window.caption(Caption::Label4), "");
    EXPECT_EQ(window.caption(Caption::PossTot), "");
    EXPECT_EQ(window.caption(Caption::CombTot), "0");
    EXPECT_EQ(window.caption(Caption::NumofNum), "");
    EXPECT_EQ(window.caption(Caption::CombLabel), "0");
    EXPECT_EQ(window.caption(Caption::TotCombLabel), "0");
    EXPECT_EQ(window.editText(EditField::VaryEdit), "0");
    EXPECT_EQ(window.editText(EditField::SumStr), "");
    EXPECT_TRUE(window.numbers().empty());
    EXPECT_TRUE(window.results().empty());
    EXPECT_EQ(window.gaugeProgress(), 0);
}

TEST(ClearBtnClick, OpensTheWindowInTheStartState) {
    ReconcileState state;
    RecordingWindow window;  // design-time captions: Label4 "-", PossTot "0"
    ClearBtnClick(state, window);
    expectResetDisplays(window);
    EXPECT_TRUE(window.informations().empty());
}

TEST_F(CoreTest, ClearAfterAMatchResetsAndUnlocks) {
    addEntries({"10", "20", "30"});
    window.answers = {Answer::No};
    runWith("30");
    ASSERT_TRUE(state.SuccessFound);
    window.userTypes(EditField::Edit1, "still typed");
    window.userTypes(EditField::VaryEdit, "5");
    state.StopRequested = true;
    const auto generation = state.ResetGeneration;

    ClearBtnClick(state, window);

    expectResetDisplays(window);
    EXPECT_EQ(window.editText(EditField::Edit1), "still typed");
    EXPECT_EQ(window.gaugeMax(), 7);  // the maximum the run set stays
    EXPECT_FALSE(state.SuccessFound);
    EXPECT_FALSE(state.StopRequested);
    EXPECT_EQ(state.EntryCount, 0);
    EXPECT_EQ(state.PredictedCombinations, 0);
    EXPECT_EQ(state.PossibleTotal, Real48());
    EXPECT_EQ(state.CombinationTotal, Real48());
    EXPECT_EQ(state.Variance, Real48());
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        EXPECT_EQ(state.EntryValues[i], Real48()) << i;
        EXPECT_EQ(state.SelectionFlags[i], 0) << i;
    }
    EXPECT_EQ(state.ResetGeneration, generation + 1);
    // The run sets these afresh before use; the reset leaves them.
    EXPECT_EQ(state.TargetSum, parseAmount("30"));
    EXPECT_EQ(state.RunEntryCount, 3);

    window.userTypes(EditField::Edit1, "5");
    AddBtnClick(state, window);
    EXPECT_EQ(window.numbers(), Texts{"5"});
}

// ---- Add ---------------------------------------------------------------------------

struct AddCase {
    std::string name;
    std::string typed;
    bool added;
};
void PrintTo(const AddCase& row, std::ostream* os) { *os << row.name; }

class AddTypedText : public CoreTest, public ::testing::WithParamInterface<AddCase> {};

TEST_P(AddTypedText, AddsAsTypedOrDiscardsSilently) {
    const AddCase& c = GetParam();
    window.userTypes(EditField::Edit1, c.typed);
    AddBtnClick(state, window);
    EXPECT_EQ(window.editText(EditField::Edit1), "");
    EXPECT_EQ(window.focusCount(), 1);
    EXPECT_TRUE(window.informations().empty());
    if (c.added) {
        EXPECT_EQ(window.numbers(), Texts{c.typed});
        EXPECT_EQ(window.caption(Caption::NumofNum), "1");
        EXPECT_EQ(state.EntryCount, 1);
        EXPECT_EQ(state.RunEntryCount, 1);
    } else {
        EXPECT_TRUE(window.numbers().empty());
        EXPECT_EQ(window.caption(Caption::NumofNum), "");
        EXPECT_EQ(state.EntryCount, 0);
        EXPECT_EQ(state.RunEntryCount, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AddTypedText,
    ::testing::Values(AddCase{"Decimal", "12.50", true}, AddCase{"Negative", "-3", true},
                      AddCase{"Zero", "0", false}, AddCase{"DoubleZero", "00", true},
                      AddCase{"ZeroPointZero", "0.0", true}, AddCase{"MinusZero", "-0", true},
                      AddCase{"SpaceBefore", " 5", false}, AddCase{"SpaceAfter", "5 ", false},
                      AddCase{"LoneSpace", " ", false}, AddCase{"Empty", "", false},
                      AddCase{"Comma", "1,000", false}, AddCase{"Exponent", "1e3", false},
                      AddCase{"PlusSign", "+5", false}, AddCase{"Slash", "1/2", true},
                      AddCase{"InnerMinus", "1-2", true}, AddCase{"LoneMinus", "-", true},
                      AddCase{"TwoPoints", "1..5", true}, AddCase{"LonePoint", ".", true},
                      AddCase{"Colon", "1:5", false}),
    rowName<AddCase>);

TEST_F(CoreTest, AddCountsEachEntry) {
    addEntries({"12.50", "-3"});
    EXPECT_EQ(window.numbers(), (Texts{"12.50", "-3"}));
    EXPECT_EQ(window.log(), (Texts{"numbers append 12.50", "edit Edit1 = ", "focus Edit1", "caption NumofNum = 1",
                                   "numbers append -3", "edit Edit1 = ", "focus Edit1", "caption NumofNum = 2"}));
}

TEST_F(CoreTest, EnterAddsLikeTheAddButton) {
    window.userTypes(EditField::Edit1, "7.25");
    Edit1KeyDown(state, window, kEnterKey);
    EXPECT_EQ(window.numbers(), Texts{"7.25"});

    window.userTypes(EditField::Edit1, "8");
    Edit1KeyDown(state, window, 'A');
    Edit1KeyDown(state, window, 9);  // Tab
    EXPECT_EQ(window.numbers(), Texts{"7.25"});
    EXPECT_EQ(window.editText(EditField::Edit1), "8");
}

TEST_F(CoreTest, ThirtyFirstEntryIsRefused) {
    for (int i = 1; i <= kMaxEntries; ++i) addEntries({std::to_string(i)});
    ASSERT_EQ(window.numbers().size(), 30u);
    EXPECT_EQ(window.caption(Caption::NumofNum), "30");

    window.userTypes(EditField::Edit1, "31");
    AddBtnClick(state, window);
    EXPECT_EQ(window.informations(), Texts{"Maximum number of items reached"});
    EXPECT_EQ(window.editText(EditField::Edit1), "31");
    EXPECT_EQ(window.numbers().size(), 30u);
    EXPECT_EQ(state.EntryCount, 30);
    EXPECT_EQ(state.RunEntryCount, 30);
    EXPECT_EQ(window.caption(Caption::NumofNum), "30");
}

TEST_F(CoreTest, AddEntryWithAnEmptyFieldAddsNothing) {
    AddEntry(state, window);
    EXPECT_TRUE(window.numbers().empty());
    EXPECT_EQ(state.EntryCount, 0);
    EXPECT_TRUE(window.log().empty());
}

// ---- Delete ------------------------------------------------------------------------

TEST_F(CoreTest, DeleteWithoutSelectionIsRefused) {
    addEntries({"1", "2"});
    DelNumButClick(state, window);
    EXPECT_EQ(window.informations(), Texts{"Please select a number from the list, then click delete"});
    EXPECT_EQ(window.numbers(), (Texts{"1", "2"}));
    EXPECT_EQ(state.EntryCount, 2);
}

TEST_F(CoreTest, DeleteRemovesTheSelectedEntry) {
    addEntries({"1", "2", "3"});
    window.userSelects(1);
    DelNumButClick(state, window);
    EXPECT_EQ(window.numbers(), (Texts{"1", "3"}));
    EXPECT_EQ(window.caption(Caption::NumofNum), "2");
    EXPECT_EQ(state.EntryCount, 2);
    EXPECT_EQ(state.RunEntryCount, 2);
    EXPECT_TRUE(window.informations().empty());
}

TEST_F(CoreTest, DeletingTheOnlyEntryShowsZero) {
    addEntries({"5"});
    window.userSelects(0);
    DelNumButClick(state, window);
    EXPECT_TRUE(window.numbers().empty());
    EXPECT_EQ(window.caption(Caption::NumofNum), "0");
    EXPECT_EQ(state.EntryCount, 0);
    EXPECT_EQ(state.RunEntryCount, 0);
}

// ---- The lock after a match -------------------------------------------------------

TEST_F(CoreTest, AfterAMatchAddDeleteAndEnterAreRefused) {
    addEntries({"5"});
    state.SuccessFound = true;
    window.userTypes(EditField::Edit1, "6");
    window.userSelects(0);
    window.clearLog();

    AddBtnClick(state, window);
    Edit1KeyDown(state, window, kEnterKey);
    DelNumButClick(state, window);

    const std::string lock = "Success achieved, click the Clear button.";
    EXPECT_EQ(window.informations(), (Texts{lock, lock, lock}));
    EXPECT_EQ(window.numbers(), Texts{"5"});
    EXPECT_EQ(window.editText(EditField::Edit1), "6");
    EXPECT_EQ(state.EntryCount, 1);
    EXPECT_EQ(window.log().size(), 3u);  // the three boxes and nothing else
}

// The count follows the list through every edit, and a run does not zero it.
TEST_F(CoreTest, Issue3_EntryCountFollowsTheList) {
    addEntries({"1", "2", "3"});
    runWith("100");
    EXPECT_EQ(state.EntryCount, 3);
    EXPECT_EQ(window.caption(Caption::NumofNum), "3");
    addEntries({"4"});
    EXPECT_EQ(window.caption(Caption::NumofNum), "4");
    window.userSelects(0);
    DelNumButClick(state, window);
    runWith("100");
    EXPECT_EQ(state.EntryCount, 3);
    EXPECT_EQ(state.EntryCount, window.numbersCount());
    EXPECT_EQ(window.caption(Caption::NumofNum), "3");
}

// ---- The character check ------------------------------------------------------

struct CharacterCase {
    std::string name;
    std::string separator;
    std::string text;
    bool accepted;
};
void PrintTo(const CharacterCase& row, std::ostream* os) { *os << row.name; }

class CharacterCheck : public ::testing::TestWithParam<CharacterCase> {};

TEST_P(CharacterCheck, AcceptsDigitsPointSlashMinusAndTheSeparator) {
    const CharacterCase& c = GetParam();
    SeparatorScope scope(c.separator);
    EXPECT_EQ(IsNumberText(c.text), c.accepted);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CharacterCheck,
    ::testing::Values(
        CharacterCase{"Empty", ".", "", true}, CharacterCase{"DecimalPoint", ".", "1.5", true},
        CharacterCase{"InnerMinus", ".", "1-2", true}, CharacterCase{"AllAccepted", ".", "0123456789./-", true},
        CharacterCase{"CommaRefusedWithPoint", ".", "1,5", false},
        CharacterCase{"SpaceRefused", ".", "1 5", false}, CharacterCase{"PlusRefused", ".", "+1", false},
        CharacterCase{"LetterRefused", ".", "12a", false},
        CharacterCase{"BelowMinus", ".", "1,", false},  // ',' is 44, just below '-'
        CharacterCase{"AboveNine", ".", "9:", false},   // ':' is 58, just above '9'
        CharacterCase{"CommaAcceptedAsSeparator", ",", "1,5", true},
        CharacterCase{"PointStillAcceptedWithComma", ",", "1.5", true},
        CharacterCase{"SemicolonStillRefusedWithComma", ",", "1;5", false},
        CharacterCase{"MultiByteSeparator", "\xD9\xAB", "1\xD9\xAB" "5", true},
        CharacterCase{"HalfOfMultiByteSeparator", "\xD9\xAB", "1\xD9", false}),
    rowName<CharacterCase>);

TEST_F(CoreTest, CommaSeparatorAllowsDecimalEntries) {
    SeparatorScope scope(",");
    addEntries({"12,50"});
    EXPECT_EQ(window.numbers(), Texts{"12,50"});
}

// ---- The program's state ---------------------------------------------------------

TEST(ProgramState, IsOneInstance) {
    ReconcileState& first = programState();
    first.EntryCount = 17;
    EXPECT_EQ(&programState(), &first);
    EXPECT_EQ(programState().EntryCount, 17);
    first.EntryCount = 0;
}

}  // namespace
}  // namespace quorvane
