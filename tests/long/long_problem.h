#pragma once
// Problems for the long search from amount texts, and a brute force that
// knows nothing of the search: every combination number from 2^n - 1 down,
// its exact total summed in BigInt units.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/long/long_nearest.h"
#include "engine/common/problem.h"
#include "engine/long/reachable.h"

namespace quorvane::engine::testing {

struct LongCase {
    std::string name;
    std::vector<std::string> amounts;
    std::string target;
    std::string variance = "0";
    int least = 1;
    int most = 1 << 30;
};

Problem problemOf(const LongCase& c);
// Every match in the run's order.
std::vector<Entries> bruteMatches(const Problem& problem);
// The `count` nearest by exact difference, ties in the run's order.
std::vector<LongNear> bruteNearest(const Problem& problem, std::int64_t count);
std::string shown(const std::vector<Entries>& all);

}  // namespace quorvane::engine::testing
