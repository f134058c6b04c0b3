// The rows' other cells: dates read as banks and ledgers write them, each
// sum's scope (groups, dates, a reference's labels), and the orders of
// --prefer: the headers' examples and the edges that matter.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "statement/dates.h"
#include "statement/fee.h"
#include "statement/scoped_candidates.h"
#include "statement/search_candidates.h"
#include "statement/narrowing.h"
#include "tests/support/row_name.h"

namespace quorvane::statementtest {
namespace {

using statement::AmountFacts;
using statement::Combination;
using statement::DateOrder;
using statement::dayNumberOf;
using statement::SumFacts;

struct DateRow {
    std::string name;
    std::string text;
    DateOrder order;
    std::optional<std::int32_t> day;
};

class DateTest : public ::testing::TestWithParam<DateRow> {};

TEST_P(DateTest, ReadsTheDayOrNone) {
    EXPECT_EQ(dayNumberOf(GetParam().text, GetParam().order), GetParam().day);
}

INSTANTIATE_TEST_SUITE_P(
    Issue33_Dates, DateTest,
    ::testing::Values(DateRow{"Epoch", "1970-01-01", DateOrder::Unset, 0},
                      DateRow{"Iso", "2026-03-01", DateOrder::Unset, 20513},
                      DateRow{"IsoShort", "2026-3-1", DateOrder::Unset, 20513},
                      DateRow{"Dotted", "01.03.2026", DateOrder::Unset, 20513},
                      DateRow{"DottedShort", " 1.3.2026 ", DateOrder::Unset, 20513},
                      DateRow{"LeapDay", "2024-02-29", DateOrder::Unset, 19782},
                      DateRow{"NoLeapDay", "2023-02-29", DateOrder::Unset, std::nullopt},
                      DateRow{"CenturyNoLeap", "29.02.1900", DateOrder::Unset, std::nullopt},
                      DateRow{"FourHundredLeap", "2000-02-29", DateOrder::Unset, 11016},
                      DateRow{"SlashesDmy", "01/03/2026", DateOrder::Dmy, 20513},
                      DateRow{"SlashesMdy", "01/03/2026", DateOrder::Mdy, 20456},
                      DateRow{"SlashesYmd", "2026/03/01", DateOrder::Ymd, 20513},
                      DateRow{"SlashesUnset", "01/03/2026", DateOrder::Unset, std::nullopt},
                      DateRow{"MonthThirteen", "2026-13-01", DateOrder::Unset, std::nullopt},
                      DateRow{"TwoDigitYear", "1.3.26", DateOrder::Unset, std::nullopt},
                      DateRow{"Empty", "", DateOrder::Unset, std::nullopt},
                      DateRow{"Word", "today", DateOrder::Unset, std::nullopt},
                      DateRow{"DayZero", "2026-03-00", DateOrder::Unset, std::nullopt}),
    testsupport::rowName<DateRow>);

TEST(Issue33_Dates, TheReasonTellsSlashesFromNoDate) {
    EXPECT_STREQ(statement::whyNoDate("01/03/2026", DateOrder::Unset), "has slashes: give --date-format=dmy, mdy or ymd");
    EXPECT_STREQ(statement::whyNoDate("31.02.2026", DateOrder::Unset), "is not a date (2026-03-01, 01.03.2026)");
    EXPECT_STREQ(statement::whyNoDate("31/02/2026", DateOrder::Dmy), "is not a date (2026-03-01, 01.03.2026)");
}

TEST(Issue33_Narrowing, LabelsStandAsWholeWords) {
    EXPECT_TRUE(statement::namesLabel("paid INV-1, INV-2", "INV-1"));
    EXPECT_TRUE(statement::namesLabel("INV-2", "INV-2"));
    EXPECT_FALSE(statement::namesLabel("INV-10", "INV-1"));
    EXPECT_FALSE(statement::namesLabel("XINV-1", "INV-1"));
    EXPECT_TRUE(statement::namesLabel("see INV-10 and INV-1.", "INV-1"));
    EXPECT_FALSE(statement::namesLabel("anything", ""));
}

TEST(Issue33_Narrowing, GroupsIgnoreCaseAndSurroundingSpaces) {
    EXPECT_TRUE(statement::sameGroup("  c-17 ", "C-17"));
    EXPECT_FALSE(statement::sameGroup("C-17", "C-1 7"));
    EXPECT_FALSE(statement::sameGroup("C-17", "C-18"));
}

// The header's list: 0 "INV-1" group "A" 2026-03-01, 1 "INV-2" group "a "
// 2026-01-10, 2 "INV-3" group "B" 2026-03-05.
std::vector<AmountFacts> headerAmounts() {
    return {{"INV-1", "A", 20513}, {"INV-2", "a ", 20463}, {"INV-3", "B", 20517}};
}

TEST(Issue33_Narrowing, HeaderExamples) {
    statement::Narrowing byGroup;
    byGroup.byGroup = true;
    SumFacts groupA;
    groupA.group = "A";
    EXPECT_EQ(statement::scopesOf(headerAmounts(), {groupA}, byGroup)[0].eligible, (std::vector<int>{0, 1}));

    statement::Narrowing byDate;
    byDate.byDate = true;
    byDate.days = 30;
    SumFacts dated;
    dated.day = 20516;  // 2026-03-04
    EXPECT_EQ(statement::scopesOf(headerAmounts(), {dated}, byDate)[0].eligible, (std::vector<int>{0}));
    byDate.days.reset();
    EXPECT_EQ(statement::scopesOf(headerAmounts(), {dated}, byDate)[0].eligible, (std::vector<int>{0, 1}));

    statement::Narrowing byReference;
    byReference.byReference = true;
    SumFacts paying;
    paying.reference = "pays INV-1, INV-9";
    const statement::SumScope scope = statement::scopesOf(headerAmounts(), {paying}, byReference)[0];
    EXPECT_EQ(scope.eligible, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(scope.required, (std::vector<int>{0}));
    EXPECT_EQ(scope.notices, (std::vector<std::string>{"\"INV-9\" is not in the list"}));
    SumFacts longer;
    longer.reference = "INV-10";
    const statement::SumScope none = statement::scopesOf(headerAmounts(), {longer}, byReference)[0];
    EXPECT_TRUE(none.required.empty());
    EXPECT_EQ(none.notices, (std::vector<std::string>{"\"INV-10\" is not in the list"}));
}

TEST(Issue33_Narrowing, ANamedLabelOutsideTheScopeIsIgnoredAndTold) {
    statement::Narrowing n;
    n.byGroup = true;
    n.byReference = true;
    SumFacts sum;
    sum.group = "B";
    sum.reference = "INV-1 INV-3";
    const statement::SumScope scope = statement::scopesOf(headerAmounts(), {sum}, n)[0];
    EXPECT_EQ(scope.eligible, (std::vector<int>{2}));
    EXPECT_EQ(scope.required, (std::vector<int>{2}));
    EXPECT_EQ(scope.notices, (std::vector<std::string>{"\"INV-1\" is not among the amounts it may take"}));
}

TEST(Issue33_Narrowing, ASumWithoutItsGroupOrDateTakesNothing) {
    statement::Narrowing n;
    n.byGroup = true;
    n.byDate = true;
    EXPECT_TRUE(statement::scopesOf(headerAmounts(), {SumFacts{}}, n)[0].eligible.empty());
}

TEST(Issue33_Narrowing, PreferenceOrdersStably) {
    std::vector<Combination> few = {{2}, {0, 1}};
    statement::reorder(few, statement::Preference::Fewest, {});
    EXPECT_EQ(few, (std::vector<Combination>{{2}, {0, 1}}));
    std::vector<Combination> many = {{0, 1, 2}, {3}};
    statement::reorder(many, statement::Preference::Fewest, {});
    EXPECT_EQ(many, (std::vector<Combination>{{3}, {0, 1, 2}}));
    const std::vector<AmountFacts> dated = {{"", std::nullopt, 5}, {"", std::nullopt, 3}, {"", std::nullopt, 9}};
    std::vector<Combination> old = {{2}, {0, 1}};
    statement::reorder(old, statement::Preference::Oldest, dated);
    EXPECT_EQ(old, (std::vector<Combination>{{0, 1}, {2}}));
    std::vector<Combination> run = {{2}, {0, 1}};
    statement::reorder(run, statement::Preference::Run, dated);
    EXPECT_EQ(run, (std::vector<Combination>{{2}, {0, 1}}));
}

TEST(Issue33_Tests, TheExactTestAloneFindsWhatTheFortyEightBitTestMisses) {
    const statement::SearchInput input{{"10.10", "20.20"}, {"30.30"}, "0", {1, 40}};
    using statement::MatchTests;
    EXPECT_TRUE(statement::searchCandidates(input, {}, MatchTests::BinaryOnly)(0, 5).empty());
    EXPECT_EQ(statement::searchCandidates(input, {}, MatchTests::ExactOfPart)(0, 5), (std::vector<Combination>{{0, 1}}));
    EXPECT_EQ(statement::searchCandidates(input, {}, MatchTests::Exact)(0, 5), (std::vector<Combination>{{0, 1}}));
}

// scoped_candidates.h's examples over 10, 20, 30, 10, and what a reference's
// amounts do: alone within the variance they are the one candidate; adding
// up to more than the sum they are ignored with a notice.
TEST(Issue33_Scopes, HeaderExamplesAndRequiredAmounts) {
    const std::vector<std::string> amounts = {"10", "20", "30", "10"};
    statement::SumScope three;
    three.eligible = {0, 1, 2};
    statement::ScopedCandidates scoped({amounts, {"30"}, "0", {1, 40}}, {three});
    EXPECT_EQ(scoped.candidates(0, 5), (std::vector<Combination>{{2}, {0, 1}}));

    statement::SumScope named;
    named.eligible = {0, 1, 2, 3};
    named.required = {0};
    statement::ScopedCandidates withNamed({amounts, {"30"}, "0", {1, 40}}, {named});
    EXPECT_EQ(withNamed.candidates(0, 5), (std::vector<Combination>{{0, 1}}));

    statement::ScopedCandidates free({amounts, {"40"}, "0", {1, 40}}, {});
    EXPECT_EQ(free.freeCandidates(0, {false, false, true, false}, 5), (std::vector<Combination>{{0, 1, 3}}));
    EXPECT_TRUE(free.freeCandidates(0, {true, true, true, false}, 5).empty());

    named.required = {2};
    statement::ScopedCandidates alone({amounts, {"30.05"}, "0.05", {1, 40}}, {named});
    EXPECT_EQ(alone.candidates(0, 5), (std::vector<Combination>{{2}}));

    named.required = {1, 2};
    statement::ScopedCandidates exceeding({amounts, {"40"}, "0", {1, 40}}, {named});
    EXPECT_EQ(exceeding.candidates(0, 5), (std::vector<Combination>{{2, 3}, {0, 1, 3}, {0, 2}}));
    EXPECT_EQ(exceeding.notices(0),
              (std::vector<std::string>{"the amounts its reference names add up to more than the sum: ignored"}));
}

TEST(Issue33_Fee, HeaderExamples) {
    const auto window = statement::feeWindow("100", "0", "7.50", ".");
    ASSERT_TRUE(window);
    EXPECT_EQ(window->target, "103.75");
    EXPECT_EQ(window->variance, "3.75");
    const auto withVariance = statement::feeWindow("100", "0.01", "1", ".");
    ASSERT_TRUE(withVariance);
    EXPECT_EQ(withVariance->target, "100.50");
    EXPECT_EQ(withVariance->variance, "0.51");
    EXPECT_FALSE(statement::feeWindow("100", "0", "-1", "."));
    EXPECT_FALSE(statement::feeWindow("x", "0", "1", "."));
    EXPECT_EQ(statement::feeOf({"60", "47.50"}, "100", "."), "7.50");
    EXPECT_EQ(statement::feeOf({"50", "50"}, "100", "."), std::nullopt);
    EXPECT_EQ(statement::feeOf({"0.001"}, "0", ","), "0,001");
    EXPECT_TRUE(statement::isFee("7.50"));
    EXPECT_TRUE(statement::isFee("0"));
    EXPECT_FALSE(statement::isFee("-1"));
    EXPECT_FALSE(statement::isFee("x"));
}

// The window's ends: 100.00 and 107.50 match a payment of 100 with a fee of
// up to 7.50; 99.99 and 107.51 do not.
TEST(Issue33_Fee, TheWindowIsOneSidedAndExact) {
    const auto window = statement::feeWindow("100", "0", "7.50", ".");
    ASSERT_TRUE(window);
    const statement::SearchInput input{{"100", "107.50", "99.99", "107.51"}, {window->target}, window->variance, {1, 1}};
    EXPECT_EQ(statement::searchCandidates(input)(0, 5), (std::vector<Combination>{{1}, {0}}));
}

}  // namespace
}  // namespace quorvane::statementtest
