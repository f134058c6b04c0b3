// quorvane-cli --jobs run as a process: one result line per job in order,
// an error line for each job that fails, the others going on.

#include <gtest/gtest.h>

#include <string>

#include "tests/cli/run_program.h"

namespace quorvane::testing {
namespace {

TEST(Issue20_Jobs, EachFailingLineGetsItsOwnErrorAndTheRestGoOn) {
    const std::string input = lines({
        R"({"id":"a","amounts":["10","20","30"],"sum":"30","max":1})",
        R"(this is no JSON)",
        R"()",
        R"({"amounts":["10","x"],"sum":"10"})",
        R"({"amounts":["10","20","30"],"sums":["30","20"]})",
        R"({"amounts":["10.10"],"sum":10.10})",
        R"({"amounts":["1","2"],"sum":"30","count":true})",
    });
    const ProgramRun run = runProgram({"--jobs"}, input);
    EXPECT_EQ(run.out, lines({
        R"({"job":1,"id":"a","exit":0,"matches":[{"match":1,"combination":4,"rows":[3],"texts":["30"],"values":["30.00"],"total":"30.00"}],"summary":{"total":"60.00","combination_total":"30.00","combination":"3 of 7","status":"Success","matches":1}})",
        R"({"job":2,"error":"line 2 is no JSON"})",
        R"({"job":3,"error":"line 3 is empty: a job is a JSON object"})",
        R"({"job":4,"exit":2,"error":"amount 2 \"x\" not added: an amount holds only digits, \".\" and \"-\""})",
        R"({"job":5,"exit":0,"sums":[{"number":1,"sum":"30","sum_row":1,"status":"matched","rows":[3],"texts":["30"],"values":["30.00"],"total":"30.00","collides_with":[],"candidates":2},{"number":2,"sum":"20","sum_row":2,"status":"matched","rows":[2],"texts":["20"],"values":["20.00"],"total":"20.00","collides_with":[],"candidates":1}],"summary":{"sums":2,"matched":2,"unused_rows":[1],"unused_texts":["10"],"proven":true,"ambiguity_complete":true}})",
        R"({"job":6,"error":"\"sum\" is a text (\"10.10\"), not number"})",
        R"({"job":7,"exit":1,"matches":[],"summary":{"status":"Solution Not Found","matches":0}})",
    }));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 2);
}

TEST(Issue20_Jobs, ABatchWithoutErrorsExitsZeroWhateverTheJobsFound) {
    const ProgramRun run = runProgram({"--jobs"}, lines({R"({"amounts":["5"],"sum":"7"})",
                                                         R"({"amounts":["1,5"],"sum":"1,5","decimal":","})"}));
    EXPECT_EQ(run.out, lines({
        R"({"job":1,"exit":1,"matches":[],"summary":{"total":"5.00","combination_total":"0","combination":"1","status":"Solution Not Found","matches":0}})",
        R"({"job":2,"exit":0,"matches":[{"match":1,"combination":1,"rows":[1],"texts":["1,5"],"values":["1.50"],"total":"1.50"}],"summary":{"total":"1.50","combination_total":"1.50","combination":"1 of 1","status":"Success","matches":1}})",
    }));
    EXPECT_EQ(run.status, 0);
}

TEST(Issue20_Jobs, OptionsOnlyTheCommandLineGivesAreRefusedPerJob) {
    const ProgramRun run = runProgram({"--jobs"}, lines({R"({"amounts":["5"],"sum":"5","input":"x.txt"})",
                                                         R"({"amounts":["5"],"sum":"5","frob":1})",
                                                         R"([1, 2])"}));
    EXPECT_EQ(run.out, lines({R"({"job":1,"error":"\"input\" is not an option of a job"})",
                              R"({"job":2,"error":"\"frob\" is not an option of a job"})",
                              R"({"job":3,"error":"a job is a JSON object, not array"})"}));
    EXPECT_EQ(run.status, 2);
}

}  // namespace
}  // namespace quorvane::testing

namespace quorvane::testing {
namespace {

TEST(Issue20_Jobs, Issue32_TheFileOptionsAreRefusedPerJob) {
    const ProgramRun run = runProgram({"--jobs"}, lines({R"({"amounts":["5"],"sum":"5","input-kind":"xlsx"})",
                                                         R"({"sums":["5"],"amounts":["5"],"sums-decimal":","})"}));
    EXPECT_EQ(run.out, lines({R"({"job":1,"error":"\"input-kind\" is not an option of a job"})",
                              R"({"job":2,"error":"\"sums-decimal\" is not an option of a job"})"}));
    EXPECT_EQ(run.status, 2);
}

}  // namespace
}  // namespace quorvane::testing
