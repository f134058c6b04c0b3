// quorvane-cli reading the ledger's other columns: labels written beside the
// amounts (one sum, its nearest, statements; text, CSV, JSON), statements
// narrowed by groups, dates and references, --prefer, the mistakes of the
// options, dates that are no dates, and the same in --jobs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/run_program.h"
#include "tests/support/row_name.h"

namespace quorvane::testing {
namespace {

// Two customers' open items and two payments; payment 1 names INV-1.
const std::string kLedger =
    "Invoice,Customer,Date,Open,Paid,Payer,PaidOn,Reference\n"
    "INV-1,A,2026-03-01,10,30,A,2026-03-10,Paid INV-1 and INV-9\n"
    "INV-2,A,2026-03-02,20,30,b,2026-03-10,\n"
    "INV-3,B,2026-03-01,30,,,,\n"
    "INV-4,B,2026-03-01,10,,,,\n"
    "INV-5,A,2026-03-01,20,,,,\n";

std::vector<std::string> withColumns(std::vector<std::string> more) {
    std::vector<std::string> options = {"--csv", "--column=Open", "--sums-column=Paid", "--label-column=Invoice",
                                        "--group-column=Customer", "--sums-group-column=Payer",
                                        "--date-column=Date", "--sums-date-column=PaidOn"};
    options.insert(options.end(), more.begin(), more.end());
    return options;
}

TEST(Issue33_Labels, OneSumWritesEachAmountsLabel) {
    const std::string csv = "Invoice,Open\nINV-1001,1337.30\nINV-1002,12.50\n";
    const ProgramRun text = runInProcess({"--csv", "--column=Open", "--label-column=Invoice", "--sum=1337.30"}, {}, csv);
    EXPECT_EQ(text.out, lines({"1337.30  INV-1001", "-----", "Total: 1349.80", "Combination total: 1337.30",
                               "Combination: 3 of 3", "Status: Success"}));
    const ProgramRun rows =
        runInProcess({"--csv", "--column=Open", "--label-column=1", "--sum=1337.30", "--rows"}, {}, csv);
    EXPECT_EQ(rows.out.substr(0, rows.out.find('\n')), "2: 1337.30  INV-1001");
    const ProgramRun json =
        runInProcess({"--csv", "--column=Open", "--label-column=Invoice", "--sum=1337.30", "--format=json"}, {}, csv);
    EXPECT_EQ(json.out.substr(0, json.out.find('\n')),
              R"({"match":1,"combination":1,"rows":[2],"texts":["1337.30"],"values":["1337.30"],"labels":["INV-1001"],"total":"1337.30"})");
    const ProgramRun nearest = runInProcess(
        {"--csv", "--column=Open", "--label-column=Invoice", "--sum=12", "--nearest=1", "--format=csv"}, {}, csv);
    EXPECT_EQ(nearest.out, lines({"nearest,combination,rows,texts,values,labels,total,difference,matches",
                                  R"("1","2","3","12.50","12.50","INV-1002","12.50","0.50","no")"}));
}

TEST(Issue33_Labels, StatementsWriteTheLabelsOfAmountsAndSums) {
    const std::string csv = "Invoice,Open,Paid,Ref\nINV-1,10,30,PAY-7\nINV-2,20,,\n";
    const ProgramRun text = runInProcess(
        {"--csv", "--column=Open", "--sums-column=Paid", "--label-column=Invoice", "--sums-label-column=Ref"}, {}, csv);
    EXPECT_EQ(text.out, lines({"Sum 1: 30  PAY-7", "10.00  INV-1", "20.00  INV-2", "Status: matched", "-----",
                               "Unused:", "-----", "Sums matched: 1 of 1", "Assignment: best"}));
    const ProgramRun csvOut = runInProcess({"--csv", "--column=Open", "--sums-column=Paid", "--label-column=Invoice",
                                            "--sums-label-column=Ref", "--format=csv"},
                                           {}, csv);
    EXPECT_EQ(csvOut.out, lines({"number,sum,sum_label,sum_row,status,rows,texts,values,labels,total,collides_with,candidates",
                                 R"("1","30","PAY-7","2","matched","2;3","10;20","10.00;20.00","INV-1;INV-2","30.00","","1")"}));
}

TEST(Issue33_Narrowing, GroupsDatesAndReferencesNarrowEachPayment) {
    const ProgramRun run = runInProcess(withColumns({"--sums-reference-column=Reference"}), {}, kLedger);
    EXPECT_EQ(run.out, lines({"Sum 1: 30", "10.00  INV-1", "20.00  INV-5", "Status: ambiguous", "Alternative:",
                              "10.00  INV-1", "20.00  INV-2", "Note: \"INV-9\" is not in the list", "-----",
                              "Sum 2: 30", "30.00  INV-3", "Status: matched", "-----", "Unused:", "20.00  INV-2",
                              "10.00  INV-4", "-----", "Sums matched: 2 of 2", "Assignment: best"}));
    EXPECT_EQ(run.status, 0);
}

TEST(Issue33_Narrowing, DaysLeaveOutOlderItemsAndPreferOldestComesFirst) {
    const std::string ledger =
        "Invoice,Customer,Date,Open,Paid,Payer,PaidOn\n"
        "INV-1,A,01.01.2026,10,10,A,15.01.2026\n"
        "INV-2,A,10.01.2026,10,,,\n"
        "INV-3,A,16.01.2026,10,,,\n";
    const ProgramRun all = runInProcess(withColumns({"--format=json"}), {}, ledger);
    EXPECT_NE(all.out.find(R"("rows":[3],"texts":["10"],"values":["10.00"],"labels":["INV-2"])"), std::string::npos)
        << all.out;
    const ProgramRun oldest = runInProcess(withColumns({"--prefer=oldest", "--format=json"}), {}, ledger);
    EXPECT_NE(oldest.out.find(R"("rows":[2],"texts":["10"],"values":["10.00"],"labels":["INV-1"])"), std::string::npos)
        << oldest.out;
    const ProgramRun recent = runInProcess(withColumns({"--days=7", "--format=json"}), {}, ledger);
    EXPECT_NE(recent.out.find(R"("status":"matched","rows":[3])"), std::string::npos) << recent.out;
}

struct Mistake {
    std::string name;
    std::vector<std::string> options;
    std::string message;
};

class Issue33_Mistakes : public ::testing::TestWithParam<Mistake> {};

TEST_P(Issue33_Mistakes, AreUsageErrors) {
    const ProgramRun run = runInProcess(GetParam().options, {}, kLedger);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), "quorvane-cli: " + GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Issue33_Mistakes,
    ::testing::Values(
        Mistake{"GroupWithoutItsPartner",
                {"--csv", "--column=Open", "--sums-column=Paid", "--group-column=Customer"},
                "\"--group-column\" needs \"--sums-group-column\""},
        Mistake{"SumsGroupWithoutItsPartner",
                {"--csv", "--column=Open", "--sums-column=Paid", "--sums-group-column=Payer"},
                "\"--sums-group-column\" needs \"--group-column\""},
        Mistake{"GroupColumnForOneSumNeedsGroup", {"--csv", "--column=Open", "--group-column=Customer", "--sum=30"},
                "\"--group-column\" needs \"--group\" with one sum"},
        Mistake{"DaysWithoutDates", {"--csv", "--column=Open", "--sums-column=Paid", "--days=3"},
                "\"--days\" needs the dates (\"--date-column\" and \"--sums-date-column\")"},
        Mistake{"OldestWithoutDates", {"--csv", "--column=Open", "--sums-column=Paid", "--prefer=oldest"},
                "\"--prefer=oldest\" needs the dates (\"--date-column\" and \"--sums-date-column\")"},
        Mistake{"PreferForOneSum", {"--sum=30", "--prefer=fewest", "10"}, "\"--prefer\" is for several sums"},
        Mistake{"ColumnWithoutCsv", {"--sum=30", "--label-column=1", "10"}, "\"--label-column\" needs \"--csv\""},
        Mistake{"SumsColumnsNeedACsvOfSums", {"--csv", "--sums=30", "--sums-date-column=2"},
                "\"--sums-date-column\" needs the sums in a CSV text (\"--sums-column\")"},
        Mistake{"ReferenceWithoutLabels",
                {"--csv", "--column=Open", "--sums-column=Paid", "--sums-reference-column=Reference"},
                "\"--sums-reference-column\" needs the amounts' labels (\"--label-column\")"},
        Mistake{"BadPrefer", {"--sums=30", "--prefer=newest", "10"}, "\"--prefer\" is run, fewest or oldest, not \"newest\""},
        Mistake{"FeeWithNearest", {"--sum=30", "--fee=1", "--nearest=1", "10"},
                "\"--nearest\" and \"--fee\" cannot be given together"},
        Mistake{"BadDateFormat", {"--sums=30", "--date-format=ydm", "10"},
                "\"--date-format\" is dmy, mdy or ymd, not \"ydm\""}),
    testsupport::rowName<Mistake>);

TEST(Issue33_BadInput, AMissingColumnNamesTheFileAndTheColumn) {
    const ProgramRun run = runInProcess(
        {"--csv", "--column=Open", "--sums-column=Paid", "--date-column=Due", "--sums-date-column=PaidOn"}, {}, kLedger);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, lines({"quorvane-cli: standard input, row 1: no header cell is \"Due\"; the header holds "
                              "\"Invoice\", \"Customer\", \"Date\", \"Open\", \"Paid\", \"Payer\", \"PaidOn\", "
                              "\"Reference\""}));
}

TEST(Issue33_BadInput, ADateThatIsNoDateNamesItsRowColumnAndText) {
    const std::string ledger = "Open,Date,Paid,PaidOn\n10,2026-02-30,10,2026-03-01\n20,01/02/2026,,\n";
    const std::vector<std::string> options = {"--csv", "--column=Open", "--sums-column=Paid", "--date-column=Date",
                                              "--sums-date-column=PaidOn"};
    const ProgramRun stops = runInProcess(options, {}, ledger);
    EXPECT_EQ(stops.status, 2);
    EXPECT_EQ(stops.err, lines({"quorvane-cli: row 2 \"10\" not added: column \"Date\": \"2026-02-30\" is not a "
                                "date (2026-03-01, 01.03.2026)"}));
    std::vector<std::string> skipping = options;
    skipping.push_back("--skip-invalid");
    const ProgramRun skips = runInProcess(skipping, {}, ledger);
    EXPECT_EQ(skips.err, lines({"quorvane-cli: row 2 \"10\" not added: column \"Date\": \"2026-02-30\" is not a "
                                "date (2026-03-01, 01.03.2026)",
                                "quorvane-cli: row 3 \"20\" not added: column \"Date\": \"01/02/2026\" has "
                                "slashes: give --date-format=dmy, mdy or ymd",
                                "quorvane-cli: no amounts were read from standard input: 2 rows left out (not "
                                "amounts, --skip-invalid)"}));
    EXPECT_EQ(skips.status, 2);  // every row left out: nothing was read
    skipping.push_back("--date-format=dmy");
    const ProgramRun dmy = runInProcess(skipping, {}, ledger);
    EXPECT_EQ(dmy.err, lines({"quorvane-cli: row 2 \"10\" not added: column \"Date\": \"2026-02-30\" is not a "
                              "date (2026-03-01, 01.03.2026)"}));
    EXPECT_EQ(dmy.status, 1);  // 20 of 1 February cannot pay 10
}

TEST(Issue33_Jobs, ListsBesideTheAmountsAndSumsAsObjects) {
    const ProgramRun run = runInProcess(
        {"--jobs"}, {},
        lines({R"j({"amounts":["10","20","30","10"],"labels":["A1","A2","B1","B2"],"groups":["A","A","B","B"],"sums":[{"sum":"30","group":"A","label":"P1"},{"sum":"30","group":"b","reference":"B1"}]})j",
               R"j({"amounts":["10","20","30"],"labels":["x","y","z"],"groups":["A","A","B"],"sum":"30","sum_group":"a"})j",
               R"j({"amounts":["10","20","30"],"groups":["A","A","B"],"sums":["30","30"]})j",
               R"j({"amounts":["10","20"],"labels":["x"],"sum":"30"})j",
               R"j({"amounts":["10","20"],"sum":"30","sum_date":"2026-01-01"})j",
               R"j({"amounts":["10","20"],"dates":["2026-01-01","x"],"sums":["30"],"sum_date":["2026-01-05"]})j",
               R"j({"amounts":["10","20"],"sums":[{"sum":"30","dates":"2026-01-05"}]})j"}));
    EXPECT_EQ(run.out, lines({
        R"j({"job":1,"exit":0,"sums":[{"number":1,"sum":"30","sum_label":"P1","sum_row":1,"status":"matched","rows":[1,2],"texts":["10","20"],"values":["10.00","20.00"],"labels":["A1","A2"],"total":"30.00","collides_with":[],"candidates":1},{"number":2,"sum":"30","sum_label":"","sum_row":2,"status":"matched","rows":[3],"texts":["30"],"values":["30.00"],"labels":["B1"],"total":"30.00","collides_with":[],"candidates":1}],"summary":{"sums":2,"matched":2,"unused_rows":[4],"unused_texts":["10"],"unused_labels":["B2"],"proven":true,"ambiguity_complete":true}})j",
        R"j({"job":2,"exit":0,"matches":[{"match":1,"combination":3,"rows":[1,2],"texts":["10","20"],"values":["10.00","20.00"],"labels":["x","y"],"total":"30.00"}],"summary":{"total":"30.00","combination_total":"30.00","combination":"3 of 3","status":"Success","matches":1}})j",
        R"j({"job":3,"error":"\"groups\" needs \"sum_group\""})j",
        R"j({"job":4,"error":"\"labels\" holds 1 texts for 2 amounts"})j",
        R"j({"job":5,"error":"\"sum_date\" is for several sums (\"sums\")"})j",
        R"j({"job":6,"exit":2,"error":"amount 2 \"20\" not added: \"dates\": \"x\" is not a date (2026-03-01, 01.03.2026)"})j",
        R"j({"job":7,"error":"\"dates\" is not a member of a sum (sum, label, group, date, reference)"})j"}));
    EXPECT_EQ(run.status, 2);
}

TEST(Issue33_Fee, OneSumShowsEachMatchsShortfall) {
    const ProgramRun text = runInProcess({"--sum=100", "--fee=7.50"}, {"60", "47.50", "40"});
    EXPECT_EQ(text.out, lines({"60.00", "40.00", "-----", "60.00", "47.50", "Fee: 7.50", "-----", "Total: 147.50",
                               "Combination total: 107.50", "Combination: 7 of 7", "Status: Success"}));
    const ProgramRun json = runInProcess({"--sum=100", "--fee=7.50", "--format=json", "--max=2"}, {"60", "47.50", "40"});
    EXPECT_EQ(json.out, lines({R"({"match":1,"combination":5,"rows":[1,3],"texts":["60","40"],"values":["60.00","40.00"],"total":"100.00","fee":null})",
                               R"({"match":2,"combination":3,"rows":[1,2],"texts":["60","47.50"],"values":["60.00","47.50"],"total":"107.50","fee":"7.50"})",
                               R"({"summary":true,"total":"147.50","combination_total":"107.50","combination":"4 of 7","status":"Success","matches":2})"}));
    const ProgramRun csv = runInProcess({"--sum=100", "--fee=7.50", "--format=csv"}, {"60", "47.50", "40"});
    EXPECT_EQ(csv.out, lines({"match,combination,rows,texts,values,total,fee",
                              R"("1","5","1;3","60;40","60.00;40.00","100.00","")",
                              R"("2","3","1;2","60;47.50","60.00;47.50","107.50","7.50")"}));
    const ProgramRun count = runInProcess({"--sum=100", "--fee=7.49", "--count"}, {"60", "47.50", "40"});
    EXPECT_EQ(count.out, lines({"Matches: 1", "Status: Success"}));
}

TEST(Issue33_Fee, APaymentShortOfItsInvoicesByTheChargeShowsIt) {
    const ProgramRun text = runInProcess({"--sums=100;50", "--fee=7.50"}, {"60", "47.50", "25", "25.00", "10"});
    EXPECT_EQ(text.out, lines({"Sum 1: 100", "60.00", "47.50", "Fee: 7.50", "Status: matched", "-----", "Sum 2: 50",
                               "25.00", "25.00", "Status: matched", "-----", "Unused:", "10.00", "-----",
                               "Sums matched: 2 of 2", "Assignment: best"}));
    const ProgramRun json = runInProcess({"--sums=100", "--fee=7.50", "--format=json"}, {"60", "47.51"});
    EXPECT_EQ(json.out.substr(0, json.out.find('\n')),
              R"({"number":1,"sum":"100","sum_row":1,"status":"no match","rows":[],"texts":[],"values":[],"total":"","fee":null,"collides_with":[],"candidates":0})");
    const ProgramRun csv = runInProcess({"--sums=100", "--fee=7.50", "--format=csv"}, {"60", "40"});
    EXPECT_EQ(csv.out, lines({"number,sum,sum_row,status,rows,texts,values,total,fee,collides_with,candidates",
                              R"("1","100","1","matched","1;2","60;40","60.00;40.00","100.00","","","1")"}));
    const ProgramRun bad = runInProcess({"--sums=100", "--fee=-1"}, {"60"});
    EXPECT_EQ(bad.err, lines({"quorvane-cli: --fee \"-1\" is no amount of 0 or more"}));
    EXPECT_EQ(bad.status, 2);
}

}  // namespace
}  // namespace quorvane::testing
