#pragma once
// Seeded random lists for the differential runs, in families that each aim
// at one way the split search could part from the literal run: cents, ties at
// 40 bits, amounts that store as zero, sums that reach 2^127, and lists where
// the 48-bit and the exact test disagree.

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "tests/engine/run_scenario.h"

namespace quorvane::enginetest {

// Draws from mt19937 by the remainder, so every platform draws the same cases.
class Draw {
public:
    explicit Draw(std::uint32_t seed) : gen_(seed) {}
    std::int64_t between(std::int64_t lo, std::int64_t hi) {
        const std::uint64_t span = static_cast<std::uint64_t>(hi - lo) + 1;
        const std::uint64_t wide = (std::uint64_t{gen_()} << 32) | gen_();
        return lo + static_cast<std::int64_t>(wide % span);
    }
    bool percent(int p) { return between(0, 99) < p; }
    template <typename T>
    const T& pick(const std::vector<T>& items) {
        return items[static_cast<std::size_t>(between(0, static_cast<std::int64_t>(items.size()) - 1))];
    }

private:
    std::mt19937 gen_;
};

struct Family {
    std::string name;
    std::function<Scenario(Draw&)> make;
    std::uint32_t seed;
};

// The families in the order of the tests' names, each with its seed.
std::vector<Family> listFamilies();

}  // namespace quorvane::enginetest
