#pragma once
// The bound on --nearest=N: the nearest combinations are kept in memory while
// they are looked for, so N is bounded by what they may take.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "amount/real48.h"
#include "core/engine.h"

namespace quorvane::cli {

// The memory the kept combinations may take: 128 MiB.
inline constexpr std::size_t kNearestMemoryBound = std::size_t{128} << 20;

// One kept combination as the search's bounded heap holds it: its distance
// from the sum, its number and its difference.
struct KeptNearCandidate {
    Wide distance;
    std::int64_t k;
    Wide difference;
};

// A kept combination at its worst: its heap entry (two wide numbers and a
// 64-bit integer, 48 bytes with the wide type's 16-byte alignment) in a
// vector that may have grown to twice the size it needs, and its
// NearCombination (16 bytes) in the list handed back, also grown to twice:
// 2 * 48 + 2 * 16 = 128 bytes.
inline constexpr std::size_t kBytesPerNearest = 2 * sizeof(KeptNearCandidate) + 2 * sizeof(NearCombination);

// The largest N: 2^27 / 2^7 = 2^20 = 1048576.
inline constexpr std::int64_t kMaxNearest = static_cast<std::int64_t>(kNearestMemoryBound / kBytesPerNearest);

// The usage error for an N above the bound, nothing for the others:
//   1048576 -> nothing   1048577 -> "\"--nearest\" can be at most 1048576 (the
//   combinations it keeps take 128 bytes each, within 128 MiB)"   none -> nothing
std::optional<std::string> nearestBoundError(std::optional<std::int64_t> nearest);

}  // namespace quorvane::cli
