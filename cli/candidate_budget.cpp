#include "cli/candidate_budget.h"

#include <algorithm>

namespace quorvane::cli {

std::size_t bytesPerCandidate(int amounts, int most) {
    const auto n = static_cast<std::size_t>(std::max(amounts, 0));
    const auto entries = static_cast<std::size_t>(std::clamp(most, 0, amounts));
    constexpr std::size_t kList = 24, kBlock = 16, kEntry = 4, kWord = 8, kSize = 4;
    return kList + kBlock + kEntry * entries + kWord * ((n + 63) / 64) + kSize;
}

std::optional<std::string> candidateBudgetRefusal(std::int64_t sums, std::int64_t candidates, int amounts, int most,
                                                  std::size_t budget) {
    if (sums <= 0 || candidates <= 0 || amounts <= 0) return std::nullopt;
    std::int64_t perSum = candidates;
    if (amounts < 62) perSum = std::min(perSum, (std::int64_t{1} << amounts) - 1);
    const long double bytes = static_cast<long double>(sums) * static_cast<long double>(perSum) *
                              static_cast<long double>(bytesPerCandidate(amounts, most));
    if (bytes <= static_cast<long double>(budget)) return std::nullopt;
    const auto mib = static_cast<long long>(bytes / (1024.0L * 1024.0L) + 0.5L);
    return "the candidates of " + std::to_string(sums) + (sums == 1 ? " sum, " : " sums, ") +
           std::to_string(candidates) + " each, may take " + std::to_string(mib) + " MiB (" +
           std::to_string(bytesPerCandidate(amounts, most)) + " bytes each over " + std::to_string(amounts) +
           " amounts); at most " + std::to_string(budget >> 20) + " MiB can be held: ask for fewer (--candidates)";
}

}  // namespace quorvane::cli
