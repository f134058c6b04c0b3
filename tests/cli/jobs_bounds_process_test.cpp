// quorvane-cli --jobs run as a process against hostile and careless lines:
// a job asks only for a job's options, no line can crash the batch or lose
// the lines already computed, and one job's result is bounded.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/cli/run_program.h"

namespace quorvane::testing {
namespace {

const std::string kValidJob = R"({"amounts":["10","20","30"],"sum":"30","max":1})";
std::string validResult(long job) {
    return R"({"job":)" + std::to_string(job) +
           R"(,"exit":0,"matches":[{"match":1,"combination":4,"rows":[3],"texts":["30"],"values":["30.00"],"total":"30.00"}],"summary":{"total":"60.00","combination_total":"30.00","combination":"3 of 7","status":"Success","matches":1}})";
}

// A file only the test knows, which no job may reach.
class SecretFile {
public:
    SecretFile() : path_(::testing::TempDir() + "/quorvane-jobs-secret-" + std::to_string(::getpid())) {
        std::ofstream(path_) << "12.34\nsecret line\n";
    }
    ~SecretFile() { std::remove(path_.c_str()); }
    SecretFile(const SecretFile&) = delete;
    SecretFile& operator=(const SecretFile&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> all;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        all.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return all;
}

TEST(Issue31_Jobs, KeysHoldingEqualsAndOptionsNamingFilesAreTheJobsOwnErrors) {
    const SecretFile secret;
    const std::string file = secret.path();
    const ProgramRun run = runProgram({"--jobs"}, lines({
        R"({"sum":"30","input=)" + file + R"(":true,"skip-invalid":true})",
        R"({"sum":"30","sums-input=)" + file + R"(":true})",
        R"({"sum":"30","input":")" + file + R"("})",
        R"({"sum":"30","sums-input":")" + file + R"(","sums-column":"1"})",
        R"({"amounts":["1"],"sum":"1","jobs":true})",
        R"({"amounts":["1"],"sum":"1","csv":true})",
        R"({"amounts":["1"],"sum":"1","format":"text"})",
        R"({"amounts":["1"],"sum":"1","max=1":1})",
        kValidJob,
    }));
    EXPECT_EQ(run.out, lines({
        R"({"job":1,"error":"\"input=)" + file + R"(\" is not an option of a job"})",
        R"({"job":2,"error":"\"sums-input=)" + file + R"(\" is not an option of a job"})",
        R"({"job":3,"error":"\"input\" is not an option of a job"})",
        R"({"job":4,"error":"\"sums-input\" is not an option of a job"})",
        R"({"job":5,"error":"\"jobs\" is not an option of a job"})",
        R"({"job":6,"error":"\"csv\" is not an option of a job"})",
        R"({"job":7,"error":"\"format\" is not an option of a job"})",
        R"({"job":8,"error":"\"max=1\" is not an option of a job"})",
        validResult(9),
    }));
    EXPECT_EQ(run.out.find("secret line"), std::string::npos);
    EXPECT_EQ(run.out.find("12.34"), std::string::npos);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 2);
}

TEST(Issue31_Jobs, AJobNamingStandardInputCannotSwallowTheBatch) {
    std::vector<std::string> jobs{R"({"sum":"30","input=/dev/stdin":true,"skip-invalid":true})"};
    for (int i = 0; i < 5000; ++i) jobs.push_back(kValidJob);
    const ProgramRun run = runProgram({"--jobs"}, lines(jobs));
    const std::vector<std::string> results = splitLines(run.out);
    ASSERT_EQ(results.size(), 5001U);
    EXPECT_EQ(results[0], R"({"job":1,"error":"\"input=/dev/stdin\" is not an option of a job"})");
    EXPECT_EQ(results[1], validResult(2));
    EXPECT_EQ(results[5000], validResult(5001));
    EXPECT_EQ(run.status, 2);
}

// 100,000 levels in the id, 500,000 in the amounts: each is that line's
// error, the lines before it stay, and the batch goes on.
TEST(Issue31_Jobs, DeepNestingIsAnErrorLineAndTheLinesComputedBeforeItStay) {
    std::vector<std::string> jobs(1000, kValidJob);
    jobs.push_back(R"({"id":)" + std::string(100000, '[') + std::string(100000, ']') + "}");
    jobs.push_back(R"({"sum":"1","amounts":)" + std::string(500000, '[') + std::string(500000, ']') + "}");
    // 64 levels are a job's; 65 are too many.
    jobs.push_back(R"({"amounts":["5"],"sum":"5","id":)" + std::string(63, '[') + std::string(63, ']') + "}");
    jobs.push_back(R"({"amounts":["5"],"sum":"5","id":)" + std::string(64, '[') + std::string(64, ']') + "}");
    jobs.push_back(kValidJob);
    const ProgramRun run = runProgram({"--jobs"}, lines(jobs));
    const std::vector<std::string> results = splitLines(run.out);
    ASSERT_EQ(results.size(), 1005U);
    EXPECT_EQ(results[999], validResult(1000));
    EXPECT_EQ(results[1000], R"({"job":1001,"error":"line 1001 nests deeper than 64 arrays and objects"})");
    EXPECT_EQ(results[1001], R"({"job":1002,"error":"line 1002 nests deeper than 64 arrays and objects"})");
    EXPECT_EQ(results[1002], R"({"job":1003,"id":)" + std::string(63, '[') + std::string(63, ']') +
                                 R"(,"exit":0,"matches":[{"match":1,"combination":1,"rows":[1],"texts":["5"],"values":["5.00"],"total":"5.00"}],"summary":{"total":"5.00","combination_total":"5.00","combination":"1 of 1","status":"Success","matches":1}})");
    EXPECT_EQ(results[1003], R"({"job":1004,"error":"line 1004 nests deeper than 64 arrays and objects"})");
    EXPECT_EQ(results[1004], validResult(1005));
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.status, 2);
}

TEST(Issue31_Jobs, AKeyGivenTwiceIsRefusedAsOnTheCommandLine) {
    const ProgramRun run = runProgram({"--jobs"}, lines({
        R"({"amounts":["10","20","30"],"sum":"30","sum":"10"})",
        R"({"amounts":["10"],"amounts":["20"],"sum":"20"})",
        R"({"amounts":["10"],"sum":"10","id":{"a":1,"a":2}})",
        R"({"amounts":["10"],"sum":"10","id":{"a":1,"b":{"a":2}}})",
    }));
    EXPECT_EQ(run.out, lines({
        R"({"job":1,"error":"\"sum\" is given twice"})",
        R"({"job":2,"error":"\"amounts\" is given twice"})",
        R"({"job":3,"error":"\"a\" is given twice in one object"})",
        R"({"job":4,"id":{"a":1,"b":{"a":2}},"exit":0,"matches":[{"match":1,"combination":1,"rows":[1],"texts":["10"],"values":["10.00"],"total":"10.00"}],"summary":{"total":"10.00","combination_total":"10.00","combination":"1 of 1","status":"Success","matches":1}})",
    }));
    EXPECT_EQ(run.status, 2);
}

// Thirty amounts of 1 and the sum 15: 155,117,520 matches. The job stops
// when its result would pass 64 MiB, and the next job runs.
TEST(Issue31_Jobs, AJobListingWithoutEndStopsAtItsBound) {
    std::string amounts;
    for (int i = 0; i < 30; ++i) amounts += std::string(i > 0 ? "," : "") + "\"1\"";
    const ProgramRun run = runProgram({"--jobs"}, lines({R"({"amounts":[)" + amounts + R"(],"sum":"15"})", kValidJob}));
    EXPECT_EQ(run.out, lines({
        R"x({"job":1,"exit":2,"error":"the result would pass 64 MiB after 227719 matches: ask for fewer (\"max\") or their number (\"count\")"})x",
        validResult(2),
    }));
    EXPECT_EQ(run.status, 2);
}

// 50 sums over 1,000 amounts with a million candidates each would take
// about 200 GB: refused before the search, in a job as on the command line.
TEST(Issue31_Jobs, CandidatesThatCannotBeHeldAreRefusedBeforeTheSearch) {
    std::string amounts;
    std::vector<std::string> args{"--limit=1000", "--candidates=1000000"};
    std::string sums = "--sums=";
    std::string jobSums;
    for (int i = 0; i < 50; ++i) {
        sums += std::string(i > 0 ? ";" : "") + "500";
        jobSums += std::string(i > 0 ? "," : "") + "\"500\"";
    }
    args.push_back(sums);
    for (int i = 1; i <= 1000; ++i) {
        args.push_back(std::to_string(i));
        amounts += std::string(i > 1 ? "," : "") + "\"" + std::to_string(i) + "\"";
    }
    const std::string refusal =
        "the candidates of 50 sums, 1000000 each, may take 198936 MiB (4172 bytes each over 1000 amounts); at most "
        "384 MiB can be held: ask for fewer (--candidates)";
    const ProgramRun cli = runProgram(args);
    EXPECT_EQ(cli.err, "quorvane-cli: " + refusal + "\n");
    EXPECT_EQ(cli.out, "");
    EXPECT_EQ(cli.status, 2);
    const ProgramRun job = runProgram(
        {"--jobs"}, lines({R"({"limit":1000,"candidates":1000000,"sums":[)" + jobSums + R"(],"amounts":[)" + amounts + "]}"}));
    EXPECT_EQ(job.out, lines({R"({"job":1,"exit":2,"error":")" + refusal + R"("})"}));
    EXPECT_EQ(job.status, 2);
}

TEST(Issue31_Jobs, AWriteErrorSaysWhy) {
    ProgramSetup setup;
    setup.args = {"--jobs"};
    setup.input = lines({kValidJob});
    setup.outputPath = "/dev/full";
    const ProgramRun run = runProgram(setup);
    EXPECT_EQ(run.err, "quorvane-cli: cannot write standard output: No space left on device\n");
    EXPECT_EQ(run.status, 2);
}

}  // namespace
}  // namespace quorvane::testing
