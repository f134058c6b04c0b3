// --threads: a statement's sums and a batch of jobs searched on several
// threads give, byte for byte, what one thread gives: the same lines, the
// same messages, the same exit status.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/threads.h"
#include "tests/cli/run_program.h"
#include "tests/support/row_name.h"

namespace quorvane::testing {
namespace {

// The amounts of the benchmarks' lists: n amounts of whole even cents.
std::vector<std::string> evenCents(int n) {
    std::vector<std::string> amounts;
    for (int i = 0; i < n; ++i) {
        const long cents = 2L * (617 + (4567L * i) % 99991);
        const std::string decimals = std::to_string(cents % 100);
        amounts.push_back(std::to_string(cents / 100) + "." + (decimals.size() < 2 ? "0" : "") + decimals);
    }
    return amounts;
}

// "--sums=" with `count` sums, each the total of three amounts of the list
// of evenCents(n) (some of them sharing amounts, so that they conflict), and
// every seventh sum one cent off, matching nothing.
std::string sumsOfThree(int n, int count) {
    std::vector<long> cents;
    for (int i = 0; i < n; ++i) cents.push_back(2L * (617 + (4567L * i) % 99991));
    std::string sums = "--sums=";
    for (int s = 0; s < count; ++s) {
        long total = 0;
        for (int j = 0; j < 3; ++j) total += cents[static_cast<std::size_t>((s * 7 + j * 13) % n)];
        if (s % 7 == 6) total += 1;
        const std::string decimals = std::to_string(total % 100);
        sums += (s > 0 ? ";" : "") + std::to_string(total / 100) + "." + (decimals.size() < 2 ? "0" : "") + decimals;
    }
    return sums;
}

struct StatementRow {
    std::string name;
    std::vector<std::string> options;
    std::vector<std::string> amounts;
};

class Issue34_StatementThreads : public ::testing::TestWithParam<StatementRow> {};

TEST_P(Issue34_StatementThreads, GiveTheOutputOfOneThread) {
    const StatementRow& row = GetParam();
    std::vector<std::string> one = row.options;
    one.push_back("--threads=1");
    const ProgramRun alone = runInProcess(one, row.amounts);
    for (const char* threads : {"--threads=2", "--threads=3", "--threads=8"}) {
        std::vector<std::string> many = row.options;
        many.push_back(threads);
        const ProgramRun run = runInProcess(many, row.amounts);
        EXPECT_EQ(run.out, alone.out) << threads;
        EXPECT_EQ(run.err, alone.err) << threads;
        EXPECT_EQ(run.status, alone.status) << threads;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Statements, Issue34_StatementThreads,
    ::testing::Values(
        StatementRow{"TwoEqualSumsAndOneWithout", {"--sums=30;30;5"}, {"10", "20", "30"}},
        StatementRow{"TwentyFourSumsOverThirty", {sumsOfThree(30, 24), "--rows"}, evenCents(30)},
        StatementRow{"TwelveSumsOverForty", {"--limit=40", sumsOfThree(40, 12), "--format=json"}, evenCents(40)},
        StatementRow{"FewCandidatesCsv", {sumsOfThree(30, 12), "--candidates=1", "--format=csv"}, evenCents(30)},
        StatementRow{"ItemsAndVariance", {sumsOfThree(30, 10), "--items=2..3", "--variance=0.01"}, evenCents(30)},
        StatementRow{"MoreThreadsThanSums", {"--sums=30"}, {"10", "20", "30"}},
        // The third sum is no number: the sums before it were searched, the
        // message names it, and nothing after it is written.
        StatementRow{"ASumThatIsNoNumber", {"--sums=30;20;x;10;60"}, {"10", "20", "30"}},
        // The second sum's differences overflow (10^38 less -10^38 is past 2^127).
        StatementRow{"AnOverflowInTheSecondSum",
                     {"--sums=30;-100000000000000000000000000000000000000;20"},
                     {"10", "20", "30", "100000000000000000000000000000000000000"}},
        StatementRow{"AnAmountThatIsNoNumber", {"--sums=30;20", "--skip-invalid"}, {"10", "2/0", "20", "30"}},
        // Past 40 amounts the sums share rows and one thread walks them.
        StatementRow{"PastForty", {"--limit=45", sumsOfThree(45, 8)}, evenCents(45)}),
    testsupport::rowName<StatementRow>);

struct JobsRow {
    std::string name;
    std::string input;
};

class Issue34_JobThreads : public ::testing::TestWithParam<JobsRow> {};

TEST_P(Issue34_JobThreads, GiveTheOutputOfOneThread) {
    const ProgramRun alone = runInProcess({"--jobs", "--threads=1"}, {}, GetParam().input);
    for (const char* threads : {"--threads=2", "--threads=5"}) {
        const ProgramRun run = runInProcess({"--jobs", threads}, {}, GetParam().input);
        EXPECT_EQ(run.out, alone.out) << threads;
        EXPECT_EQ(run.err, alone.err) << threads;
        EXPECT_EQ(run.status, alone.status) << threads;
    }
}

// A batch of `count` jobs of 30 amounts, the n-th one's sum made of its
// amounts n % 30 and (n * 7) % 30, every fifth one asking for a count.
std::string jobsOfThirty(int count) {
    const std::vector<std::string> amounts = evenCents(30);
    std::string all;
    for (int n = 0; n < count; ++n) {
        std::string list;
        for (const std::string& a : amounts) list += (list.empty() ? "\"" : ",\"") + a + "\"";
        const std::string sum = n % 3 == 0 ? amounts[static_cast<std::size_t>(n % 30)] : "0.01";
        all += "{\"id\":" + std::to_string(n) + ",\"amounts\":[" + list + "],\"sum\":\"" + sum + "\"" +
               (n % 5 == 4 ? ",\"count\":true" : ",\"max\":2") + "}\n";
    }
    return all;
}

// Jobs past 40 amounts (each alone, for the memory) among small ones.
std::string jobsPastFortyAmongSmall() {
    std::string list;
    for (const std::string& a : evenCents(45)) list += (list.empty() ? "\"" : ",\"") + a + "\"";
    std::string all;
    for (int n = 0; n < 6; ++n) {
        all += "{\"amounts\":[" + list + "],\"limit\":45,\"sum\":\"" + (n % 2 == 0 ? "116.02" : "0.01") + "\",\"max\":2}\n";
        all += "{\"amounts\":[\"10\",\"20\",\"30\"],\"sum\":\"30\",\"count\":true}\n";
    }
    return all;
}

INSTANTIATE_TEST_SUITE_P(
    Batches, Issue34_JobThreads,
    ::testing::Values(
        JobsRow{"FortyJobsOfThirty", jobsOfThirty(40)},
        JobsRow{"PastFortyAmongSmall", jobsPastFortyAmongSmall()},
        JobsRow{"ErrorsBetweenResults",
                "{\"amounts\":[\"10\",\"20\",\"30\"],\"sum\":\"30\"}\n"
                "not json\n"
                "\n"
                "{\"amounts\":[\"10\",\"x\"],\"sum\":\"10\"}\n"
                "{\"amounts\":[\"10\",\"20\"],\"sums\":[\"10\",\"20\"]}\n"
                "{\"amounts\":[\"10\",\"20\"],\"sum\":\"30\",\"frob\":1}\n"
                "{\"amounts\":[\"10\",\"20\"],\"sum\":\"31\"}\n"},
        JobsRow{"OneJob", "{\"amounts\":[\"10\",\"20\",\"30\"],\"sum\":\"30\",\"max\":1}\n"},
        JobsRow{"NoJob", ""}),
    testsupport::rowName<JobsRow>);

struct ThreadsArgument {
    std::string name;
    std::string argument;
    std::optional<int> threads;  // none: a usage error
};

class Issue34_ThreadsArgument : public ::testing::TestWithParam<ThreadsArgument> {};

TEST_P(Issue34_ThreadsArgument, IsReadOrRefused) {
    const std::vector<std::string_view> args = {"--sum=1", GetParam().argument};
    const cli::ParsedArguments parsed = cli::parseArguments(args);
    if (GetParam().threads) {
        EXPECT_EQ(parsed.action, cli::Action::Run) << parsed.error;
        EXPECT_EQ(parsed.options.threads, GetParam().threads);
    } else {
        EXPECT_EQ(parsed.action, cli::Action::UsageError);
        EXPECT_EQ(parsed.error, "\"--threads\" needs a whole number from 1 to 1024, not \"" +
                                    GetParam().argument.substr(std::string("--threads=").size()) + "\"");
    }
}

INSTANTIATE_TEST_SUITE_P(Arguments, Issue34_ThreadsArgument,
                         ::testing::Values(ThreadsArgument{"One", "--threads=1", 1},
                                           ThreadsArgument{"Eight", "--threads=8", 8},
                                           ThreadsArgument{"TheMost", "--threads=1024", 1024},
                                           ThreadsArgument{"Zero", "--threads=0", std::nullopt},
                                           ThreadsArgument{"TooMany", "--threads=1025", std::nullopt},
                                           ThreadsArgument{"NoNumber", "--threads=all", std::nullopt},
                                           ThreadsArgument{"Negative", "--threads=-2", std::nullopt}),
                         testsupport::rowName<ThreadsArgument>);

TEST(Issue34_Threads, JobsTakeThreadsAndNothingElse) {
    const std::vector<std::string_view> withThreads = {"--jobs", "--threads=3"};
    EXPECT_EQ(cli::parseArguments(withThreads).action, cli::Action::Run);
    const std::vector<std::string_view> withMore = {"--jobs", "--threads=3", "--count"};
    EXPECT_EQ(cli::parseArguments(withMore).action, cli::Action::UsageError);
}

TEST(Issue34_Threads, TheDefaultIsTheCoresTheProcessMayUse) {
    const int cores = cli::usableCores();
    EXPECT_GE(cores, 1);
    EXPECT_LE(cores, cli::kMostThreads);
}

}  // namespace
}  // namespace quorvane::testing
