#pragma once
// What every search of the engine is asked: a plain list of amounts, the
// target, the variance, the entry counts a combination may hold, and which
// of the two match tests apply. No window and no reconciliation state: the
// window's Run, quorvane-cli and the statement matcher fill one in.

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "amount/real48.h"
#include "engine/common/exact.h"

namespace quorvane::engine {

// The split search holds the combination numbers of up to 40 entries.
inline constexpr int kSplitEntryLimit = 40;

// The number of entries a tested combination may hold; the combinations of
// other counts are passed over untested.
struct EntryRange {
    int least = 1;
    int most = std::numeric_limits<int>::max();
    bool holds(int count) const { return count >= least && count <= most; }
};

// Combination K holds entry i exactly when bit i of K is 1 (entry 0 the
// least significant bit), and the run tests K from 2^n - 1 down to 1.
struct Problem {
    // The stored (48-bit) values of the entries in list order, held exactly
    // as wider numbers.
    std::vector<Wide> entries;
    Wide target = 0;
    Wide variance = 0;
    EntryRange items;
    // The 48-bit fold: Sum rounded to 48 bits after every addition in list
    // order, which raises the overflow where a stored sum or difference
    // reaches 2^127. Its test, Sum == target in stored bits or
    // |store(Sum - target)| <= variance, is the match test where `exact` is
    // none.
    bool binaryTest = true;
    // The exact test on the texts' decimal values (engine/common/exact.h). Where it
    // is set it is the match test alone: a combination matches when the
    // exact total of its texts equals the target or lies within the variance
    // of it. The 48-bit test is then no match test (1E12 and 1E12 + 0.49 are
    // one stored value, yet 0.49 apart), though its fold still raises the
    // overflow where binaryTest is set. None: the 48-bit test alone
    // (--binary-only, or where the two tests agree on every combination,
    // exactTestAddsMatches).
    std::optional<ExactUnits> exact;

    int size() const { return static_cast<int>(entries.size()); }
};

}  // namespace quorvane::engine
