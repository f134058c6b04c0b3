#include "cli/nearest_bound.h"

namespace quorvane::cli {

std::optional<std::string> nearestBoundError(std::optional<std::int64_t> nearest) {
    if (!nearest || *nearest <= kMaxNearest) return std::nullopt;
    return "\"--nearest\" can be at most " + std::to_string(kMaxNearest) + " (the combinations it keeps take " +
           std::to_string(kBytesPerNearest) + " bytes each, within " + std::to_string(kNearestMemoryBound >> 20) +
           " MiB)";
}

}  // namespace quorvane::cli
