#include "engine/long/long_count.h"

#include <algorithm>

#include "engine/long/long_listing.h"

namespace quorvane::engine {

// ---------------------------------------------------------------------------
// Why the count is exact
//
// 1. Along the walk. Each match is met once (long_listing.cpp, 1 and 2), so
//    counting the walk's leaves counts the matches; it costs about 3n row
//    queries a match, cheap for few matches and unbounded for many.
//
// 2. The programme. Let c_i(x) be the number of subsets of entries 0..i-1
//    totalling x (with entry counts kept: of each count). Then
//    c_{i+1}(x) = c_i(x) + c_i(x - a_i), and inside the windows of
//    reachable.cpp (1) both terms lie in the window of row i whenever they
//    are not zero (the same argument as for reachability), so the windows
//    hold every count that can lead to a match. The matches are the subsets
//    of all n entries with total in [low, high], less the empty one when 0
//    lies there. c_i(x) <= 2^i < 2^(64 * words), so no addition overflows.
//    50 x "1" and target 25: c_50(25) = 50 choose 25 = 126410606437752.
//
// 3. The bound. The programme adds (width of row i) * layers * words
//    numbers of one word for each row; two rows are held. The count takes
//    the walk while it stays under kCountListingLimit matches and the
//    programme where that is exceeded or the programme is cheap anyway.
// ---------------------------------------------------------------------------

namespace {

std::int64_t limbsFor(int n) { return (n + 1 + 63) / 64; }

// to[k] += from[k + offset] for every cell k of `to` (cells of `limbs` words).
void addShifted(std::uint64_t* to, std::int64_t toCells, const std::uint64_t* from, std::int64_t fromCells,
                std::int64_t offset, std::int64_t limbs) {
    const std::int64_t begin = std::max<std::int64_t>(0, -offset);
    const std::int64_t end = std::min(toCells, fromCells - offset);
    for (std::int64_t k = begin; k < end; ++k) {
        std::uint64_t* a = to + k * limbs;
        const std::uint64_t* b = from + (k + offset) * limbs;
        unsigned carry = 0;
        for (std::int64_t l = 0; l < limbs; ++l) {
            const std::uint64_t sum = a[l] + b[l];
            const unsigned overflowed = sum < a[l] ? 1u : 0u;
            a[l] = sum + carry;
            carry = overflowed | (a[l] < sum ? 1u : 0u);
        }
    }
}

BigInt bigOf(const std::uint64_t* limbs, std::int64_t count) {
    BigInt value = 0;
    for (std::int64_t l = count; l-- > 0;) {
        value <<= 64;
        value += limbs[l];
    }
    return value;
}

}  // namespace

bool CountCost::affordable() const {
    return work <= kCountWorkLimit && bytes <= static_cast<std::int64_t>(kReachableBudgetBytes);
}

CountCost countCostOf(const LongTerms& terms) {
    const std::vector<Window> windows = windowsFor(terms.amounts, terms.low, terms.high);
    const std::int64_t layers = layersFor(terms);
    const std::int64_t limbs = limbsFor(terms.size());
    CountCost cost;
    std::int64_t widest = 0;
    // The additions are summed up to kCountWorkShownLimit, so that a refusal
    // shows how far past kCountWorkLimit they are (each window's term stays
    // below 2^32 bits x 10^4 layers x 157 limbs x 2 < 2^54: no overflow).
    for (const Window& w : windows) {
        widest = std::max(widest, w.bits());
        cost.work = std::min(cost.work + w.bits() * layers * limbs * 2, kCountWorkShownLimit);
    }
    const double bytes = 2.0 * static_cast<double>(widest) * static_cast<double>(layers * limbs) * 8.0;
    cost.bytes = bytes > 1e18 ? std::int64_t{1000000000000000000} : static_cast<std::int64_t>(bytes);
    return cost;
}

std::optional<BigInt> countByListing(const Problem& problem, std::int64_t limit) {
    LongListing listing(problem);
    std::int64_t matches = 0;
    while (listing.next()) {
        if (++matches > limit) return std::nullopt;
    }
    return BigInt(matches);
}

BigInt countByTotals(const LongTerms& terms) {
    const CountCost cost = countCostOf(terms);
    if (!cost.affordable()) {
        const auto [work, workLimit] = spanTextsApart(BigInt(cost.work), BigInt(kCountWorkLimit));
        const auto [bytes, bytesLimit] = spanTextsApart(BigInt(cost.bytes), BigInt(kReachableBudgetBytes));
        const std::string atLeast = cost.work >= kCountWorkShownLimit ? "more than " : "";
        throw SpanRefusal("the matches are too many to count one by one, and counting them by their totals "
                          "over " + std::to_string(terms.size()) + " amounts would take " + atLeast + work +
                          " additions and " + bytes + " bytes; at most " + workLimit + " and " + bytesLimit +
                          " can be used");
    }
    const std::vector<Window> windows = windowsFor(terms.amounts, terms.low, terms.high);
    const int n = terms.size();
    const int layers = layersFor(terms);
    const std::int64_t limbs = limbsFor(n);
    const auto cellsOf = [&](int i) { return windows[static_cast<std::size_t>(i)].bits(); };
    std::vector<std::uint64_t> current(static_cast<std::size_t>(cellsOf(0) * layers * limbs), 0), next;
    if (cellsOf(0) > 0) current[0] = 1;  // the empty subset (window 0 is [0, 0] then)
    for (int i = 0; i < n; ++i) {
        const Window& from = windows[static_cast<std::size_t>(i)];
        const Window& to = windows[static_cast<std::size_t>(i + 1)];
        const std::int64_t fromCells = cellsOf(i), toCells = cellsOf(i + 1);
        next.assign(static_cast<std::size_t>(toCells * layers * limbs), 0);
        if (fromCells > 0 && toCells > 0) {
            const std::int64_t keep = to.low - from.low;
            const std::int64_t add = keep - terms.amounts[static_cast<std::size_t>(i)];
            for (int c = 0; c < layers; ++c) {
                std::uint64_t* dst = next.data() + c * toCells * limbs;
                addShifted(dst, toCells, current.data() + c * fromCells * limbs, fromCells, keep, limbs);
                const int fromLayer = layers == 1 ? 0 : c - 1;
                if (fromLayer >= 0) {
                    addShifted(dst, toCells, current.data() + fromLayer * fromCells * limbs, fromCells, add, limbs);
                }
            }
        }
        std::swap(current, next);
    }
    const Window& last = windows[static_cast<std::size_t>(n)];
    BigInt matches = 0;
    const int firstLayer = layers == 1 ? 0 : terms.least;
    const int lastLayer = layers == 1 ? 0 : terms.most;
    for (int c = firstLayer; c <= lastLayer; ++c) {
        for (std::int64_t k = 0; k < last.bits(); ++k) {
            matches += bigOf(current.data() + (c * last.bits() + k) * limbs, limbs);
        }
    }
    // With one layer the empty subset is counted at total 0 (it lies in the
    // last window whenever 0 lies in [low, high]); it is no combination.
    if (layers == 1 && terms.low <= 0 && 0 <= terms.high) matches -= 1;
    return matches;
}

BigInt countLong(const Problem& problem) {
    const LongTerms terms = reducedByCommonDivisor(longTermsOf(problem));
    const CountCost cost = countCostOf(terms);
    if (cost.affordable() && cost.work <= kCountWorkLimit / 10) return countByTotals(terms);
    if (std::optional<BigInt> listed = countByListing(problem, kCountListingLimit)) return *listed;
    return countByTotals(terms);
}

}  // namespace quorvane::engine
