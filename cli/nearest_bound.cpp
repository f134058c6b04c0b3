#include "cli/nearest_bound.h"

#include "core/engine.h"
#include "engine/split/nearest.h"

namespace quorvane::cli {

std::size_t bytesPerNearest() { return engine::NearestBytesPerCombination() + 2 * sizeof(NearCombination); }

std::int64_t maxNearest() { return static_cast<std::int64_t>(kNearestMemoryBound / bytesPerNearest()); }

std::optional<std::string> nearestBoundError(std::optional<std::int64_t> nearest) {
    if (!nearest || *nearest <= maxNearest()) return std::nullopt;
    return "\"--nearest\" can be at most " + std::to_string(maxNearest()) + " (the combinations it keeps take " +
           std::to_string(bytesPerNearest()) + " bytes each, within " + std::to_string(kNearestMemoryBound >> 20) +
           " MiB)";
}

}  // namespace quorvane::cli
