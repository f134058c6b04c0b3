#include "engine/long/reachable.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace quorvane::engine {

// ---------------------------------------------------------------------------
// Why the rows are exact, and why they fit
//
// 1. The windows. Let N_i and P_i be the sums of the negative and the
//    positive amounts among entries 0..i-1, and SN_i, SP_i those among
//    entries i..n-1. A subset of entries 0..i-1 totals some r in [N_i, P_i];
//    completed by a subset of entries i..n-1 (a total s in [SN_i, SP_i]) it
//    matches when low <= r + s <= high, which needs r in
//    [low - SP_i, high - SN_i]. So only the window
//      W_i = [max(N_i, low - SP_i), min(P_i, high - SN_i)]
//    of row i matters. Amounts 10, 20, 30 and low = high = 30: W_0 = [0, 0],
//    W_1 = [0, 10], W_2 = [0, 30], W_3 = [30, 30].
//
// 2. The step. Row i+1 reaches x when row i reaches x or x - a_i. For x in
//    W_{i+1} reached by row i: x >= low - SP_{i+1} >= low - SP_i and
//    x <= high - SN_{i+1} <= high - SN_i, so x lies in W_i; for x - a_i
//    reached by row i, the shift by a_i is exactly what moves SP or SN by
//    a_i (a_i >= 0: SP_i = SP_{i+1} + a_i; a_i < 0: SN_i = SN_{i+1} + a_i),
//    so x - a_i lies in W_i as well. Each row inside its window therefore
//    follows from the previous one inside its window: nothing outside is
//    ever needed. With entry counts kept, the set of count c of row i+1 is
//    the set of count c of row i, or that of count c - 1 shifted by a_i.
//
// 3. The queries. The walk asks whether row i reaches [low - s, high - s]
//    for a partial total s of entries i..n-1, s in [SN_i, SP_i]; every total
//    of that interval that row i reaches lies in W_i (1), so the query is
//    clipped to W_i and answered from the row alone. A narrower target
//    [a, b] inside [low, high] has narrower windows, so the same rows answer
//    it (the nearest combinations use this).
//
// 4. The sizes. Every value is at most 2^57 in magnitude and the entries'
//    magnitudes add up to less than 2^62, so every bound above lies within
//    +-(2^62 + 2^58) and every width within 2^62: 64-bit integers hold them.
//    1,000 amounts of 1.00 to 5,000.00 (cents) with a sum of 100,000.00:
//    every window lies in [0, 10^7], 1.25 MB a row unpacked; past the first
//    hundred amounts a row is one full run between a few hundred literal
//    words at its ends, so all 1,001 rows packed take a few MB.
//
// 5. The memory bound. Rows are packed (runs of 8 or more empty or full
//    words become one piece; a row that would not shrink is one literal
//    piece), and all are kept until they pass 64 MiB. Then only rows
//    b * B are kept (B = ceil(sqrt(n + 1)), C = ceil((n + 1) / B) of them)
//    and a block of B rows is recomputed from its checkpoint when asked for,
//    the latest blocks cached (all of them where the budget holds them,
//    else up to 4). So C + B rows of the widest window suffice:
//    1,000 entries, 65 rows; 10,000 entries, 201 rows. Where those do not fit
//    the budget the search is refused before any row is built, naming the
//    widest window and the widest the budget allows.
// ---------------------------------------------------------------------------

namespace {

constexpr std::size_t kRowOverhead = PackedRow::kOverheadBytes;
// Every row is kept while the rows take at most this; past it only the
// checkpoints, so a list whose rows do not pack (even cents: every other
// bit) takes C + B rows (about 80 MiB for 1,000 amounts in cents with a sum
// of 100,000.00) instead of the whole budget.
constexpr std::size_t kEveryRowBytes = std::size_t{64} << 20;

std::int64_t floorDiv64(std::int64_t value) { return value >= 0 ? value / 64 : -((-value + 63) / 64); }

// dst bit k = src bit (k + offset), for every bit of dst; src bits outside
// it are zero.
void copyShifted(std::uint64_t* dst, std::int64_t dstWords, const std::uint64_t* src, std::int64_t srcWords,
                 std::int64_t offset) {
    const std::int64_t q = floorDiv64(offset);
    const auto r = static_cast<unsigned>(offset - q * 64);
    const auto get = [&](std::int64_t j) { return j >= 0 && j < srcWords ? src[j] : std::uint64_t{0}; };
    const std::int64_t innerBegin = std::clamp<std::int64_t>(-q, 0, dstWords);
    const std::int64_t innerEnd = std::clamp<std::int64_t>(srcWords - q - 1, innerBegin, dstWords);
    for (std::int64_t w = 0; w < innerBegin; ++w) dst[w] = r == 0 ? get(w + q) : (get(w + q) >> r) | (get(w + q + 1) << (64 - r));
    const std::uint64_t* s = src + q;
    if (r == 0) {
        std::copy(s + innerBegin, s + innerEnd, dst + innerBegin);
    } else {
        for (std::int64_t w = innerBegin; w < innerEnd; ++w) dst[w] = (s[w] >> r) | (s[w + 1] << (64 - r));
    }
    for (std::int64_t w = innerEnd; w < dstWords; ++w) {
        dst[w] = r == 0 ? get(w + q) : (get(w + q) >> r) | (get(w + q + 1) << (64 - r));
    }
}

// dst bit k |= src bit (k + offset), for every bit of dst; src bits outside
// it are zero.
void orShifted(std::uint64_t* dst, std::int64_t dstWords, const std::uint64_t* src, std::int64_t srcWords,
               std::int64_t offset) {
    const std::int64_t q = floorDiv64(offset);
    const auto r = static_cast<unsigned>(offset - q * 64);
    const auto get = [&](std::int64_t j) { return j >= 0 && j < srcWords ? src[j] : std::uint64_t{0}; };
    const std::int64_t begin = std::max<std::int64_t>(0, -q - 1);
    const std::int64_t end = std::min(dstWords, srcWords - q);
    if (begin >= end) return;
    if (r == 0) {
        for (std::int64_t w = std::max<std::int64_t>(begin, -q); w < end; ++w) dst[w] |= src[w + q];
        return;
    }
    // Interior words read src[w + q] and src[w + q + 1], both inside.
    const std::int64_t innerBegin = std::max(begin, -q);
    const std::int64_t innerEnd = std::min(end, srcWords - q - 1);
    const auto edge = [&](std::int64_t w) { dst[w] |= (get(w + q) >> r) | (get(w + q + 1) << (64 - r)); };
    for (std::int64_t w = begin; w < std::min(innerBegin, end); ++w) edge(w);
    const std::uint64_t* s = src + q;
    for (std::int64_t w = innerBegin; w < innerEnd; ++w) dst[w] |= (s[w] >> r) | (s[w + 1] << (64 - r));
    for (std::int64_t w = std::max(innerEnd, innerBegin); w < end; ++w) edge(w);
}

std::uint64_t maskTo(std::int64_t bit) {
    const auto top = static_cast<unsigned>(bit & 63);
    return top == 63 ? ~std::uint64_t{0} : (std::uint64_t{1} << (top + 1)) - 1;
}

}  // namespace

std::vector<Window> windowsFor(const std::vector<std::int64_t>& amounts, std::int64_t low, std::int64_t high) {
    const std::size_t n = amounts.size();
    if (low > high) return std::vector<Window>(n + 1);  // nothing can match: every row is empty
    std::vector<std::int64_t> suffixPositive(n + 1, 0), suffixNegative(n + 1, 0);
    for (std::size_t i = n; i-- > 0;) {
        suffixPositive[i] = suffixPositive[i + 1] + std::max<std::int64_t>(amounts[i], 0);
        suffixNegative[i] = suffixNegative[i + 1] + std::min<std::int64_t>(amounts[i], 0);
    }
    std::vector<Window> windows(n + 1);
    std::int64_t negative = 0, positive = 0;
    for (std::size_t i = 0; i <= n; ++i) {
        windows[i].low = std::max(negative, low - suffixPositive[i]);
        windows[i].high = std::min(positive, high - suffixNegative[i]);
        if (i < n) {
            negative += std::min<std::int64_t>(amounts[i], 0);
            positive += std::max<std::int64_t>(amounts[i], 0);
        }
    }
    return windows;
}

// ---- ReachableTotals ----------------------------------------------------------

ReachableTotals::ReachableTotals(std::vector<std::int64_t> amounts, std::int64_t low, std::int64_t high,
                                 int layers, std::int64_t unitExponent, std::size_t budget)
    : amounts_(std::move(amounts)), windows_(windowsFor(amounts_, low, high)), layers_(std::max(1, layers)),
      budget_(budget) {
    const int n = size();
    std::int64_t widest = 0;
    for (const Window& w : windows_) widest = std::max(widest, w.bits());
    blockRows_ = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n + 1))));
    const auto rowsHeld = static_cast<std::size_t>((n + blockRows_) / blockRows_ + blockRows_);
    const std::size_t perRow = budget_ / rowsHeld;
    const std::size_t perLayer = perRow > kRowOverhead ? (perRow - kRowOverhead) / static_cast<std::size_t>(layers_) : 0;
    const auto limit = static_cast<std::int64_t>(perLayer / sizeof(std::uint64_t) * 64);
    if (widest > limit) {
        enterLevels(widest, unitExponent);
        return;
    }
    if (widest > limit) {
        std::string counts = layers_ > 1 ? " with " + std::to_string(layers_) + " entry counts kept" : "";
        throw SpanRefusal("the totals to be searched span " + spanText(BigInt(widest)) + " units of " +
                          unitText(unitExponent) + "; at most " + spanText(BigInt(limit)) + " can be searched" +
                          " over " + std::to_string(n) + " amounts" + counts);
    }
    const std::size_t widestRow = static_cast<std::size_t>((widest + 63) / 64 * layers_) * sizeof(std::uint64_t) +
                                  kRowOverhead;
    buildForward();
    if (!keepsAll_) {
        std::size_t held = 0;
        for (const PackedRow& r : rows_) held += r.bytes();
        const std::size_t blockBytes = widestRow * static_cast<std::size_t>(blockRows_);
        // Every block where the budget holds them all beside the
        // checkpoints, else at most 4. A walk down the whole list asks for
        // every block in turn, so with fewer cached than there are each
        // descent recomputes nearly all of them: 200 amounts, --items=2..8,
        // a sum of 7,832.06 (14 blocks of 13 MB): 6.7 s for 100 matches
        // with 4 cached, 0.4 s with all. Where they do not all fit, more
        // than 4 still thrash and only take memory (1,001 amounts that do
        // not pack, --max=100: 42 s and 236 MiB with 4, 28 s and 466 MiB
        // with as many as fit).
        const std::size_t blocks = rows_.size();
        const std::size_t fitting = (budget_ - std::min(held, budget_)) / std::max<std::size_t>(blockBytes, 1);
        cacheBlocks_ = fitting >= blocks ? blocks : std::clamp<std::size_t>(fitting, 1, 4);
    }
}

void ReachableTotals::firstRow(std::vector<std::uint64_t>& words) const {
    words.assign(static_cast<std::size_t>(wordsPerLayer(0) * layers_), 0);
    const Window& w = window(0);
    if (!w.empty() && w.low <= 0 && 0 <= w.high) words[0] = 1;  // the empty subset: total 0, count 0
}

void ReachableTotals::step(int i, const std::vector<std::uint64_t>& from, std::vector<std::uint64_t>& to) const {
    const Window& source = window(i);
    const Window& target = window(i + 1);
    const std::int64_t fromWords = wordsPerLayer(i);
    const std::int64_t toWords = wordsPerLayer(i + 1);
    to.resize(static_cast<std::size_t>(toWords * layers_));
    if (source.empty() || target.empty()) {
        std::fill(to.begin(), to.end(), 0);
        return;
    }
    const std::int64_t keep = target.low - source.low;  // row i+1 bit k is row i bit k + keep
    const std::int64_t add = keep - amount(i);         // ... or row i bit k + keep - a_i
    for (int c = 0; c < layers_; ++c) {
        std::uint64_t* dst = to.data() + c * toWords;
        copyShifted(dst, toWords, from.data() + c * fromWords, fromWords, keep);
        const int fromLayer = layers_ == 1 ? 0 : c - 1;
        if (fromLayer >= 0) orShifted(dst, toWords, from.data() + fromLayer * fromWords, fromWords, add);
        dst[toWords - 1] &= maskTo(target.bits() - 1);
    }
}

namespace {

// The longest run of full words of `row`.
FullRun longestFullRun(const std::vector<std::uint64_t>& row) {
    FullRun best;
    const auto size = static_cast<std::int64_t>(row.size());
    for (std::int64_t w = 0; w < size;) {
        if (row[static_cast<std::size_t>(w)] != ~std::uint64_t{0}) {
            ++w;
            continue;
        }
        std::int64_t end = w;
        while (end < size && row[static_cast<std::size_t>(end)] == ~std::uint64_t{0}) ++end;
        if (end - w > best.end - best.first) best = {w, end};
        w = end;
    }
    return best;
}

}  // namespace

void ReachableTotals::advance(int i, std::vector<std::uint64_t>& row, std::vector<std::uint64_t>& spare,
                              FullRun& full) const {
    const Window& source = window(i);
    const Window& target = window(i + 1);
    if (layers_ == 1 && !source.empty() && !target.empty() && target.low > source.low) {
        shiftingAdvance(i, row);
        full = longestFullRun(row);
        return;
    }
    if (layers_ != 1 || source.empty() || target.empty() || source.low != target.low) {
        step(i, row, spare);
        std::swap(row, spare);
        full = longestFullRun(row);
        return;
    }
    // The same low end: row i+1 is row i or-ed with itself shifted by a_i,
    // in place. Each word reads only words not yet written: the lower ones
    // for a positive amount (so from the top down), the higher ones for a
    // negative amount (from the bottom up). Full words stay full, so the
    // full run is passed over: on dense lists it is nearly the whole row.
    const std::int64_t toWords = wordsPerLayer(i + 1);
    if (static_cast<std::int64_t>(row.size()) < toWords) row.resize(static_cast<std::size_t>(toWords), 0);
    const auto words = static_cast<std::int64_t>(row.size());
    const std::int64_t offset = -amount(i);
    const std::int64_t q = floorDiv64(offset);
    const auto r = static_cast<unsigned>(offset - q * 64);
    std::uint64_t* data = row.data();
    const auto get = [&](std::int64_t j) { return j >= 0 && j < words ? data[j] : std::uint64_t{0}; };
    const auto shifted = [&](std::int64_t w) {
        return r == 0 ? get(w + q) : (get(w + q) >> r) | (get(w + q + 1) << (64 - r));
    };
    const std::int64_t end = std::min(words, toWords);
    const std::int64_t skipFirst = std::min(full.first, end);
    const std::int64_t skipEnd = std::min(std::max(full.end, skipFirst), end);
    if (offset < 0) {
        for (std::int64_t w = end; w-- > skipEnd;) data[w] |= shifted(w);
        for (std::int64_t w = skipFirst; w-- > 0;) data[w] |= shifted(w);
    } else {
        for (std::int64_t w = 0; w < skipFirst; ++w) data[w] |= shifted(w);
        for (std::int64_t w = skipEnd; w < end; ++w) data[w] |= shifted(w);
    }
    row.resize(static_cast<std::size_t>(toWords));
    row.back() &= maskTo(target.bits() - 1);
    // The run grows where its neighbours filled up. Without one, every 16th
    // row is searched for one (a sparse row has none, and the search costs
    // as much as the step).
    full = {skipFirst, skipEnd};
    if (full.first >= full.end) {
        full = i % 16 == 0 ? longestFullRun(row) : FullRun{};
        return;
    }
    const auto isFull = [&](std::int64_t w) { return row[static_cast<std::size_t>(w)] == ~std::uint64_t{0}; };
    if (full.end == toWords && !isFull(full.end - 1)) --full.end;  // the last word was masked
    while (full.first > 0 && isFull(full.first - 1)) --full.first;
    while (full.end < toWords && isFull(full.end)) ++full.end;
    if (full.first >= full.end) full = FullRun{};
}

// The low end rises (a positive amount whose completions no longer reach
// the lowest totals): row i+1 is computed in row i's own coordinates, from
// the top down as in advance, over the totals from the new low end up, and
// then moved down to the new low end, all in the one vector.
void ReachableTotals::shiftingAdvance(int i, std::vector<std::uint64_t>& row) const {
    const Window& source = window(i);
    const Window& target = window(i + 1);
    const std::int64_t keep = target.low - source.low;
    const std::int64_t words = std::max<std::int64_t>(static_cast<std::int64_t>(row.size()),
                                                      (target.high - source.low + 64) / 64);
    row.resize(static_cast<std::size_t>(words), 0);
    const std::int64_t offset = -amount(i);  // a rising low end means a positive amount
    const std::int64_t q = floorDiv64(offset);
    const auto r = static_cast<unsigned>(offset - q * 64);
    std::uint64_t* data = row.data();
    const auto get = [&](std::int64_t j) { return j >= 0 && j < words ? data[j] : std::uint64_t{0}; };
    for (std::int64_t w = words; w-- > keep / 64;) {
        data[w] |= r == 0 ? get(w + q) : (get(w + q) >> r) | (get(w + q + 1) << (64 - r));
    }
    const std::int64_t toWords = wordsPerLayer(i + 1);
    copyShifted(data, toWords, data, words, keep);  // reads only words at or above the one written
    row.resize(static_cast<std::size_t>(toWords));
    row.back() &= maskTo(target.bits() - 1);
}

void ReachableTotals::enterLevels(std::int64_t widest, std::int64_t unitExponent) {
    const int n = size();
    // One working row where every step keeps or raises the low end (no
    // negative amounts, no entry counts kept), else two.
    bool inPlace = layers_ == 1;
    std::int64_t workingBits = widest;
    for (int i = 0; i < n && inPlace; ++i) {
        const Window& a = window(i);
        const Window& b = window(i + 1);
        if (a.empty() || b.empty()) continue;
        if (b.low < a.low) inPlace = false;
        workingBits = std::max(workingBits, b.high - a.low + 1);
    }
    if (!inPlace) workingBits = widest;
    const std::size_t working = inPlace ? 1 : 2;
    // The working rows and 2 log2(n + 2) rows kept beside them must fit:
    // with half of what is left at each level, that many rows of the widest
    // window let each level keep a few rows of its block whatever they pack
    // to (1,000 amounts: 20 rows; 10,000: 28).
    const auto kept = static_cast<std::size_t>(2 * std::bit_width(static_cast<unsigned>(n + 1)));
    const std::size_t perRow = budget_ / (working + kept);
    const std::size_t perLayer = perRow > kRowOverhead ? (perRow - kRowOverhead) / static_cast<std::size_t>(layers_) : 0;
    const auto limit = static_cast<std::int64_t>(perLayer / sizeof(std::uint64_t) * 64);
    if (workingBits > limit) {
        std::string counts = layers_ > 1 ? " with " + std::to_string(layers_) + " entry counts kept" : "";
        const auto [need, allowed] = spanTextsApart(BigInt(workingBits), BigInt(limit));
        throw SpanRefusal("the totals to be searched span " + need + " units of " +
                          unitText(unitExponent) + "; at most " + allowed + " can be searched" +
                          " over " + std::to_string(n) + " amounts" + counts);
    }
    deep_ = true;
    keepsAll_ = false;
    const std::size_t rowBytes =
        static_cast<std::size_t>((workingBits + 63) / 64 * layers_) * sizeof(std::uint64_t) + kRowOverhead;
    levelBudget_ = budget_ - std::min(budget_, rowBytes * working);
    levels_.reserve(64);
    std::vector<std::uint64_t> first;
    firstRow(first);
    const PackedRow start = PackedRow::pack(first);
    std::optional<Level> top = buildLevel(start, 0, n, levelBudget_ / 2);
    if (!top) top = buildLevel(start, 0, n, levelBudget_);
    if (!top) throw SpanRefusal(levelsRefusal());
    levels_.push_back(std::move(*top));
}

std::string ReachableTotals::levelsRefusal() const {
    return "the reachable totals over " + std::to_string(size()) + " amounts do not pack into the " +
           std::to_string(budget_ >> 20) + " MiB they may take";
}

// Rows first..last from `start` (row first), every spacing-th kept, the
// spacing doubled whenever they pass `budget`. Level 0 keeps row first
// too; a block's level does not (its level above holds it). None where not
// even one row past the first fits.
std::optional<ReachableTotals::Level> ReachableTotals::buildLevel(const PackedRow& start, int first, int last,
                                                                 std::size_t budget) {
    const bool keepsFirst = first == 0 && levels_.empty();
    Level level{first, last, 1, {}, 0};
    std::vector<std::uint64_t> current, next;
    start.unpack(current);
    FullRun full = longestFullRun(current);
    for (int i = first; i <= last; ++i) {
        const int offset = i - first;
        if (offset % level.spacing == 0 && (offset > 0 || keepsFirst)) {
            level.rows.push_back(offset == 0 ? start : PackedRow::pack(current, full.first, full.end));
            level.bytes += level.rows.back().bytes();
            if (!keepsFirst) ++recomputed_;
        }
        while (level.bytes > budget && level.spacing <= last - first) {
            // Every other kept row goes: the k-th kept is row first + k * spacing.
            std::vector<PackedRow> kept;
            level.bytes = 0;
            for (std::size_t idx = 0; idx < level.rows.size(); ++idx) {
                const std::size_t k = idx + (keepsFirst ? 0 : 1);
                if (k % 2 != 0) continue;
                level.bytes += level.rows[idx].bytes();
                kept.push_back(std::move(level.rows[idx]));
            }
            level.rows = std::move(kept);
            level.spacing *= 2;
        }
        if (i < last) advance(i, current, next, full);
    }
    if (!keepsFirst && last > first && level.rows.empty()) return std::nullopt;
    return level;
}

// The row from the deepest level that holds it: going down, each level
// below holds the block of the one above that the row lies in, built anew
// from that block's first row when the walk enters another block.
const PackedRow& ReachableTotals::deepRow(int i) {
    for (std::size_t j = 0;; ++j) {
        const Level& level = levels_[j];
        const int offset = i - level.first;
        const int k = offset / level.spacing;
        const bool keepsFirst = j == 0;
        if (offset % level.spacing == 0) return level.rows[static_cast<std::size_t>(keepsFirst ? k : k - 1)];
        const int start = level.first + k * level.spacing;
        if (j + 1 < levels_.size() && levels_[j + 1].first == start) continue;
        const int last = std::min(level.last, start + level.spacing - 1);
        levels_.resize(j + 1);
        std::size_t held = 0;
        for (const Level& l : levels_) held += l.bytes;
        const std::size_t room = levelBudget_ - std::min(held, levelBudget_);
        const PackedRow& from = deepRow(start);  // held above: nothing is built
        std::optional<Level> block = buildLevel(from, start, last, room / 2);
        if (!block) block = buildLevel(from, start, last, room);
        if (!block) throw SpanRefusal(levelsRefusal());
        levels_.push_back(std::move(*block));
    }
}

void ReachableTotals::buildForward() {
    const int n = size();
    std::vector<std::uint64_t> current, next;
    firstRow(current);
    FullRun full;
    std::size_t held = 0;
    for (int i = 0; i <= n; ++i) {
        if (keepsAll_ || i % blockRows_ == 0) {
            rows_.push_back(PackedRow::pack(current, full.first, full.end));
            held += rows_.back().bytes();
        }
        if (keepsAll_ && held > std::min(budget_, kEveryRowBytes)) {
            // Past the budget: keep only the checkpoints (5).
            std::vector<PackedRow> checkpoints;
            held = 0;
            for (std::size_t r = 0; r < rows_.size(); r += static_cast<std::size_t>(blockRows_)) {
                held += rows_[r].bytes();
                checkpoints.push_back(std::move(rows_[r]));
            }
            rows_ = std::move(checkpoints);
            keepsAll_ = false;
        }
        if (i < n) advance(i, current, next, full);
    }
}

void ReachableTotals::computeBlock(int block, std::vector<PackedRow>& rows) {
    const int first = block * blockRows_;
    const int last = std::min(size(), first + blockRows_ - 1);
    std::vector<std::uint64_t> current, next;
    rows_[static_cast<std::size_t>(block)].unpack(current);
    FullRun full = longestFullRun(current);
    rows.clear();
    for (int i = first + 1; i <= last; ++i) {
        advance(i - 1, current, next, full);
        rows.push_back(PackedRow::pack(current, full.first, full.end));
        ++recomputed_;
    }
}

const PackedRow& ReachableTotals::row(int i) {
    if (deep_) return deepRow(i);
    if (keepsAll_) return rows_[static_cast<std::size_t>(i)];
    const int block = i / blockRows_;
    const int within = i % blockRows_;
    if (within == 0) return rows_[static_cast<std::size_t>(block)];
    auto hit = std::find_if(cache_.begin(), cache_.end(), [&](const auto& entry) { return entry.first == block; });
    if (hit == cache_.end()) {
        if (cache_.size() >= cacheBlocks_) cache_.pop_back();
        cache_.emplace_front(block, std::vector<PackedRow>{});
        computeBlock(block, cache_.front().second);
    } else if (hit != cache_.begin()) {
        cache_.splice(cache_.begin(), cache_, hit);
    }
    return cache_.front().second[static_cast<std::size_t>(within - 1)];
}

template <class Find>
std::optional<std::int64_t> ReachableTotals::find(int i, std::int64_t from, std::int64_t to, int countLow,
                                                  int countHigh, bool lowest, bool firstFound, Find findIn) {
    const Window& w = window(i);
    from = std::max(from, w.low);
    to = std::min(to, w.high);
    if (from > to) return std::nullopt;
    int firstLayer = 0, lastLayer = 0;
    if (layers_ > 1) {
        firstLayer = std::max(countLow, 0);
        lastLayer = std::min({countHigh, layers_ - 1, i});
        if (firstLayer > lastLayer) return std::nullopt;
    }
    const PackedRow& packed = row(i);
    const std::int64_t layerBits = wordsPerLayer(i) * 64;
    std::optional<std::int64_t> best;
    for (int c = firstLayer; c <= lastLayer; ++c) {
        const std::int64_t base = c * layerBits;
        std::optional<std::int64_t> found = findIn(packed, base + from - w.low, base + to - w.low);
        if (!found) continue;
        const std::int64_t total = *found - base + w.low;
        if (!best || (lowest ? total < *best : total > *best)) best = total;
        if (firstFound || (lowest ? total == from : total == to)) break;
    }
    return best;
}

bool ReachableTotals::reaches(int i, std::int64_t from, std::int64_t to, int countLow, int countHigh) {
    return find(i, from, to, countLow, countHigh, true, true,
                [](const PackedRow& r, std::int64_t a, std::int64_t b) { return r.lowestIn(a, b); })
        .has_value();
}

std::optional<std::int64_t> ReachableTotals::lowestIn(int i, std::int64_t from, std::int64_t to, int countLow,
                                                      int countHigh) {
    return find(i, from, to, countLow, countHigh, true, false,
                [](const PackedRow& r, std::int64_t a, std::int64_t b) { return r.lowestIn(a, b); });
}

std::optional<std::int64_t> ReachableTotals::highestIn(int i, std::int64_t from, std::int64_t to, int countLow,
                                                       int countHigh) {
    return find(i, from, to, countLow, countHigh, false, false,
                [](const PackedRow& r, std::int64_t a, std::int64_t b) { return r.highestIn(a, b); });
}

}  // namespace quorvane::engine
