#pragma once
// The bound on --nearest=N: the nearest combinations are kept in memory while
// they are looked for, so N is bounded by what they may take.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>


namespace quorvane::cli {

// The memory the kept combinations may take: 128 MiB.
inline constexpr std::size_t kNearestMemoryBound = std::size_t{128} << 20;

// What one nearest combination may take at its worst: the engine's heap
// entry and its entry in the engine's result (each in a vector that may have
// grown to twice the size it needs, engine/split/nearest.h), and its
// NearCombination in the list handed back, also grown to twice. With the
// exact differences' multiprecision numbers that is 2 * 128 + 2 * 80 +
// 2 * 72 = 560 bytes on x86-64.
std::size_t bytesPerNearest();

// The largest N: 128 MiB / 560 = 239674 on x86-64.
std::int64_t maxNearest();

// The usage error for an N above the bound, nothing for the others:
//   239674 -> nothing   239675 -> "\"--nearest\" can be at most 239674 (the
//   combinations it keeps take 560 bytes each, within 128 MiB)"   none -> nothing
std::optional<std::string> nearestBoundError(std::optional<std::int64_t> nearest);

}  // namespace quorvane::cli
