#include "engine/split/enumerate.h"

#include "engine/split/reach.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>

namespace quorvane::engine {

// ---------------------------------------------------------------------------
// Why the walk finds exactly the run's matches, in the run's order
//
// 1. The order. A node holds the entries `mask`, all at or above `below`;
//    its subtree holds the combinations mask + x with x made of entries
//    0..below-1, i.e. the numbers [mask, mask + 2^below). It takes its next
//    entry j from below - 1 down to 0, the child's subtree being
//    [mask + 2^j, mask + 2^(j+1)), and tests mask itself last: the subtrees
//    come in descending order, each below the one before, and mask is the
//    least of them all. So the walk meets the numbers in descending order,
//    each once, and a node with c entries is the combination of c entries:
//    counts outside the range are never tested (the run passes them over).
//
// 2. The window. Every combination that matches has the real sum of its
//    stored entries within matchWindow(problem), and the walk's plain
//    double sums stay far inside its margin (reach.cpp, 1 and 2).
//
// 3. Pruning. The c entries of a node add P_node; whatever it grows to adds
//    r more entries from 0..below-1, r between least - c and most - c, and
//    those add at least the r smallest and at most the r largest of them.
//    Where [P_node + the least, P_node + the most] over those r misses the
//    window (2), no combination of the subtree matches (2): it is passed over,
//    as the run passes failed combinations over.
//
// 4. One entry more. A node with most - 1 entries grows only to itself and
//    to mask + 2^j (j < below); by 2 such a child matches only where v_j
//    lies in the window less P_node: one binary search over the amounts
//    sorted finds those, kept when j < below, in descending j (1).
//
// 5. The test. Every combination that passes 3 and 4, and whose own plain
//    total lies in the window (2), is tested with the run's own test (the
//    exact one where it is on, else the 48-bit fold in list order;
//    engine/common/problem.h): the window only leaves out
//    combinations that cannot match, never decides a match. Testing a node
//    costs a fold of its entries through the wider type and the exact sum,
//    about 900 instructions: over 40 amounts with 2..5 entries and the
//    mid-range target 22,168 nodes pass 3, and their tests took 20 of the
//    process's 31 million instructions (callgrind), where the window
//    leaves none of them to test.
//
// 6. No overflow. Where the magnitudes of the entries and the target add up
//    to less than 2^126, no stored sum and no difference reaches 2^127 (the
//    split search's argument, 7): the 48-bit test never raises the overflow
//    here, and the walk is only taken then.
// ---------------------------------------------------------------------------

namespace {

// C(n, r) as a double (up to C(63, 31), well inside its range).
double choose(int n, int r) {
    double c = 1;
    for (int i = 1; i <= r; ++i) c = c * (n - r + i) / i;
    return c;
}

}  // namespace

SmallCombinations::SmallCombinations(const Problem& problem) : problem_(problem) {
    // problem_ is a copy: the walk may outlive the problem it was made from.
    const int n = problem.size();
    for (int i = 0; i < n; ++i) {
        values_.push_back(static_cast<double>(problem.entries[static_cast<std::size_t>(i)]));
        sorted_.emplace_back(values_.back(), i);
    }
    std::sort(sorted_.begin(), sorted_.end());
    for (const auto& [value, entry] : sorted_) sortedValues_.push_back(value);
    // least_[i][r] / most_[i][r]: the r smallest / largest of entries 0..i-1.
    least_.assign(static_cast<std::size_t>(n) + 1, {});
    most_.assign(static_cast<std::size_t>(n) + 1, {});
    for (int i = 0; i <= n; ++i) {
        std::vector<double> prefix(values_.begin(), values_.begin() + i);
        std::sort(prefix.begin(), prefix.end());
        auto& least = least_[static_cast<std::size_t>(i)];
        auto& most = most_[static_cast<std::size_t>(i)];
        least.assign(static_cast<std::size_t>(i) + 1, 0);
        most.assign(static_cast<std::size_t>(i) + 1, 0);
        for (int r = 1; r <= i; ++r) {
            least[static_cast<std::size_t>(r)] = least[static_cast<std::size_t>(r - 1)] + prefix[static_cast<std::size_t>(r - 1)];
            most[static_cast<std::size_t>(r)] = most[static_cast<std::size_t>(r - 1)] + prefix[static_cast<std::size_t>(i - r)];
        }
    }
    const MatchWindow window = matchWindow(problem);
    windowLow_ = window.low;
    windowHigh_ = window.high;
    target_ = Real48::fromWide(problem.target);
    variance_ = Real48::fromWide(problem.variance);
    if (problem.exact) exact_.emplace(*problem.exact);
    // A node holds fewer than `most` entries (the one before lists those as candidates).
    reachStride_ = static_cast<std::size_t>(std::clamp(problem.items.most, 0, n)) + 1;
    reach_.resize((static_cast<std::size_t>(n) + 1) * reachStride_);
    for (int below = 0; below <= n; ++below) {
        for (int count = 0; count < static_cast<int>(reachStride_); ++count) {
            reach_[static_cast<std::size_t>(below) * reachStride_ + static_cast<std::size_t>(count)] = reachOf(below, count);
        }
    }
    if (n > 0 && n < 64 && problem.items.least <= problem.items.most && problem.items.most >= 1 &&
        reachable(n, 0, 0)) {
        push(0, n, 0, 0);
    }
}

// Whether a node of `count` entries adding `total`, with entries 0..below-1
// open, can still grow to a match (3).
// The reach of every (below, count) is worked out once (a node asks it for
// each entry it may take: over 40 amounts with 2..5 entries the minimum and
// maximum over the counts took 30 % of the walk's instructions).
bool SmallCombinations::reachable(int below, int count, double total) const {
    const Reach& reach = reach_[static_cast<std::size_t>(below) * reachStride_ + static_cast<std::size_t>(count)];
    return reach.open && total + reach.most >= windowLow_ && total + reach.least <= windowHigh_;
}

// For `count` entries taken and entries 0..below-1 open: whether some count
// of the range is still open, and the least and the most the open entries
// can add to reach one (3).
SmallCombinations::Reach SmallCombinations::reachOf(int below, int count) const {
    const int fewest = std::max(0, problem_.items.least - count);
    const int most = std::min(below, problem_.items.most - count);
    if (fewest > most) return {};
    const auto& least = least_[static_cast<std::size_t>(below)];
    const auto& largest = most_[static_cast<std::size_t>(below)];
    double low = least[static_cast<std::size_t>(fewest)], high = largest[static_cast<std::size_t>(fewest)];
    for (int r = fewest + 1; r <= most; ++r) {
        low = std::min(low, least[static_cast<std::size_t>(r)]);
        high = std::max(high, largest[static_cast<std::size_t>(r)]);
    }
    return {true, low, high};
}

void SmallCombinations::push(std::uint64_t mask, int below, int count, double total) {
    // A node never holds `most` entries: the one before lists them as candidates.
    Frame frame{mask, below, below - 1, count, total, count + 1 >= problem_.items.most};
    if (frame.oneMore) {
        // The entries j < below whose value lies in the window less the total (4).
        candidates_.clear();
        nextCandidate_ = 0;
        const auto from = static_cast<std::size_t>(
            std::lower_bound(sortedValues_.begin(), sortedValues_.end(), windowLow_ - total) - sortedValues_.begin());
        for (std::size_t at = from; at < sorted_.size() && sortedValues_[at] <= windowHigh_ - total; ++at) {
            const int entry = sorted_[at].second;
            if (entry < below) candidates_.push_back(mask | (std::uint64_t{1} << entry));
        }
        if (candidates_.size() > 1) std::sort(candidates_.begin(), candidates_.end(), std::greater<>());
    }
    stack_.push_back(frame);
}

bool SmallCombinations::inWindow(double total) const { return total >= windowLow_ && total <= windowHigh_; }

bool SmallCombinations::matches(std::uint64_t mask) const {
    if (exact_) return exact_->matches(mask);  // the exact test alone (5)
    if (problem_.binaryTest) {
        Real48 sum;
        for (std::uint64_t bits = mask; bits != 0; bits &= bits - 1) {
            sum = sum + Real48::fromWide(problem_.entries[static_cast<std::size_t>(std::countr_zero(bits))]);
        }
        return sum == target_ || abs(sum - target_) <= variance_;
    }
    return false;
}

// Every combination from this number upward has been tested.
std::int64_t SmallCombinations::checkpoint() const {
    if (stack_.empty()) return 0;
    const Frame& top = stack_.back();
    if (top.oneMore && nextCandidate_ > 0) return static_cast<std::int64_t>(candidates_[nextCandidate_ - 1]);
    return static_cast<std::int64_t>(top.mask + (std::uint64_t{1} << (top.oneMore ? top.below : top.nextEntry + 1)));
}

EnumerationStep SmallCombinations::next(std::uint64_t budget) {
    using Kind = EnumerationStep::Kind;
    while (!stack_.empty()) {
        if (budget-- == 0) return {Kind::Checkpoint, checkpoint()};
        Frame& top = stack_.back();
        if (top.oneMore) {
            if (nextCandidate_ < candidates_.size()) {
                const std::uint64_t k = candidates_[nextCandidate_++];
                if (matches(k)) return {Kind::Match, static_cast<std::int64_t>(k)};
                continue;
            }
        } else if (top.nextEntry >= 0) {
            // The entries below, one step each, down to the next one whose
            // child can reach the window (or to a checkpoint, or past entry 0).
            const int child = top.count + 1;
            for (int j = top.nextEntry;;) {
                const double total = top.total + values_[static_cast<std::size_t>(j)];
                if (reachable(j, child, total)) {
                    top.nextEntry = j - 1;
                    push(top.mask | (std::uint64_t{1} << j), j, child, total);  // `top` is not used after this
                    break;
                }
                if (--j < 0) {
                    top.nextEntry = -1;
                    break;
                }
                if (budget-- == 0) {
                    top.nextEntry = j;
                    return {Kind::Checkpoint, checkpoint()};
                }
            }
            continue;
        }
        // The node itself, the least of its subtree (1).
        const Frame done = top;
        stack_.pop_back();
        if (done.mask != 0 && done.count >= problem_.items.least && inWindow(done.total) && matches(done.mask)) {
            return {Kind::Match, static_cast<std::int64_t>(done.mask)};
        }
    }
    return {Kind::End, 0};
}

bool enumerationFits(const Problem& problem) {
    Wide magnitude = abs(problem.target);
    for (const Wide v : problem.entries) magnitude += abs(v);
    return problem.size() >= 1 && problem.size() < 64 && magnitude < 0x1p126L;
}

double enumerationCost(const Problem& problem) {
    const int n = problem.size();
    const int most = std::clamp(problem.items.most, 0, n);
    double nodes = 0;
    for (int r = 0; r < most; ++r) nodes += choose(n, r);
    return nodes * (std::log2(n + 1.0) + 1);
}

double splitCost(const Problem& problem) {
    const int n = problem.size();
    const int low = std::min(n, n / 2 + 1);
    return std::ldexp(1.0, low) + std::ldexp(1.0, n - low) * (low + 1);
}

bool enumerationPays(const Problem& problem) {
    return enumerationFits(problem) && enumerationCost(problem) < splitCost(problem);
}

std::int64_t countSmallCombinations(const Problem& problem) {
    SmallCombinations walk(problem);
    std::int64_t count = 0;
    while (walk.next().kind == EnumerationStep::Kind::Match) ++count;
    return count;
}

}  // namespace quorvane::engine
