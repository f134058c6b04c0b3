// The parts of --jobs in process: the check of a job's line, the table of a
// job's keys, the bound of a job's result, and the candidates' budget.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/bounded_text.h"
#include "cli/candidate_budget.h"
#include "cli/job_keys.h"
#include "cli/job_line.h"
#include "cli/jobs.h"

namespace {

using namespace quorvane::cli;

std::string nested(int levels) { return std::string(static_cast<std::size_t>(levels), '[') + std::string(static_cast<std::size_t>(levels), ']'); }

TEST(Issue31_JobLine, TheExamplesOfTheHeader) {
    EXPECT_EQ(jobLineProblem(R"({"sum":"30"})", 1), std::nullopt);
    EXPECT_EQ(jobLineProblem("this is no JSON", 2), "line 2 is no JSON");
    EXPECT_EQ(jobLineProblem(R"({"sum":"30"} x)", 2), "line 2 is no JSON");
    EXPECT_EQ(jobLineProblem(R"({"sum":"30","sum":"10"})", 2), "\"sum\" is given twice");
    EXPECT_EQ(jobLineProblem(R"({"id":{"a":1,"a":2}})", 2), "\"a\" is given twice in one object");
    // The same key in two objects, or in an object and the job, is no fault.
    EXPECT_EQ(jobLineProblem(R"({"id":[{"a":1},{"a":2}],"a":3})", 2), std::nullopt);
}

TEST(Issue31_JobLine, SixtyFourLevelsAreAJobsAndSixtyFiveTooMany) {
    EXPECT_EQ(jobLineProblem(R"({"id":)" + nested(kMostJobDepth - 1) + "}", 3), std::nullopt);
    EXPECT_EQ(jobLineProblem(R"({"id":)" + nested(kMostJobDepth) + "}", 3),
              "line 3 nests deeper than 64 arrays and objects");
    EXPECT_EQ(jobLineProblem(nested(kMostJobDepth), 3), std::nullopt);
    EXPECT_EQ(jobLineProblem(nested(kMostJobDepth + 1), 3), "line 3 nests deeper than 64 arrays and objects");
    // Deeper than the stack could follow, refused all the same.
    EXPECT_EQ(jobLineProblem(nested(500000), 4), "line 4 nests deeper than 64 arrays and objects");
}

std::string refusal(const std::string& line) {
    try {
        argumentsOfJob(jobDocument(line));
    } catch (const JobError& error) {
        return error.message;
    }
    return "";
}

TEST(Issue31_JobKeys, TheExamplesOfTheHeader) {
    EXPECT_EQ(argumentsOfJob(jobDocument(R"({"amounts":["10","20"],"sum":"30","max":1})")),
              (std::vector<std::string>{"--format=json", "--sum=30", "--max=1", "--", "10", "20"}));
    EXPECT_EQ(argumentsOfJob(jobDocument(R"({"count":false})")), (std::vector<std::string>{"--format=json", "--"}));
    EXPECT_EQ(argumentsOfJob(jobDocument(R"({"sums":["30","45"],"count":true,"id":[1]})")),
              (std::vector<std::string>{"--format=json", "--sums=30;45", "--count", "--"}));
    EXPECT_EQ(refusal(R"({"input":"x.txt"})"), "\"input\" is not an option of a job");
    EXPECT_EQ(refusal(R"({"input=/dev/stdin":true})"), "\"input=/dev/stdin\" is not an option of a job");
    EXPECT_EQ(refusal(R"({"sum":30})"), "\"sum\" is a text (\"10.10\"), not number");
    EXPECT_EQ(refusal(R"({"count":"yes"})"), "\"count\" is true or false, not string");
    EXPECT_EQ(refusal(R"({"max":[1]})"), "\"max\" is a whole number or its text, not array");
    EXPECT_EQ(refusal(R"([1,2])"), "a job is a JSON object, not array");
}

// Every option of the command line that is no key of a job is refused as a
// key, whatever its value; the options naming files and the batch are among them.
TEST(Issue31_JobKeys, EveryOtherOptionIsRefused) {
    const std::vector<std::string> keys = jobKeyNames();
    std::vector<std::string> refused;
    for (std::string name : optionNames()) {
        name = name.substr(2);
        if (name.ends_with('=')) name.pop_back();
        if (std::find(keys.begin(), keys.end(), name) != keys.end()) continue;
        refused.push_back(name);
        for (const char* value : {"true", "\"x\"", "1"}) {
            EXPECT_EQ(refusal("{\"" + name + "\":" + value + "}"), "\"" + name + "\" is not an option of a job");
        }
    }
    for (const char* name : {"input", "sums-input", "jobs", "csv", "column", "header", "delimiter", "encoding",
                             "sums-column", "format", "rows", "help", "version"}) {
        EXPECT_NE(std::find(refused.begin(), refused.end(), name), refused.end()) << name;
    }
}

TEST(Issue31_JobResult, StopsAtItsBoundAndSaysSo) {
    Line line;
    line.number = 3;
    line.text = R"({"amounts":["1","1","1","1","1","1","1","1","1","1"],"sum":"5"})";
    const JobResult cut = runJob(line, 1000);
    EXPECT_TRUE(cut.failed);
    EXPECT_TRUE(cut.body.empty());
    EXPECT_EQ(cut.head + cut.tail,
              "{\"job\":3,\"exit\":2,\"error\":\"the result would pass 1000 bytes after 7 matches: ask for fewer "
              "(\\\"max\\\") or their number (\\\"count\\\")\"}\n");
    const JobResult whole = runJob(line);
    EXPECT_FALSE(whole.failed);
    EXPECT_TRUE(whole.tail.ends_with("\"status\":\"Success\",\"matches\":252}}\n")) << whole.tail;
}

std::string joinedBlocks(BoundedText& text) {
    std::string all;
    for (const std::string& block : text.takeBlocks()) all += block;
    return all;
}

// Blocks of 4 bytes: lines that cross them, and the limit of 10.
TEST(Issue31_BoundedText, HoldsUpToItsLimitInBlocks) {
    BoundedText text(10, 4);
    std::ostream out(&text);
    out << "ab\ncd\n" << std::flush;
    EXPECT_TRUE(out.good());
    EXPECT_EQ(text.size(), 6U);
    EXPECT_EQ(text.lastLineStart(), 3U);
    EXPECT_EQ(text.from(3), "cd\n");
    EXPECT_EQ(text.count('\n'), 2U);
    out << "efghi" << std::flush;  // 5 more would pass 10: nothing of them is written
    EXPECT_TRUE(text.full());
    EXPECT_FALSE(out.good());
    EXPECT_EQ(text.size(), 6U);
    text.truncate(5);
    text.replace('\n', ',');
    EXPECT_EQ(joinedBlocks(text), "ab,cd");
    EXPECT_EQ(text.size(), 0U);
}

TEST(Issue31_BoundedText, TheLastLineOfTheExamples) {
    for (const auto& [written, start] : std::vector<std::pair<std::string, std::size_t>>{
             {"a\nb\n", 2}, {"a\n", 0}, {"ab", 0}, {"", 0}, {"abcde\nfghij\n", 6}}) {
        BoundedText text(100, 3);
        std::ostream(&text) << written << std::flush;
        EXPECT_EQ(text.lastLineStart(), start) << written;
        EXPECT_EQ(joinedBlocks(text), written);
    }
}

TEST(Issue31_CandidateBudget, TheExamplesOfTheHeader) {
    EXPECT_EQ(bytesPerCandidate(30, 30), 172U);
    EXPECT_EQ(bytesPerCandidate(1000, 1000), 4172U);
    EXPECT_EQ(candidateBudgetRefusal(50, 1000000, 1000, 1000),
              "the candidates of 50 sums, 1000000 each, may take 198936 MiB (4172 bytes each over 1000 amounts); "
              "at most 384 MiB can be held: ask for fewer (--candidates)");
    EXPECT_EQ(candidateBudgetRefusal(1, 1000000, 30, 30), std::nullopt);
    EXPECT_EQ(candidateBudgetRefusal(50, 100, 1000, 1000), std::nullopt);
    // Ten amounts have 1023 combinations: a million asked for are as many.
    EXPECT_EQ(candidateBudgetRefusal(1000, 1000000, 10, 10), std::nullopt);
    // At the budget itself held; a byte more refused.
    EXPECT_EQ(candidateBudgetRefusal(1, 1000, 30, 30, 172000), std::nullopt);
    EXPECT_NE(candidateBudgetRefusal(1, 1000, 30, 30, 171999), std::nullopt);
}

}  // namespace
