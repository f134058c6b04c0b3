#pragma once
// A table row's own name as its case's name: gtest then prints the row's
// name in place of its index.
//   INSTANTIATE_TEST_SUITE_P(Examples, SomeTest, ::testing::Values(...), rowName<SomeRow>);

#include <gtest/gtest.h>

#include <string>

namespace quorvane::testsupport {

template <typename Row>
std::string rowName(const ::testing::TestParamInfo<Row>& row) {
    return row.param.name;
}

}  // namespace quorvane::testsupport
