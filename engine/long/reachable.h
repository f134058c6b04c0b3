#pragma once
// The totals each prefix of a long list can reach: the dynamic programme that
// guides the search past 40 entries (engine/long/long_listing.h), its counting and
// its nearest combinations.
//
// Past 40 entries a combination matches by the exact test alone: its exact
// total, a whole number of the common unit (engine/common/exact.h), lies in
// [low, high] = [target - variance, target + variance] (only the target for a
// negative variance). Row i holds, for the entries 0..i-1, which totals some
// subset of them reaches, inside the window of totals that can still lead to
// a match (see reachable.cpp); with an entry-count range it holds one such
// set per entry count. Rows are kept packed (runs of empty or full 64-bit
// words as one piece: the reachable totals of long prefixes fill whole
// intervals), all of them while they fit the memory budget, else every
// B-th one with B about sqrt(n), the others recomputed a block at a time.
//
// Examples (amounts in units, target 30, variance 0):
//   10, 20, 30: row 0 reaches {0}, row 1 {0, 10}, row 2 {0, 10, 20, 30},
//     row 3 (inside its window [30, 30]) {30}
//   a span too wide to hold: SpanRefusal before any row is built, e.g.
//     "the totals to be searched span 4.2E12 units of 0.001; at most 4.4E7 can be searched"

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/long/packed_row.h"
#include "engine/common/problem.h"

namespace quorvane::engine {

// The most entries the long search takes (quorvane-cli --limit).
inline constexpr int kLongEntryLimit = 10000;
// What the rows of reachable totals may take: with the amounts, texts and
// output the whole process stays within 512 MiB.
inline constexpr std::size_t kReachableBudgetBytes = std::size_t{384} << 20;

// Raised before a search whose totals cannot be held (or counted); the
// message names the span and the limit.
class SpanRefusal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A combination of a long list: its entries' indices, ascending.
using Entries = std::vector<int>;

// Whether combination `a` comes before `b` in the run's order (combination
// numbers descending): at the highest index where they differ, `a` holds it.
//   {0, 2} before {1, 2} -> false (at index 1 only {1, 2} holds it)
//   {2} before {0, 1}    -> true (index 2)
//   {0, 2} before {2}    -> true (equal above index 0, which {0, 2} holds)
bool runsBefore(const Entries& a, const Entries& b);

// The long search's terms: exact amounts in units, the matching totals
// [low, high] and the entry counts least..most (clipped to 1..n).
struct LongTerms {
    std::vector<std::int64_t> amounts;
    std::int64_t target = 0;
    std::int64_t low = 0;
    std::int64_t high = 0;
    int least = 1;
    int most = 0;
    std::int64_t unitExponent = 0;
    int size() const { return static_cast<int>(amounts.size()); }
    // The item range leaves some combination of the n entries out.
    bool countsLimited() const { return least > 1 || most < size(); }
};

// The terms of `problem` (its exact units are required). Throws SpanRefusal
// when a value does not fit the 64-bit path or the magnitudes of the entries
// add up to 2^62 or more (then every total is held in 64 bits with room).
//   10.10, 20.20, target 30.30, variance 0.05 -> unit 10^-2: 1010, 2020; low 3025, high 3035
//   variance -1                               -> low = high = 3030
LongTerms longTermsOf(const Problem& problem);

// The same terms over amounts divided by their greatest common divisor g:
// every total is a multiple of g, so a total in [low, high] is g times one
// in [ceil(low / g), floor(high / g)], and the same combinations match with
// rows g times narrower. Amounts in even cents with an odd sum: no total
// can match, and the first query says so.
//   2, 4, 6, low = high = 6     -> 1, 2, 3, low = high = 3
//   2, 4, 6, low = high = 5     -> 1, 2, 3, low 3 > high 2 (nothing matches)
//   -3, 9, low -4, high 4       -> -1, 3, low -1, high 1
LongTerms reducedByCommonDivisor(LongTerms terms);

// "0.01" for -2, "1" for 0, "1000" for 3, "1E-40" below -12, "1E20" above 12.
std::string unitText(std::int64_t unitExponent);
// A count of units as the refusal shows it: exact up to 999999, else two
// significant digits: 4200000000000 -> "4.2E12", 44739242 -> "4.5E7".
std::string spanText(const BigInt& units);
// A need and its limit as a refusal shows them side by side: each as
// spanText where those differ, else every digit of both, so the two never
// read alike when they are not equal.
//   (4200000000000, 2000000000) -> "4.2E12", "2.0E9"
//   (2040000000, 2000000000)    -> "2040000000", "2000000000"
//   (2000000000, 2000000000)    -> "2.0E9", "2.0E9"
std::pair<std::string, std::string> spanTextsApart(const BigInt& need, const BigInt& limit);

// A whole number's decimal digits: 2^64 -> "18446744073709551616".
std::string digitsOf(const BigInt& value);

// The totals of one prefix that can still lead to a total in [low, high]:
// [low - (positives after it), high - (negatives after it)] within the
// prefix's own range; empty when low > high.
struct Window {
    std::int64_t low = 0;
    std::int64_t high = -1;
    bool empty() const { return low > high; }
    std::int64_t bits() const { return empty() ? 0 : high - low + 1; }
};

// A longest run of full words of a row being built: words first..end-1.
struct FullRun {
    std::int64_t first = 0;
    std::int64_t end = 0;
};

class ReachableTotals {
public:
    // The rows for matching totals [low, high]; `layers` is 1 (entry counts
    // not kept) or most + 1 (one set per count 0..most). Throws SpanRefusal
    // before building anything when the rows cannot be held in the budget.
    // `budget`: the bytes the rows may take (tests pass less to see the
    // checkpoints at work).
    ReachableTotals(std::vector<std::int64_t> amounts, std::int64_t low, std::int64_t high, int layers,
                    std::int64_t unitExponent, std::size_t budget = kReachableBudgetBytes);

    int size() const { return static_cast<int>(amounts_.size()); }
    std::int64_t amount(int i) const { return amounts_[static_cast<std::size_t>(i)]; }
    const Window& window(int i) const { return windows_[static_cast<std::size_t>(i)]; }

    // Whether the entries 0..i-1 reach a total in [from, to] with a subset of
    // countLow..countHigh entries (any count with one layer).
    bool reaches(int i, std::int64_t from, std::int64_t to, int countLow, int countHigh);
    // The lowest / highest such total.
    std::optional<std::int64_t> lowestIn(int i, std::int64_t from, std::int64_t to, int countLow, int countHigh);
    std::optional<std::int64_t> highestIn(int i, std::int64_t from, std::int64_t to, int countLow, int countHigh);

    // How rows are kept: all of them, or checkpoints every `blockRows`.
    bool keepsEveryRow() const { return keepsAll_; }
    int blockRows() const { return blockRows_; }
    std::size_t rowsRecomputed() const { return recomputed_; }

private:
    const PackedRow& row(int i);
    void buildForward();
    void computeBlock(int block, std::vector<PackedRow>& rows);
    std::int64_t wordsPerLayer(int i) const { return (window(i).bits() + 63) / 64; }
    void firstRow(std::vector<std::uint64_t>& words) const;
    void step(int i, const std::vector<std::uint64_t>& from, std::vector<std::uint64_t>& to) const;
    // Row i (in `row`) to row i+1, in place where it can be (`spare`
    // otherwise), and `full` to a longest full run of row i+1.
    void advance(int i, std::vector<std::uint64_t>& row, std::vector<std::uint64_t>& spare, FullRun& full) const;
    template <class Find>
    std::optional<std::int64_t> find(int i, std::int64_t from, std::int64_t to, int countLow, int countHigh,
                                     bool lowest, bool firstFound, Find findIn);

    std::vector<std::int64_t> amounts_;
    std::vector<Window> windows_;
    int layers_ = 1;
    std::size_t budget_ = kReachableBudgetBytes;
    bool keepsAll_ = true;
    int blockRows_ = 1;
    std::size_t cacheBlocks_ = 1;
    std::vector<PackedRow> rows_;  // every row, or the checkpoints (row b * blockRows_ at b)
    std::list<std::pair<int, std::vector<PackedRow>>> cache_;  // recomputed blocks, latest first
    std::size_t recomputed_ = 0;
};

// The windows of the rows 0..n for matching totals [low, high] (reachable.cpp, 1).
std::vector<Window> windowsFor(const std::vector<std::int64_t>& amounts, std::int64_t low, std::int64_t high);

}  // namespace quorvane::engine
