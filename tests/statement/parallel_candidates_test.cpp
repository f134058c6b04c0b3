// The sums of a statement searched on several threads: every sum's
// candidates filed under its own index, every sum before the first error
// searched, each thread with a source of its own.

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

#include "statement/parallel_candidates.h"
#include "tests/support/row_name.h"

namespace quorvane::statement {
namespace {

// Sum s has the candidates {s}, {s, s + 1}, ... up to `most` of them; the
// sum `failing` throws its own index.
CandidateSource countingSource(int failing) {
    return [failing](int sum, std::int64_t most) {
        if (sum == failing) throw std::runtime_error("sum " + std::to_string(sum));
        std::vector<Combination> found;
        for (int c = 0; c < most; ++c) {
            Combination combination;
            for (int e = 0; e <= c; ++e) combination.push_back(sum + e);
            found.push_back(combination);
        }
        return found;
    };
}

struct ParallelRow {
    std::string name;
    int sums = 0;
    int threads = 1;
    int failing = -1;  // the sum that throws, -1 for none
};

class ParallelCandidates : public ::testing::TestWithParam<ParallelRow> {};

TEST_P(ParallelCandidates, FilesEverySumBeforeTheFirstErrorUnderItsIndex) {
    const ParallelRow& row = GetParam();
    std::atomic<int> made{0};
    const std::vector<SumCandidates> found = candidatesOfEverySum(
        [&] {
            ++made;
            return countingSource(row.failing);
        },
        static_cast<std::size_t>(row.sums), 3, row.threads);
    ASSERT_EQ(found.size(), static_cast<std::size_t>(row.sums));
    EXPECT_GE(made.load(), 1);
    EXPECT_LE(made.load(), std::max(1, std::min(row.threads, row.sums)));
    const int last = row.failing >= 0 ? row.failing : row.sums - 1;
    for (int s = 0; s <= last && s < row.sums; ++s) {
        const SumCandidates& sum = found[static_cast<std::size_t>(s)];
        EXPECT_TRUE(sum.searched) << s;
        if (s == row.failing) {
            ASSERT_TRUE(sum.error) << s;
            try {
                std::rethrow_exception(sum.error);
            } catch (const std::runtime_error& error) {
                EXPECT_EQ(std::string(error.what()), "sum " + std::to_string(s));
            }
            continue;
        }
        EXPECT_FALSE(sum.error) << s;
        EXPECT_EQ(sum.candidates, (std::vector<Combination>{{s}, {s, s + 1}, {s, s + 1, s + 2}})) << s;
    }
    if (row.threads == 1 && row.failing >= 0) {
        // One thread stops at the error, as the sums searched one by one do.
        for (int s = row.failing + 1; s < row.sums; ++s) EXPECT_FALSE(found[static_cast<std::size_t>(s)].searched);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, ParallelCandidates,
                         ::testing::Values(ParallelRow{"NoSum", 0, 4, -1}, ParallelRow{"OneSumOneThread", 1, 1, -1},
                                           ParallelRow{"OneSumFourThreads", 1, 4, -1},
                                           ParallelRow{"FiftySumsOneThread", 50, 1, -1},
                                           ParallelRow{"FiftySumsEightThreads", 50, 8, -1},
                                           ParallelRow{"ErrorAtTheFirstSum", 20, 4, 0},
                                           ParallelRow{"ErrorInTheMiddle", 50, 8, 23},
                                           ParallelRow{"ErrorInTheMiddleOneThread", 50, 1, 23},
                                           ParallelRow{"ErrorAtTheLastSum", 9, 3, 8}),
                         testsupport::rowName<ParallelRow>);

}  // namespace
}  // namespace quorvane::statement
