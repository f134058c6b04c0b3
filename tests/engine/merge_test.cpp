// One merge step of the sorted tables: the old sums and the made ones in one
// sorted list, in place, a made one after an old one of an equal sum.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/common/merge.h"
#include "tests/support/row_name.h"

namespace quorvane::engine {
namespace {

using Sum = SumEntry<double>;

struct MergeCase {
    std::string name;
    std::vector<double> sums;  // sorted; pattern i for sum i
    double entry;
    std::vector<std::pair<double, std::uint32_t>> merged;  // the made ones carry bit 8
};

class MergeExamples : public ::testing::TestWithParam<MergeCase> {};

TEST_P(MergeExamples, SortedInPlace) {
    const MergeCase& c = GetParam();
    std::vector<Sum> data(2 * c.sums.size());
    for (std::size_t i = 0; i < c.sums.size(); ++i) data[i] = {c.sums[i], static_cast<std::uint32_t>(i)};
    mergeWithMade(data.data(), c.sums.size(), [&](const Sum& p) { return Sum{p.sum + c.entry, p.pattern | 256U}; });
    ASSERT_EQ(data.size(), c.merged.size());
    for (std::size_t i = 0; i < data.size(); ++i) {
        const double sum = data[i].sum;  // a copy: the packed member is not aligned for a reference
        EXPECT_EQ(sum, c.merged[i].first) << "place " << i;
        EXPECT_EQ(data[i].pattern, c.merged[i].second) << "place " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    HeaderExamples, MergeExamples,
    ::testing::Values(
        MergeCase{"Interleaved", {0, 10}, 5, {{0, 0}, {5, 256}, {10, 1}, {15, 257}}},
        MergeCase{"TieMadeAfterOld", {0, 5}, 5, {{0, 0}, {5, 1}, {5, 256}, {10, 257}}},
        MergeCase{"MadeAllAbove", {0, 1, 2}, 100, {{0, 0}, {1, 1}, {2, 2}, {100, 256}, {101, 257}, {102, 258}}},
        MergeCase{"MadeAllBelow", {0, 1, 2}, -100, {{-100, 256}, {-99, 257}, {-98, 258}, {0, 0}, {1, 1}, {2, 2}}},
        MergeCase{"OneSum", {0}, 0, {{0, 0}, {0, 256}}}),
    testsupport::rowName<MergeCase>);

}  // namespace
}  // namespace quorvane::engine
