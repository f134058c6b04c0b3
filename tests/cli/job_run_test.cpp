// The job runner as a caller runs it: a job's result line by a call, the
// lazy run that hands over one listed object at a time, and the kinds of a
// job's errors (the examples of cli/job_error.h).

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/job_error.h"
#include "cli/job_run.h"
#include "cli/jobs.h"
#include "tests/support/row_name.h"

namespace quorvane::cli {
namespace {

using namespace std::chrono_literals;

const std::string kThreeAmounts = R"({"amounts":["10","20","30"],"sum":"30"})";

TEST(JobResult, IsTheLineJobsWrites) {
    EXPECT_EQ(jobResult(1, R"({"id":7,"amounts":["10","20","30"],"sum":"30","max":1})"),
              R"({"job":1,"id":7,"exit":0,"matches":[{"match":1,"combination":4,"rows":[3],"texts":["30"],)"
              R"("values":["30.00"],"total":"30.00"}],"summary":{"total":"60.00","combination_total":"30.00",)"
              R"("combination":"3 of 7","status":"Success","matches":1}})");
    EXPECT_EQ(jobResult(2, "[1]"), R"({"job":2,"error":"a job is a JSON object, not array"})");
    EXPECT_EQ(jobResult(3, "{\"amounts\":[],\n\"sum\":\"1\"}"),
              R"({"job":3,"error":"line 3 holds a line end: a job is one line"})");
}

// Every listed object, then the result line, of a run.
std::vector<std::string> steps(JobRun& run) {
    std::vector<std::string> lines;
    for (std::string line;;) {
        const JobRun::Step step = run.next(line, 1000ms);
        if (step == JobRun::Step::Done) break;
        if (step == JobRun::Step::Listed) lines.push_back(line);
    }
    lines.push_back(run.result());
    return lines;
}

TEST(JobRun, HandsOverEachMatchThenTheResultWithoutThem) {
    JobRun run(1, kThreeAmounts);
    EXPECT_EQ(steps(run),
              (std::vector<std::string>{
                  R"({"match":1,"combination":4,"rows":[3],"texts":["30"],"values":["30.00"],"total":"30.00"})",
                  R"({"match":2,"combination":3,"rows":[1,2],"texts":["10","20"],"values":["10.00","20.00"],"total":"30.00"})",
                  R"({"job":1,"exit":0,"matches":[],"summary":{"total":"60.00","combination_total":"30.00",)"
                  R"("combination":"7 of 7","status":"Success","matches":2}})"}));
}

TEST(JobRun, KeepsTheMatchesInTheResultWhenAsked) {
    JobRun run(4, kThreeAmounts, JobRun::Listed::InResult);
    EXPECT_EQ(steps(run), std::vector<std::string>{jobResult(4, kThreeAmounts)});
}

TEST(JobRun, ANonJobIsDoneAtOnce) {
    JobRun run(2, "nope");
    EXPECT_EQ(steps(run), std::vector<std::string>{R"({"job":2,"error":"line 2 is no JSON"})"});
}

TEST(JobRun, StopsASearchOfMillionsOfMatches) {
    std::string ones = R"({"amounts":[)";
    for (int i = 0; i < 30; ++i) ones += std::string(i ? "," : "") + "\"1\"";
    ones += R"(],"sum":"15"})";
    JobRun run(1, ones);
    std::string line;
    ASSERT_EQ(run.next(line, 10s), JobRun::Step::Listed);
    EXPECT_EQ(line.substr(0, 36), R"({"match":1,"combination":1073709056,)");
    run.stop();
    // The run may still hand over the match it had written; then it ends.
    JobRun::Step step = JobRun::Step::Waiting;
    for (int i = 0; i < 1000 && step != JobRun::Step::Done; ++i) step = run.next(line, 10ms);
    EXPECT_EQ(step, JobRun::Step::Done);
}

struct ErrorRow {
    std::string name;
    std::string error;
    bool ran;
    JobErrorKind kind;
    long row;
    std::string text;
};

class JobErrorKinds : public ::testing::TestWithParam<ErrorRow> {};

TEST_P(JobErrorKinds, AreReadFromTheMessage) {
    const ErrorRow& r = GetParam();
    const JobErrorInfo info = classifyJobError(r.error, r.ran);
    EXPECT_EQ(info.kind, r.kind);
    EXPECT_EQ(info.row, r.row);
    EXPECT_EQ(info.text, r.text);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, JobErrorKinds,
    ::testing::Values(
        ErrorRow{"AmountNoNumber", R"(amount 2 "x" not added: 'x' is not a valid floating point value.)", true,
                 JobErrorKind::Amount, 2, "x"},
        ErrorRow{"Limit", R"(amount 31 "5" not added: Maximum number of items reached)", true, JobErrorKind::Limit,
                 31, "5"},
        ErrorRow{"EscapedText", R"(amount 1 "a\"b\\c\x01" not added: an amount holds only digits)", true,
                 JobErrorKind::Amount, 1, "a\"b\\c\x01"},
        ErrorRow{"SumOption", R"(--sum "abc": 'abc' is not a valid floating point value.)", true,
                 JobErrorKind::Amount, 0, "abc"},
        ErrorRow{"Overflow", "the total of a combination, or its difference from the sum: Floating point overflow.",
                 true, JobErrorKind::Amount, 0, ""},
        ErrorRow{"NoSum", "Please Enter a Sum value", true, JobErrorKind::Sum, 0, ""},
        ErrorRow{"SumOfStatement", R"(sum 2 "1000000000001" cannot be searched: the totals span too much)", true,
                 JobErrorKind::Sum, 2, "1000000000001"},
        ErrorRow{"UnknownOption", R"(unknown option "--frob")", false, JobErrorKind::Option, 0, ""},
        ErrorRow{"RefusedKey", R"("csv" is not an option of a job)", false, JobErrorKind::Option, 0, ""},
        ErrorRow{"Interrupted", "interrupted", true, JobErrorKind::Interrupted, 0, ""},
        ErrorRow{"Memory", "out of memory", true, JobErrorKind::Memory, 0, ""},
        ErrorRow{"Internal", "internal error: boom", true, JobErrorKind::Internal, 0, ""},
        ErrorRow{"Other", "cannot write standard output", true, JobErrorKind::Other, 0, ""}),
    testsupport::rowName<ErrorRow>);

}  // namespace
}  // namespace quorvane::cli
