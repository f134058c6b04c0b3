// The batch on several threads: results in the order of the lines whatever
// order the jobs end in, the first error in that order, and a batch that
// ends early (a failed write, a stop) writes only whole results in order.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "amount/text.h"
#include "cli/job_pool.h"
#include "tests/support/row_name.h"

namespace quorvane::cli {
namespace {

// Lines "1" .. "count"; line `failAt` (from 1) throws instead of being read.
NextLine linesUpTo(int count, int failAt = 0) {
    auto at = std::make_shared<int>(0);
    return [=](Line& line) {
        if (*at >= count) return false;
        ++*at;
        if (*at == failAt) throw std::runtime_error("line " + std::to_string(*at) + " unreadable");
        line.number = *at;
        line.text = std::to_string(*at);
        return true;
    };
}

// Each job "<n>" gives "r<n>\n", after a pause that makes later lines often
// finish first; line `failAt` throws.
JobFunction<std::string> slowJob(int failAt = 0) {
    return [=](const Line& line) {
        std::this_thread::sleep_for(std::chrono::microseconds((line.number * 7919) % 5 * 200));
        if (line.number == failAt) throw std::logic_error("job " + line.text + " failed");
        return "r" + line.text + "\n";
    };
}

std::string expectedUpTo(int count) {
    std::string all;
    for (int n = 1; n <= count; ++n) all += "r" + std::to_string(n) + "\n";
    return all;
}

struct PoolRow {
    std::string name;
    int lines = 0;
    int threads = 1;
};

class JobPool : public ::testing::TestWithParam<PoolRow> {};

TEST_P(JobPool, WritesTheResultsInTheOrderOfTheLines) {
    std::string written;
    runJobsInOrder<std::string>(linesUpTo(GetParam().lines), slowJob(), [&](const std::string& r) {
        written += r;
        return true;
    }, GetParam().threads);
    EXPECT_EQ(written, expectedUpTo(GetParam().lines));
}

TEST_P(JobPool, AJobErrorGoesOutAtItsLine) {
    const int lines = std::max(1, GetParam().lines);
    const int failAt = (lines + 1) / 2;
    std::string written;
    try {
        runJobsInOrder<std::string>(linesUpTo(lines), slowJob(failAt), [&](const std::string& r) {
            written += r;
            return true;
        }, GetParam().threads);
        ADD_FAILURE() << "no error";
    } catch (const std::logic_error& error) {
        EXPECT_EQ(std::string(error.what()), "job " + std::to_string(failAt) + " failed");
    }
    EXPECT_EQ(written, expectedUpTo(failAt - 1));
}

TEST_P(JobPool, AReadErrorComesAfterTheResultsBeforeIt) {
    const int lines = std::max(1, GetParam().lines);
    const int failAt = lines;
    std::string written;
    try {
        runJobsInOrder<std::string>(linesUpTo(lines, failAt), slowJob(), [&](const std::string& r) {
            written += r;
            return true;
        }, GetParam().threads);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "line " + std::to_string(failAt) + " unreadable");
    }
    EXPECT_EQ(written, expectedUpTo(failAt - 1));
}

TEST_P(JobPool, AFailedWriteEndsTheBatch) {
    std::vector<std::string> written;
    runJobsInOrder<std::string>(linesUpTo(GetParam().lines), slowJob(), [&](const std::string& r) {
        written.push_back(r);
        return written.size() < 3;  // the third write fails
    }, GetParam().threads);
    EXPECT_EQ(written.size(), static_cast<std::size_t>(std::min(3, GetParam().lines)));
    for (std::size_t i = 0; i < written.size(); ++i) EXPECT_EQ(written[i], "r" + std::to_string(i + 1) + "\n");
}

TEST_P(JobPool, AStopEndsTheReadingAndWritesWhatWasRead) {
    int asked = 0;
    std::string written;
    runJobsInOrder<std::string>(linesUpTo(GetParam().lines), slowJob(), [&](const std::string& r) {
        written += r;
        return true;
    }, GetParam().threads, [&] { return ++asked > 5; });
    EXPECT_EQ(written, expectedUpTo(std::min(5, GetParam().lines)));
}

INSTANTIATE_TEST_SUITE_P(Rows, JobPool,
                         ::testing::Values(PoolRow{"NoLine", 0, 4}, PoolRow{"OneLineOneThread", 1, 1},
                                           PoolRow{"OneLineFourThreads", 1, 4},
                                           PoolRow{"HundredLinesOneThread", 100, 1},
                                           PoolRow{"HundredLinesThreeThreads", 100, 3},
                                           PoolRow{"HundredLinesEightThreads", 100, 8},
                                           PoolRow{"FewerLinesThanThreads", 5, 16}),
                         testsupport::rowName<PoolRow>);

// A reader that gives the next line only once the last one's result is out
// (someone typing jobs on a terminal, or a program that waits for each
// answer): the results must not wait for the next line.
TEST(JobPoolInteractive, EachResultIsWrittenBeforeTheNextLineIsRead) {
    std::mutex mutex;
    std::condition_variable written;
    int results = 0;
    int lines = 0;
    const NextLine next = [&](Line& line) {
        std::unique_lock lock(mutex);
        if (lines == 5) return false;
        if (!written.wait_for(lock, std::chrono::seconds(10), [&] { return results == lines; })) {
            throw std::runtime_error("the result of line " + std::to_string(lines) + " was not written");
        }
        ++lines;
        line.number = lines;
        line.text = std::to_string(lines);
        return true;
    };
    std::string all;
    runJobsInOrder<std::string>(next, slowJob(), [&](const std::string& r) {
        const std::lock_guard lock(mutex);
        all += r;
        ++results;
        written.notify_all();
        return true;
    }, 4);
    EXPECT_EQ(all, expectedUpTo(5));
}

TEST(JobPoolSeparator, EveryThreadReadsWithTheCallersSeparator) {
    const std::string before = decimalSeparator();
    setDecimalSeparator(",");
    std::string written;
    runJobsInOrder<std::string>(linesUpTo(20), [](const Line&) { return decimalSeparator() + "\n"; },
                   [&](const std::string& r) {
                       written += r;
                       return true;
                   },
                   4);
    setDecimalSeparator(before);
    std::string expected;
    for (int i = 0; i < 20; ++i) expected += ",\n";
    EXPECT_EQ(written, expected);
}

}  // namespace
}  // namespace quorvane::cli
