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

bool runsBefore(const Entries& a, const Entries& b) {
    auto ia = a.rbegin();
    auto ib = b.rbegin();
    for (; ia != a.rend() && ib != b.rend(); ++ia, ++ib) {
        if (*ia != *ib) return *ia > *ib;
    }
    return ia != a.rend() && ib == b.rend();
}

std::string unitText(std::int64_t unitExponent) {
    if (unitExponent < -12 || unitExponent > 12) return "1E" + std::to_string(unitExponent);
    if (unitExponent >= 0) {
        std::string text = "1";
        text.append(static_cast<std::size_t>(unitExponent), '0');
        return text;
    }
    std::string text = "0.";
    text.append(static_cast<std::size_t>(-unitExponent - 1), '0');
    text.push_back('1');
    return text;
}

std::string digitsOf(const BigInt& value) { return value.str(); }

std::pair<std::string, std::string> spanTextsApart(const BigInt& need, const BigInt& limit) {
    std::string needText = spanText(need), limitText = spanText(limit);
    if (needText == limitText && need != limit) return {digitsOf(need), digitsOf(limit)};
    return {std::move(needText), std::move(limitText)};
}

std::string spanText(const BigInt& units) {
    if (units < 1000000) return digitsOf(units);
    const std::string digits = digitsOf(units);
    // Two significant digits, rounded half up: 4249... -> 4.2, 4250... -> 4.3.
    int lead = (digits[0] - '0') * 10 + (digits[1] - '0');
    std::size_t exponent = digits.size() - 1;
    if (digits[2] >= '5') ++lead;
    if (lead == 100) {
        lead = 10;
        ++exponent;
    }
    return std::to_string(lead / 10) + "." + std::to_string(lead % 10) + "E" + std::to_string(exponent);
}

LongTerms longTermsOf(const Problem& problem) {
    if (!problem.exact) throw SpanRefusal("the search past 40 amounts needs the exact values of the texts");
    const ExactUnits& exact = *problem.exact;
    BigInt magnitudes = 0;
    for (const BigInt& entry : exact.entries) magnitudes += abs(entry);
    if (!exact.small || magnitudes >= (BigInt(1) << 62)) {
        BigInt span = magnitudes + abs(exact.target) + abs(exact.variance);
        throw SpanRefusal("the amounts span " + spanText(span) + " units of " + unitText(exact.unitExponent) +
                          "; at most " + spanText(BigInt(1) << 62) + " can be searched");
    }
    LongTerms terms;
    terms.unitExponent = exact.unitExponent;
    for (const BigInt& entry : exact.entries) terms.amounts.push_back(entry.convert_to<std::int64_t>());
    terms.target = exact.target.convert_to<std::int64_t>();
    const auto variance = exact.variance.convert_to<std::int64_t>();
    terms.low = variance < 0 ? terms.target : terms.target - variance;
    terms.high = variance < 0 ? terms.target : terms.target + variance;
    const int n = terms.size();
    terms.least = std::max(1, problem.items.least);
    terms.most = std::min(n, problem.items.most);
    return terms;
}

LongTerms reducedByCommonDivisor(LongTerms terms) {
    std::int64_t g = 0;
    for (std::int64_t a : terms.amounts) g = std::gcd(g, a < 0 ? -a : a);
    if (g <= 1) return terms;
    for (std::int64_t& a : terms.amounts) a /= g;
    const auto floorDiv = [g](std::int64_t v) { return v >= 0 ? v / g : -((-v + g - 1) / g); };
    const auto ceilDiv = [g](std::int64_t v) { return v >= 0 ? (v + g - 1) / g : -((-v) / g); };
    terms.low = ceilDiv(terms.low);
    terms.high = floorDiv(terms.high);
    terms.target = floorDiv(terms.target);  // only the window counts from here on
    return terms;
}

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
