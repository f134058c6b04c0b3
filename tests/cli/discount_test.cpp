// quorvane-cli --discount: the readings of one sum's matches in every
// format, counted, in --jobs, and the options it refuses.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/run_program.h"
#include "tests/support/row_name.h"

namespace quorvane::testing {
namespace {

const std::vector<std::string> kInvoices = {"1337.30", "1337.30", "100"};

TEST(Issue33_Discount, TextMarksEachDiscountedAmount) {
    const ProgramRun text = runInProcess({"--sum=2647.85", "--discount=2"}, kInvoices);
    EXPECT_EQ(text.status, 0);
    EXPECT_EQ(text.out, lines({"1337.30 -2% 1310.55", "1337.30", "-----", "1337.30", "1337.30 -2% 1310.55", "-----",
                               "Total: 2774.60", "Combination total: 2647.85", "Combination: 7 of 7",
                               "Status: Success"}));
    const ProgramRun rows = runInProcess({"--sum=2647.85", "--discount=2%", "--rows", "--max=1"}, kInvoices);
    EXPECT_EQ(rows.out, lines({"1: 1337.30 -2% 1310.55", "2: 1337.30", "-----", "Total: 2774.60",
                               "Combination total: 2647.85", "Combination: 4 of 7", "Status: Success"}));
}

TEST(Issue33_Discount, TheFullReadingComesFirst) {
    const ProgramRun text = runInProcess({"--sum=98", "--discount=2"}, {"100", "98"});
    EXPECT_EQ(text.out, lines({"98.00", "-----", "100.00 -2% 98.00", "-----", "Total: 198.00",
                               "Combination total: 98.00", "Combination: 3 of 3", "Status: Success"}));
}

TEST(Issue33_Discount, JsonAndCsvNameTheDiscountedRows) {
    const ProgramRun json = runInProcess({"--sum=2647.85", "--discount=2", "--format=json"}, kInvoices);
    EXPECT_EQ(json.out, lines({R"({"match":1,"combination":3,"rows":[1,2],"texts":["1337.30","1337.30"],"values":["1337.30","1337.30"],"total":"2647.85","discounted":[1]})",
                               R"({"match":2,"combination":3,"rows":[1,2],"texts":["1337.30","1337.30"],"values":["1337.30","1337.30"],"total":"2647.85","discounted":[2]})",
                               R"({"summary":true,"total":"2774.60","combination_total":"2647.85","combination":"7 of 7","status":"Success","matches":2})"}));
    const ProgramRun csv = runInProcess({"--sum=1.22", "--discount=2", "--format=csv"}, {"-1.25", "2.50"});
    EXPECT_EQ(csv.out, lines({"match,combination,rows,texts,values,total,discounted",
                              R"("1","3","1;2","-1.25;2.50","-1.25;2.50","1.22","1;2")"}));
}

TEST(Issue33_Discount, NoReadingMatchesByACent) {
    const ProgramRun text = runInProcess({"--sum=2647.84", "--discount=2"}, kInvoices);
    EXPECT_EQ(text.status, 1);
    EXPECT_EQ(text.out, lines({"Total: 2774.60", "Combination total: 0", "Combination: 7",
                               "Status: Solution Not Found"}));
}

TEST(Issue33_Discount, CountCountsReadings) {
    const ProgramRun text = runInProcess({"--sum=2647.85", "--discount=2", "--count"}, kInvoices);
    EXPECT_EQ(text.out, lines({"Matches: 2", "Status: Success"}));
    const ProgramRun json = runInProcess({"--sum=199", "--variance=1", "--discount=2", "--count", "--format=json"},
                                         {"100", "100"});
    EXPECT_EQ(json.out, lines({R"({"summary":true,"status":"Success","matches":3})"}));
}

TEST(Issue33_Discount, AJobTakesTheDiscountKey) {
    const ProgramRun run = runInProcess(
        {"--jobs"}, {}, R"({"amounts":["100","98"],"sum":"98","discount":"2","max":1})" "\n");
    EXPECT_EQ(run.out, lines({R"({"job":1,"exit":0,"matches":[{"match":1,"combination":2,"rows":[2],"texts":["98"],"values":["98.00"],"total":"98.00","discounted":[]}],"summary":{"total":"198.00","combination_total":"98.00","combination":"1 of 3","status":"Success","matches":1}})"}));
}

TEST(Issue33_Discount, StatementsTakeDiscountedReadings) {
    const ProgramRun text = runInProcess({"--sums=98;147", "--discount=2"}, {"100", "98", "50"});
    EXPECT_EQ(text.status, 0);
    EXPECT_EQ(text.out, lines({"Sum 1: 98", "98.00", "Status: ambiguous", "Alternative:", "100.00 -2% 98.00", "-----",
                               "Sum 2: 147", "100.00 -2% 98.00", "50.00 -2% 49.00", "Status: ambiguous",
                               "Alternative:", "98.00", "50.00 -2% 49.00", "-----", "Unused:", "-----",
                               "Sums matched: 2 of 2", "Assignment: best"}));
    const ProgramRun json = runInProcess({"--sums=2647.85;100", "--discount=2", "--format=json"}, kInvoices);
    EXPECT_EQ(json.out, lines({R"({"number":1,"sum":"2647.85","sum_row":1,"status":"matched","rows":[1,2],"texts":["1337.30","1337.30"],"values":["1337.30","1337.30"],"total":"2647.85","discounted":[1],"collides_with":[],"candidates":1})",
                               R"({"number":2,"sum":"100","sum_row":2,"status":"matched","rows":[3],"texts":["100"],"values":["100.00"],"total":"100.00","discounted":[],"collides_with":[],"candidates":1})",
                               R"({"summary":true,"sums":2,"matched":2,"unused_rows":[],"unused_texts":[],"proven":true,"ambiguity_complete":true})"}));
    const ProgramRun csv = runInProcess({"--sums=2647.85;100", "--discount=2", "--format=csv"}, kInvoices);
    EXPECT_EQ(csv.out, lines({"number,sum,sum_row,status,rows,texts,values,total,discounted,collides_with,candidates",
                              R"("1","2647.85","1","matched","1;2","1337.30;1337.30","1337.30;1337.30","2647.85","1","","1")",
                              R"("2","100","2","matched","3","100","100.00","100.00","","","1")"}));
}

TEST(Issue33_Discount, StatementsNarrowedByGroupKeepTheDiscount) {
    const std::string ledger = "Invoice,Customer,Open,Paid,Payer\nINV-1,A,100,98,A\nINV-2,B,98,,\n";
    const ProgramRun text = runInProcess({"--csv", "--column=Open", "--sums-column=Paid", "--label-column=Invoice",
                                          "--group-column=Customer", "--sums-group-column=Payer", "--discount=2"},
                                         {}, ledger);
    EXPECT_EQ(text.out, lines({"Sum 1: 98", "100.00 -2% 98.00  INV-1", "Status: matched", "-----", "Unused:",
                               "98.00  INV-2", "-----", "Sums matched: 1 of 1", "Assignment: best"}));
}

struct Refusal {
    std::string name;
    std::vector<std::string> arguments;
    std::string message;
    std::vector<std::string> amounts = {"10"};
};

class Issue33_DiscountRefusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(Issue33_DiscountRefusals, IsAUsageError) {
    const ProgramRun run = runInProcess(GetParam().arguments, GetParam().amounts);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), "quorvane-cli: " + GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Issue33_DiscountRefusals,
    ::testing::Values(
        Refusal{"BinaryOnly", {"--sum=10", "--discount=2", "--binary-only"},
                "\"--binary-only\" and \"--discount\" cannot be given together"},
        Refusal{"Nearest", {"--sum=10", "--discount=2", "--nearest=1"},
                "\"--nearest\" and \"--discount\" cannot be given together"},
        Refusal{"Fee", {"--sum=10", "--discount=2", "--fee=1"}, "\"--fee\" and \"--discount\" cannot be given together"},
        Refusal{"Items", {"--sum=10", "--discount=2", "--items=1..2"},
                "\"--items\" and \"--discount\" cannot be given together"},
        Refusal{"References", {"--csv", "--sums-column=2", "--label-column=1", "--sums-reference-column=3", "--discount=2"},
                "\"--sums-reference-column\" and \"--discount\" cannot be given together", {}},
        Refusal{"Empty", {"--sum=10", "--discount="}, "\"--discount\" needs a percentage"},
        Refusal{"Zero", {"--sum=10", "--discount=0"}, "--discount \"0\" is no percentage above 0 and below 100"},
        Refusal{"Hundred", {"--sum=10", "--discount=100%"},
                "--discount \"100%\" is no percentage above 0 and below 100"}),
    testsupport::rowName<Refusal>);

}  // namespace
}  // namespace quorvane::testing
