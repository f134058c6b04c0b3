#pragma once
// The combinations of a small range of entry counts, one by one, in the run's
// order (descending combination number), pruned by what the entries still
// open can add. Over 40 amounts the combinations of 2 to 5 entries number
// 760,058 of the 2^40 - 1; the split search pays for all 2^40 patterns
// whatever the range (a table of 2^21 sums and 2^19 binary searches), this
// walk only for the combinations the range holds, and fewer where the
// target is out of a branch's reach.
//
// The walk (see enumerate.cpp for why it finds every match and only those):
// a combination is grown from its highest entry down; a node holding the
// entries `mask` (c of them, their plain total S) takes as its next entry
// each j below its lowest one, from the highest j down, and is tested itself
// after all of them: that is descending K. A node whose entries can no
// longer reach the target's window, whatever the open entries add, is left
// out with all it would grow to. A node that may take one entry more finds
// the entries that fit in one binary search over the amounts sorted.

#include <cstdint>
#include <optional>
#include <vector>

#include "amount/real48.h"
#include "engine/common/exact.h"
#include "engine/common/problem.h"

namespace quorvane::engine {

// What the walk reports: the next matching combination, a checkpoint (every
// combination from k upward has been tested, and none after the last match
// reported matched), or the end (every combination tested).
struct EnumerationStep {
    enum class Kind { Match, Checkpoint, End };
    Kind kind = Kind::End;
    std::int64_t k = 0;
    friend bool operator==(const EnumerationStep&, const EnumerationStep&) = default;
};

// The walk over a problem whose combinations cannot overflow (see
// enumerationFits). The match test is the problem's: the exact one where
// exact is set, else the 48-bit one (the entries of K added in list order,
// rounded after every addition; Sum == target or |store(Sum - target)| <=
// variance) where binaryTest is set.
//   entries 10, 20, 30, target 30, items 1..2: Match 4 (30), Match 3 (10 + 20), End
//   entries 10, 20, 30, target 30, items 2..2: Match 3, End
//   entries 10.10, 20.20, target 30.30, exact: Match 3 (the 48-bit test alone: End)
//   entries 1000000000000.49, 5, target 1E12, exact: End (the 48-bit test alone: Match 1)
//   no entries, or items 3..2:                 End
class SmallCombinations {
public:
    explicit SmallCombinations(const Problem& problem);

    // Walks on until the next match, or for `budget` steps of the walk at
    // most (a checkpoint), or to the end. After End, End again.
    EnumerationStep next(std::uint64_t budget = UINT64_MAX);

private:
    struct Frame {
        std::uint64_t mask = 0;  // the entries taken
        int below = 0;           // entries 0 .. below-1 are still open
        int nextEntry = 0;       // the next entry to take (counting down), -1 when all are done
        int count = 0;           // entries taken
        double total = 0;        // their plain sum
        bool oneMore = false;    // takes at most one entry more: the candidates list it
    };
    struct Reach {
        bool open = false;  // some count of the range can still be made
        double least = 0;   // the least and the most the open entries add to make one
        double most = 0;
    };
    bool reachable(int below, int count, double total) const;
    Reach reachOf(int below, int count) const;
    void push(std::uint64_t mask, int below, int count, double total);
    bool inWindow(double total) const;
    bool matches(std::uint64_t mask) const;
    std::int64_t checkpoint() const;

    const Problem problem_;
    std::vector<double> values_;                   // the entries as doubles (exact)
    std::vector<std::pair<double, int>> sorted_;   // (value, entry), ascending
    std::vector<double> sortedValues_;             // their values alone, for the binary search
    // least_[i][r], most_[i][r]: the least and the most r of entries 0..i-1 add up to.
    std::vector<std::vector<double>> least_, most_;
    double windowLow_ = 0, windowHigh_ = 0;        // every match's plain total lies in here
    std::vector<Reach> reach_;                     // [below * reachStride_ + count]
    std::size_t reachStride_ = 0;
    Real48 target_, variance_;
    std::optional<ExactTest> exact_;
    std::vector<Frame> stack_;
    std::vector<std::uint64_t> candidates_;        // of the oneMore frame on top, descending
    std::size_t nextCandidate_ = 0;
};

// Whether the walk may take the problem: at least one entry and at most 63,
// and the magnitudes of the entries and the target add up to less than
// 2^126, so that no sum and no difference overflows (then the split search,
// which knows where the run meets the first overflow, takes it).
bool enumerationFits(const Problem& problem);

// The work of each method, in steps of about the same cost, from the counts
// alone (no pruning counted): the walk visits every combination of at most
// most - 1 entries and makes a binary search at each; the split builds a
// table of 2^m sums (m = n/2 + 1) and searches it, m + 1 probes, once for
// each of the 2^(n-m) high patterns.
//   40 entries, items 2..5:  walk 102,091 nodes x (log2 41 + 1) = 649,000,
//                            split 2^21 + 2^19 x 22 = 13,631,488 -> walk
//   20 entries, items 2..5:  walk 6,196 x (log2 21 + 1) = 33,400,
//                            split 2^11 + 2^9 x 12 = 8,192 -> split
//   40 entries, items 1..40: walk about 2^40 x 6.4 -> split
double enumerationCost(const Problem& problem);
double splitCost(const Problem& problem);

// enumerationFits(problem) and the walk's work is the smaller.
bool enumerationPays(const Problem& problem);

// The matches of the walk, counted (every combination of the range tested).
//   entries 1 x 6, target 3, items 3..3 -> 20
std::int64_t countSmallCombinations(const Problem& problem);

}  // namespace quorvane::engine
