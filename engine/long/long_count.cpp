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

// Row i + 1 from row i in one vector, for one layer: cells from row i's low
// end, the new counts computed from the top down (each reads a lower cell
// not yet rewritten), then moved down to row i + 1's low end. Cells are
// `limbs` words, little end first.
template <int Limbs>
void stepInPlace(std::vector<std::uint64_t>& cells, std::int64_t fromCells, std::int64_t toLowCell,
                 std::int64_t toHighCell, std::int64_t amount) {
    const auto size = static_cast<std::size_t>((toHighCell + 1) * Limbs);
    if (cells.size() < size) cells.resize(size, 0);
    std::uint64_t* c = cells.data();
    for (std::int64_t x = toHighCell; x >= toLowCell; --x) {
        const std::int64_t y = x - amount;
        if (y < 0 || y >= fromCells) continue;
        if constexpr (Limbs == 1) {
            c[x] += c[y];
        } else {
            unsigned __int128 a = (static_cast<unsigned __int128>(c[2 * x + 1]) << 64) | c[2 * x];
            a += (static_cast<unsigned __int128>(c[2 * y + 1]) << 64) | c[2 * y];
            c[2 * x] = static_cast<std::uint64_t>(a);
            c[2 * x + 1] = static_cast<std::uint64_t>(a >> 64);
        }
    }
    if (toLowCell > 0) std::copy(c + toLowCell * Limbs, c + (toHighCell + 1) * Limbs, c);
    cells.resize(static_cast<std::size_t>((toHighCell - toLowCell + 1) * Limbs));
}

// Whether every row follows from the one before in one vector: the low end
// never falls and no amount is negative.
bool everyStepInPlace(const LongTerms& terms, const std::vector<Window>& windows) {
    for (int i = 0; i < terms.size(); ++i) {
        const Window& from = windows[static_cast<std::size_t>(i)];
        const Window& to = windows[static_cast<std::size_t>(i + 1)];
        if (from.empty() || to.empty()) continue;
        if (to.low < from.low || terms.amounts[static_cast<std::size_t>(i)] < 0) return false;
    }
    return true;
}

// The count of one layer with every count in one or two machine words (a
// count of row i is at most 2^i, so one word holds the first 63 rows and two
// the first 127), and the general cells only past those.
BigInt countInPlace(const LongTerms& terms) {
    const std::vector<Window> windows = windowsFor(terms.amounts, terms.low, terms.high);
    const int n = terms.size();
    if (n > 127 || !everyStepInPlace(terms, windows)) return BigInt(-1);
    // Reserved once at the most any row takes (untouched pages cost no
    // memory), so no resize below moves the cells.
    std::size_t most = static_cast<std::size_t>(windows[0].bits());
    for (int i = 0; i < n; ++i) {
        const Window& from = windows[static_cast<std::size_t>(i)];
        const Window& to = windows[static_cast<std::size_t>(i + 1)];
        const std::size_t limbsAt = i + 1 > 63 ? 2 : 1;
        const std::int64_t reach = from.empty() || to.empty() ? to.bits() : to.high - from.low + 1;
        most = std::max(most, static_cast<std::size_t>(std::max(reach, from.bits())) * limbsAt);
    }
    std::vector<std::uint64_t> cells;
    cells.reserve(most);
    cells.assign(static_cast<std::size_t>(windows[0].bits()), 0);
    if (!cells.empty()) cells[0] = 1;  // the empty subset (window 0 is [0, 0] then)
    int limbs = 1;
    for (int i = 0; i < n; ++i) {
        const Window& from = windows[static_cast<std::size_t>(i)];
        const Window& to = windows[static_cast<std::size_t>(i + 1)];
        if (limbs == 1 && i + 1 > 63) {
            // Widened in place, from the top down: cell k moves to 2k.
            const std::size_t count = cells.size();
            cells.resize(count * 2, 0);
            for (std::size_t k = count; k-- > 0;) {
                cells[2 * k] = cells[k];
                cells[2 * k + 1] = 0;
            }
            limbs = 2;
        }
        if (from.empty() || to.empty()) {
            cells.assign(static_cast<std::size_t>(to.bits() * limbs), 0);
            continue;
        }
        const std::int64_t fromCells = from.bits();
        const std::int64_t a = terms.amounts[static_cast<std::size_t>(i)];
        // In row i's coordinates: row i+1's cells lie at to.low - from.low ...
        const std::int64_t lowCell = to.low - from.low, highCell = to.high - from.low;
        if (static_cast<std::int64_t>(cells.size()) > fromCells * limbs) cells.resize(static_cast<std::size_t>(fromCells * limbs));
        if (limbs == 1) stepInPlace<1>(cells, fromCells, lowCell, highCell, a);
        else stepInPlace<2>(cells, fromCells, lowCell, highCell, a);
    }
    const Window& last = windows[static_cast<std::size_t>(n)];
    BigInt matches = 0;
    for (std::int64_t k = 0; k < last.bits(); ++k) matches += bigOf(cells.data() + k * limbs, limbs);
    if (terms.low <= 0 && 0 <= terms.high) matches -= 1;  // the empty subset is no combination
    return matches;
}

}  // namespace

bool CountCost::affordable() const { return bytes <= static_cast<std::int64_t>(kReachableBudgetBytes); }

CountCost countCostOf(const LongTerms& terms) {
    const std::vector<Window> windows = windowsFor(terms.amounts, terms.low, terms.high);
    const std::int64_t layers = layersFor(terms);
    const int n = terms.size();
    const bool inPlace = layers == 1 && n <= 127 && everyStepInPlace(terms, windows);
    CountCost cost;
    double bytes = 0;
    std::int64_t widest = windows[0].bits();
    for (int i = 0; i < n; ++i) {
        const Window& from = windows[static_cast<std::size_t>(i)];
        const Window& to = windows[static_cast<std::size_t>(i + 1)];
        widest = std::max(widest, to.bits());
        const std::int64_t limbs = inPlace ? (i + 1 > 63 ? 2 : 1) : limbsFor(n);
        if (inPlace && !from.empty() && !to.empty()) {
            // One vector from row i's low end to row i+1's high end.
            bytes = std::max(bytes, static_cast<double>(to.high - from.low + 1) * static_cast<double>(limbs) * 8.0);
        }
        cost.work = std::min(cost.work + to.bits() * layers * limbs, kCountWorkLimit + 1);
    }
    if (!inPlace) {
        // Two rows of the widest window, every count in ceil((n + 1) / 64) words.
        bytes = 2.0 * static_cast<double>(widest) * static_cast<double>(layers * limbsFor(n)) * 8.0;
    }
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
        const auto [bytes, bytesLimit] = spanTextsApart(BigInt(cost.bytes), BigInt(kReachableBudgetBytes));
        throw SpanRefusal("counting the matches over " + std::to_string(terms.size()) + " amounts by their totals " +
                          "would take " + bytes + " bytes; at most " + bytesLimit + " can be used");
    }
    if (layersFor(terms) == 1) {
        const BigInt inPlace = countInPlace(terms);
        if (inPlace >= 0) return inPlace;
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
    std::vector<int> kept;
    const LongTerms terms = reducedByCommonDivisor(withoutImpossible(longTermsOf(problem), kept));
    const CountCost cost = countCostOf(terms);
    if (!cost.affordable()) return countByTotals(terms);  // refused before any count
    if (cost.work <= kCountWorkLimit) return countByTotals(terms);
    if (std::optional<BigInt> listed = countByListing(problem, kCountListingLimit)) return *listed;
    return countByTotals(terms);
}

}  // namespace quorvane::engine
