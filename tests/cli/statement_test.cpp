// quorvane-cli with several sums (--sums, --sums-input, --sums-column): the
// assignment as text, CSV and JSON, the exit statuses, and the options'
// mistakes. Run in-process, where the decimal separator can be set.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "amount/text.h"
#include "tests/cli/run_program.h"

namespace quorvane::testing {
namespace {

// A file of the test's own in the temporary folder, removed at the end.
class OwnFile {
public:
    OwnFile(const std::string& name, const std::string& text)
        : path_((std::filesystem::path(::testing::TempDir()) / ("quorvane-statement-" + name)).string()) {
        std::ofstream(path_, std::ios::binary) << text;
    }
    ~OwnFile() { std::filesystem::remove(path_); }
    OwnFile(const OwnFile&) = delete;
    OwnFile& operator=(const OwnFile&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

TEST(Issue20_Statement, TwoEqualSumsAreAmbiguousAndOneWithoutMatchIsNamed) {
    const ProgramRun run = runInProcess({"--sums=30;30;5"}, {"10", "20", "30"});
    EXPECT_EQ(run.out, lines({"Sum 1: 30", "30.00", "Status: ambiguous", "Alternative:", "10.00", "20.00", "-----",
                              "Sum 2: 30", "10.00", "20.00", "Status: ambiguous", "Alternative:", "30.00", "-----",
                              "Sum 3: 5", "Status: no match", "-----", "Unused:",
                              "-----", "Sums matched: 2 of 3", "Assignment: best"}));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 1);
}

// 1E12 + 0.49 is stored as 1E12, but it is no candidate for a sum of 1E12.
TEST(Issue31_Statement, ACandidateAddsUp) {
    const ProgramRun run = runInProcess({"--sums=1000000000000.00;5"}, {"1000000000000.49", "5"});
    EXPECT_EQ(run.out, lines({"Sum 1: 1000000000000.00", "Status: no match", "-----", "Sum 2: 5", "5.00",
                              "Status: matched", "-----", "Unused:", "1E12", "-----", "Sums matched: 1 of 2",
                              "Assignment: best"}));
    EXPECT_EQ(run.status, 1);
    const ProgramRun binary = runInProcess({"--binary-only", "--sums=1000000000000.00;5"}, {"1000000000000.49", "5"});
    EXPECT_EQ(binary.out, lines({"Sum 1: 1000000000000.00", "1E12", "Status: matched", "-----", "Sum 2: 5", "5.00",
                                 "Status: matched", "-----", "Unused:", "-----", "Sums matched: 2 of 2",
                                 "Assignment: best"}));
    EXPECT_EQ(binary.status, 0);
}

TEST(Issue20_Statement, EverySumMatchedExitsZeroAndListsTheUnusedAmounts) {
    const ProgramRun run = runInProcess({"--sums=30;20", "--rows"}, {"10", "20", "30", "5"});
    EXPECT_EQ(run.out, lines({"Sum 1 (row 1): 30", "3: 30.00", "Status: matched", "-----", "Sum 2 (row 2): 20",
                              "2: 20.00", "Status: matched", "-----", "Unused:", "1: 10.00", "4: 5.00", "-----",
                              "Sums matched: 2 of 2", "Assignment: best"}));
    EXPECT_EQ(run.status, 0);
}

TEST(Issue20_Statement, AConflictNamesTheSumsItCollidesWith) {
    const ProgramRun run = runInProcess({"--sums=60;30"}, {"10", "20", "30"});
    EXPECT_EQ(run.out, lines({"Sum 1: 60", "10.00", "20.00", "30.00", "Status: ambiguous", "Alternative: none",
                              "-----", "Sum 2: 30",
                              "Status: conflict", "Collides with: sum 1", "-----", "Unused:", "-----",
                              "Sums matched: 1 of 2", "Assignment: best"}));
    EXPECT_EQ(run.status, 1);
}

TEST(Issue20_Statement, JsonCarriesEverySumAndTheSummary) {
    const ProgramRun run = runInProcess({"--sums=30;20", "--format=json"}, {"10", "20", "30"});
    EXPECT_EQ(run.out,
              lines({R"({"number":1,"sum":"30","sum_row":1,"status":"matched","rows":[3],"texts":["30"],"values":["30.00"],"total":"30.00","collides_with":[],"candidates":2})",
                     R"({"number":2,"sum":"20","sum_row":2,"status":"matched","rows":[2],"texts":["20"],"values":["20.00"],"total":"20.00","collides_with":[],"candidates":1})",
                     R"({"summary":true,"sums":2,"matched":2,"unused_rows":[1],"unused_texts":["10"],"proven":true,"ambiguity_complete":true})"}));
    EXPECT_EQ(run.status, 0);
}

TEST(Issue20_Statement, CsvHasOneRecordPerSum) {
    const ProgramRun run = runInProcess({"--sums=60;30;5", "--format=csv"}, {"10", "20", "30"});
    EXPECT_EQ(run.out, lines({"number,sum,sum_row,status,rows,texts,values,total,collides_with,candidates",
                              R"("1","60","1","ambiguous","1;2;3","10;20;30","10.00;20.00;30.00","60.00","","1")",
                              R"("2","30","2","conflict","","","","","1","2")",
                              R"("3","5","3","no match","","","","","","0")"}));
    EXPECT_EQ(run.status, 1);
}

TEST(Issue20_Statement, CandidatesBoundWhatIsWeighed) {
    // With one candidate each, both 30s want {30}; the second, searched again
    // over the amounts left free, finds {10, 20}. Over the combinations
    // weighed, no other assignment matches both: both matched.
    const ProgramRun run = runInProcess({"--sums=30;30", "--candidates=1", "--format=csv"}, {"10", "20", "30"});
    EXPECT_EQ(run.out, lines({"number,sum,sum_row,status,rows,texts,values,total,collides_with,candidates",
                              R"("1","30","1","matched","3","30","30.00","30.00","","1")",
                              R"("2","30","2","matched","1;2","10;20","10.00;20.00","30.00","","2")"}));
}

TEST(Issue20_Statement, AWorkLimitCutShortSaysBestFoundNotProvenBest) {
    const ProgramRun run = runInProcess({"--sums=60;30", "--work=1"}, {"10", "20", "30"});
    EXPECT_NE(run.out.find("Sums matched: 1 of 2\nAssignment: best found\n"), std::string::npos) << run.out;
}

TEST(Issue20_Statement, BothListsFromOneCsvTextOnStandardInputOrInAFile) {
    const std::string csv = "Invoice,Open,Paid\nA,10,30\nB,20,\nC,30,45\nD,15,\n";
    const std::vector<std::string> expected = {
        R"({"number":1,"sum":"30","sum_row":2,"status":"ambiguous","rows":[4],"texts":["30"],"values":["30.00"],"total":"30.00","collides_with":[],"candidates":2,"alternative":{"rows":[2,3],"texts":["10","20"],"values":["10.00","20.00"]}})",
        R"({"number":2,"sum":"45","sum_row":4,"status":"ambiguous","rows":[2,3,5],"texts":["10","20","15"],"values":["10.00","20.00","15.00"],"total":"45.00","collides_with":[],"candidates":2,"alternative":{"rows":[4,5],"texts":["30","15"],"values":["30.00","15.00"]}})",
        R"({"summary":true,"sums":2,"matched":2,"unused_rows":[],"unused_texts":[],"proven":true,"ambiguity_complete":true})"};
    const ProgramRun fromInput =
        runInProcess({"--csv", "--column=Open", "--sums-column=Paid", "--format=json"}, {}, csv);
    EXPECT_EQ(fromInput.out, lines(expected));
    EXPECT_EQ(fromInput.status, 0);
    const OwnFile ledger("ledger.csv", csv);
    const ProgramRun fromFile = runInProcess(
        {"--csv", "--input=" + ledger.path(), "--column=2", "--header", "--sums-column=3", "--format=json"});
    EXPECT_EQ(fromFile.out, lines(expected));
}

TEST(Issue20_Statement, SumsFromAFileOfLinesOrOfCsv) {
    const OwnFile lineSums("sums.txt", "30\n\n20\n");
    const ProgramRun fromLines = runInProcess({"--sums-input=" + lineSums.path(), "--format=csv"}, {"10", "20", "30"});
    EXPECT_EQ(fromLines.out, lines({"number,sum,sum_row,status,rows,texts,values,total,collides_with,candidates",
                                    R"("1","30","1","matched","3","30","30.00","30.00","","2")",
                                    R"("2","20","3","matched","2","20","20.00","20.00","","1")"}));
    const OwnFile csvSums("sums.csv", "Payment\n30\n20\n");
    const ProgramRun fromCsv = runInProcess(
        {"--csv", "--sums-input=" + csvSums.path(), "--sums-column=Payment", "--format=csv"}, {}, "10\n20\n30\n");
    EXPECT_EQ(fromCsv.out, lines({"number,sum,sum_row,status,rows,texts,values,total,collides_with,candidates",
                                  R"("1","30","2","matched","3","30","30.00","30.00","","2")",
                                  R"("2","20","3","matched","2","20","20.00","20.00","","1")"}));
}

TEST(Issue20_Statement, TheSeparatorOfSumsIsNoDecimalSeparator) {
    setDecimalSeparator(",");
    const ProgramRun run = runInProcess({"--sums=12,5;7,5", "--decimal=,"}, {"7,5", "12,5"});
    setDecimalSeparator(".");
    EXPECT_EQ(run.out, lines({"Sum 1: 12,5", "12,50", "Status: matched", "-----", "Sum 2: 7,5", "7,50",
                              "Status: matched", "-----", "Unused:", "-----", "Sums matched: 2 of 2",
                              "Assignment: best"}));
    EXPECT_EQ(run.status, 0);
}

TEST(Issue20_Statement, CleanAppliesToTheSums) {
    const ProgramRun run = runInProcess({"--sums=$ 1,030.00", "--clean", "--format=csv"}, {"1,000.00", "30"});
    EXPECT_EQ(run.out, lines({"number,sum,sum_row,status,rows,texts,values,total,collides_with,candidates",
                              R"("1","$ 1,030.00","1","matched","1;2","1,000.00;30","1000.00;30.00","1030.00","","1")"}));
}

TEST(Issue20_Statement, ASumThatIsNoNumberEndsTheCommandNamingIt) {
    const ProgramRun run = runInProcess({"--sums=30;x"}, {"10", "20"});
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, lines({"quorvane-cli: sum 2 \"x\": 'x' is not a valid floating point value."}));
    EXPECT_EQ(run.status, 2);
}

TEST(Issue20_Statement, PastFortyAmountsEachSumIsSearchedOnTheExactTest) {
    std::vector<std::string> amounts;
    for (int i = 1; i <= 50; ++i) amounts.push_back(std::to_string(i));
    const ProgramRun run = runInProcess({"--limit=100", "--sums=3;7;0.5", "--rows"}, amounts);
    std::vector<std::string> expected = {"Sum 1 (row 1): 3", "3: 3.00", "Status: ambiguous", "Alternative:",
                                         "1: 1.00", "2: 2.00", "-----", "Sum 2 (row 2): 7", "7: 7.00",
                                         "Status: ambiguous", "Alternative:", "1: 1.00", "6: 6.00", "-----",
                                         "Sum 3 (row 3): 0.5", "Status: no match", "-----", "Unused:"};
    for (int i = 1; i <= 50; ++i) {
        if (i != 3 && i != 7) expected.push_back(std::to_string(i) + ": " + std::to_string(i) + ".00");
    }
    for (const char* line : {"-----", "Sums matched: 2 of 3", "Assignment: best"}) expected.push_back(line);
    EXPECT_EQ(run.out, lines(expected));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 1);
}

TEST(Issue20_Statement, BinaryOnlyLeavesTheExactTestOutAndIsRefusedPastFortyAmounts) {
    const ProgramRun exact = runInProcess({"--sums=30.30"}, {"10.10", "20.20"});
    EXPECT_EQ(exact.out, lines({"Sum 1: 30.30", "10.10", "20.20", "Status: matched", "-----", "Unused:", "-----",
                                "Sums matched: 1 of 1", "Assignment: best"}));
    const ProgramRun binary = runInProcess({"--sums=30.30", "--binary-only"}, {"10.10", "20.20"});
    EXPECT_EQ(binary.out, lines({"Sum 1: 30.30", "Status: no match", "-----", "Unused:", "10.10", "20.20", "-----",
                                 "Sums matched: 0 of 1", "Assignment: best"}));
    EXPECT_EQ(binary.status, 1);
    const ProgramRun past40 = runInProcess({"--limit=50", "--sums=2", "--binary-only"}, std::vector<std::string>(41, "1"));
    EXPECT_EQ(past40.out, "");
    EXPECT_EQ(past40.err, "quorvane-cli: \"--binary-only\" takes up to 40 amounts: past 40 only the exact test can "
                          "be searched\n");
    EXPECT_EQ(past40.status, 2);
}

TEST(Issue20_Statement, PastFortyAmountsTotalsTooWideToHoldNameTheirSum) {
    std::vector<std::string> amounts(46, "1");
    amounts.front() = amounts.back() = "1000000000000";
    const ProgramRun run = runInProcess({"--limit=50", "--sums=2;1000000000001"}, amounts);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "quorvane-cli: sum 2 \"1000000000001\" cannot be searched: the totals to be searched span "
                       "1.0E12 units of 1; at most 2.3E8 can be searched over 46 amounts\n");
    EXPECT_EQ(run.status, 2);
}

struct Mistake {
    std::string name;
    std::vector<std::string> args;
    std::string message;
};

class Issue20_StatementUsage : public ::testing::TestWithParam<Mistake> {};

TEST_P(Issue20_StatementUsage, IsRefusedWithItsReason) {
    const ProgramRun run = runInProcess(GetParam().args, {"10"});
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), "quorvane-cli: " + GetParam().message);
    EXPECT_EQ(run.status, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Options, Issue20_StatementUsage,
    ::testing::Values(
        Mistake{"EmptyText", {"--sums=30;;5"}, R"("--sums" needs TEXT;TEXT;..., no text empty, not "30;;5")"},
        Mistake{"NothingGiven", {"--sums="}, R"("--sums" needs TEXT;TEXT;..., no text empty, not "")"},
        Mistake{"WithSum", {"--sums=1;2", "--sum=3"}, R"("--sum" and several sums cannot be given together)"},
        Mistake{"WithMax", {"--sums=1;2", "--max=1"}, R"("--max" is for one sum, not for several)"},
        Mistake{"WithCount", {"--sums=1;2", "--count"}, R"("--count" is for one sum, not for several)"},
        Mistake{"ColumnWithoutCsv", {"--sums-column=2"}, R"("--sums-column" needs "--csv")"},
        Mistake{"CandidatesAlone", {"--sum=1", "--candidates=5"}, R"("--candidates" needs several sums ("--sums"))"},
        Mistake{"CandidatesZero", {"--sums=1", "--candidates=0"}, R"("--candidates" needs a whole number from 1 to 1000000, not "0")"},
        Mistake{"CandidatesTooMany", {"--sums=1", "--candidates=1000001"},
                R"("--candidates" needs a whole number from 1 to 1000000, not "1000001")"},
        Mistake{"SumsTwice", {"--sums=1", "--sums-input=f"}, R"("--sums" and "--sums-input" cannot be given together)"},
        Mistake{"JobsWithMore", {"--jobs", "--sum=1"}, R"("--jobs" takes every option from the jobs' lines: give it alone)"}),
    [](const auto& row) { return row.param.name; });

TEST(Issue20_Statement, AnEmptySumsFileIsAnError) {
    const OwnFile none("none.txt", "\n\n");
    const ProgramRun run = runInProcess({"--sums-input=" + none.path()}, {"10"});
    EXPECT_EQ(run.err, "quorvane-cli: no sum given: the sums input holds none\n");
    EXPECT_EQ(run.status, 2);
}

}  // namespace
}  // namespace quorvane::testing
