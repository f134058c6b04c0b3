#pragma once
// Lists with known answers for the fast search's tests, and reading a run's
// captions and results back from the recording window's log.

#include <cstdint>
#include <string>

#include "amount/text.h"
#include "tests/engine/run_scenario.h"

namespace quorvane::enginetest {

// The number of combinations of thirty entries, 2^30 - 1.
inline constexpr std::int32_t kThirtyTotal = 1073741823;
inline const std::string kSeparator = "-----";
inline const std::string kTenTo38 = "1" + std::string(38, '0');
inline const std::string kTwoTo39 = "549755813888";
inline const std::string kTwoTo39Text = formatAmount(parseAmount(kTwoTo39));
inline const std::string kTwoTo122 = "5316911983139663491615228241121378304";

inline Texts repeated(const Texts& group, int times) {
    Texts all;
    for (int i = 0; i < times; ++i) all.insert(all.end(), group.begin(), group.end());
    return all;
}

// Entry i is 2^i.
inline Texts powersOfTwo() {
    Texts entries;
    for (int i = 0; i < 30; ++i) entries.push_back(std::to_string(std::int64_t{1} << i));
    return entries;
}

inline Texts oneToThirty() {
    Texts entries;
    for (int i = 1; i <= 30; ++i) entries.push_back(std::to_string(i));
    return entries;
}

// The last value the run wrote to a caption, or `before` where it wrote none.
inline std::string captionFromLog(const Outcome& out, const std::string& label, const std::string& before) {
    std::string value = before;
    const std::string prefix = "caption " + label + " = ";
    for (const std::string& line : out.log) {
        if (line.starts_with(prefix)) value = line.substr(prefix.size());
    }
    return value;
}

inline Texts resultsFromLog(const Outcome& out) {
    Texts results;
    for (const std::string& line : out.log) {
        if (line.starts_with("results append ")) results.push_back(line.substr(15));
    }
    return results;
}

}  // namespace quorvane::enginetest
