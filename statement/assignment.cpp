#include "statement/assignment.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

namespace quorvane::statement {

// ---------------------------------------------------------------------------
// Why the search finds the best assignment
//
// 1. The tree. A choice vector gives each sum s (in the order given) a
//    candidate index c_s or "none", which we rank after every candidate.
//    The depth-first walk decides sum 0, then sum 1, ..., trying at each sum
//    its candidates in the run's order and then "none", and enters a
//    candidate only when it shares no amount with the ones already chosen.
//    So it reaches the leaves (the assignments with no amount used twice) in
//    ascending order of their choice vectors, which is the order of
//    preference of assignment.h. Example, sums 30, 30 over 10, 20, 30 (the
//    run lists {2} before {0, 1}): the leaves come as ({2}, {0, 1}),
//    ({2}, none), ({0, 1}, {2}), ({0, 1}, none), (none, {2}), ...
//
// 2. The incumbent. The walk keeps the first leaf of the largest size seen
//    and replaces it only by a strictly larger one. With nothing pruned, the
//    incumbent at the end is therefore the first leaf (in the order of 1) of
//    the largest size: the best assignment.
//
// 3. The bound. At a node deciding sum s with `size` sums matched so far and
//    the amounts `used`, no leaf below it matches more than
//        size + #{t >= s : some candidate of t is disjoint from used}
//    because amounts only join `used` further down, so a sum with no free
//    candidate now has none below. Neither can it match more than size + k,
//    where k is the largest number of those sums whose smallest candidates
//    (sizes m_1 <= m_2 <= ...) fit into the free amounts together:
//    m_1 + ... + m_k <= free. A subtree whose bound is at most the
//    incumbent's size holds no leaf larger than the incumbent; its leaves
//    come later in the order (1), so none of them could have replaced it (2).
//    Pruning such a subtree changes nothing: the walk with the bound ends on
//    the same incumbent as the walk without it. Example: sums 60, 30 over
//    10, 20, 30: the first leaf is ({0, 1, 2}, none), size 1; at the node
//    (none, ...) the bound is 0 + 1 (sum 30 has a free candidate): not more
//    than 1, pruned; nothing larger exists, and the best stays the first.
//    And when the incumbent's size equals the number of sums having any
//    candidate, no leaf can be larger: the walk stops there.
//
// 4. The work limit. Every candidate tested against `used` (in the walk or
//    in a bound) counts one unit. When the units run out the walk stops and
//    the incumbent is the best found, not proven best; any unmatched sum that
//    still has a free candidate then takes its first one, in order, so that
//    every unmatched sum with candidates is a conflict with named sums (5).
//
// 5. Conflicts. In a best assignment every candidate of an unmatched sum
//    shares an amount with some chosen combination: otherwise adding it gives
//    a larger assignment. So each such sum collides with at least one matched
//    sum, and the matched sums whose chosen combination meets one of its
//    candidates are the ones named.
//
// Why the ambiguity test is complete
//
// 6. A matched sum s with chosen candidate c is ambiguous exactly when some
//    assignment of the best size B gives s anything but c. The check walks
//    the same tree with c forbidden at s and the incumbent's size set to
//    B - 1, so the first leaf of size B it meets ends it (no leaf is larger
//    than B). The bound of 3 prunes only subtrees holding no leaf above
//    B - 1, that is none of size B; so when the walk ends without a leaf,
//    no best assignment avoids c at s: s is matched, not ambiguous.
//
// 7. One witness serves several sums. A leaf W of size B found for s is a
//    best assignment; every matched sum t to which W gives another choice
//    than the chosen one is ambiguous by the same definition, and is marked
//    without a walk of its own. Example: sums 30, 30 over 10, 20, 30: the
//    check of the first sum finds ({0, 1}, {2}), which marks both. What W
//    gives each sum it marks is that sum's alternative: another best
//    assignment, shown beside the chosen one.
//
// 8. A known start. Given a valid assignment of size B0, the walk starts
//    with the incumbent's size at B0 - 1: the bound of 3 then prunes only
//    subtrees holding no leaf of B0 or more, and the first leaf of size
//    B0 or more replaces the incumbent. The best size is at least B0, so
//    the leaves pruned are none of the best size, and the walk ends on the
//    first best leaf as it does from nothing. Cut short before meeting one,
//    it answers the start, which is as large as anything it met.
// ---------------------------------------------------------------------------

namespace {

using Word = std::uint64_t;
constexpr int kWordBits = 64;

// The candidates as bit sets of amounts, one row of `words` words each.
struct Prepared {
    int sums = 0;
    int words = 0;
    int entryCount = 0;
    std::vector<std::vector<Word>> masks;   // per sum, its candidates' rows one after the other
    std::vector<std::vector<int>> sizes;    // per sum, each candidate's number of amounts
    std::vector<int> smallest;              // per sum, its smallest candidate's size
    int withCandidates = 0;                 // sums with at least one candidate

    const Word* mask(int s, int c) const {
        return masks[static_cast<std::size_t>(s)].data() + static_cast<std::size_t>(c * words);
    }
    int count(int s) const { return static_cast<int>(sizes[static_cast<std::size_t>(s)].size()); }
};

Prepared prepare(const Statement& statement) {
    Prepared p;
    p.sums = static_cast<int>(statement.candidates.size());
    p.entryCount = statement.entryCount;
    p.words = std::max(1, (statement.entryCount + kWordBits - 1) / kWordBits);
    for (const std::vector<Combination>& list : statement.candidates) {
        std::vector<Word> rows(list.size() * static_cast<std::size_t>(p.words), 0);
        std::vector<int> sizes;
        int smallest = statement.entryCount + 1;
        for (std::size_t c = 0; c < list.size(); ++c) {
            for (int entry : list[c]) {
                if (entry < 0 || entry >= statement.entryCount) {
                    throw std::invalid_argument("a candidate names an amount beyond the list");
                }
                rows[c * static_cast<std::size_t>(p.words) + static_cast<std::size_t>(entry / kWordBits)] |=
                    Word{1} << (entry % kWordBits);
            }
            sizes.push_back(static_cast<int>(list[c].size()));
            smallest = std::min(smallest, sizes.back());
        }
        if (!list.empty()) ++p.withCandidates;
        p.masks.push_back(std::move(rows));
        p.sizes.push_back(std::move(sizes));
        p.smallest.push_back(smallest);
    }
    return p;
}

// One walk of the tree (1), as the best search (2, 3) or as an ambiguity
// check (6), with its own share of work.
class Walk {
public:
    Walk(const Prepared& p, std::int64_t workLimit) : p_(p), limit_(workLimit) {
        used_.assign(static_cast<std::size_t>(p.words), 0);
        choice_.assign(static_cast<std::size_t>(p.sums), -1);
    }

    // The best search: returns the best choice vector; with `floor`, only
    // one of at least that size (empty when the walk finds none).
    std::vector<int> best(int floor = 0) {
        bestSize_ = floor - 1;
        target_ = p_.withCandidates;
        descend(0, 0);
        return best_;
    }

    // The check of 6: a choice vector of size `size` giving sum `s` anything
    // but candidate `c`, or an empty vector when there is none.
    std::vector<int> witness(int size, int s, int c) {
        bestSize_ = size - 1;
        target_ = size;
        forbiddenSum_ = s;
        forbiddenCandidate_ = c;
        best_.clear();
        descend(0, 0);
        return best_;
    }

    bool cut() const { return cut_; }
    std::int64_t work() const { return work_; }

private:
    bool spend() {
        if (++work_ > limit_) cut_ = true;
        return !cut_;
    }

    bool free(const Word* mask) const {
        for (int w = 0; w < p_.words; ++w) {
            if ((mask[w] & used_[static_cast<std::size_t>(w)]) != 0) return false;
        }
        return true;
    }

    void toggle(const Word* mask) {
        for (int w = 0; w < p_.words; ++w) used_[static_cast<std::size_t>(w)] ^= mask[w];
    }

    // The bound of 3 for the sums from s on.
    int bound(int s, int freeAmounts) {
        smallestFree_.clear();
        for (int t = s; t < p_.sums && !cut_; ++t) {
            for (int c = 0; c < p_.count(t); ++c) {
                if (!spend()) break;
                if (free(p_.mask(t, c))) {
                    smallestFree_.push_back(p_.smallest[static_cast<std::size_t>(t)]);
                    break;
                }
            }
        }
        std::sort(smallestFree_.begin(), smallestFree_.end());
        int k = 0;
        for (int m : smallestFree_) {
            if (m > freeAmounts) break;
            freeAmounts -= m;
            ++k;
        }
        return k;
    }

    bool done() const { return cut_ || bestSize_ >= target_; }

    void descend(int s, int size) {
        if (done()) return;
        if (s == p_.sums) {
            if (size > bestSize_) {
                bestSize_ = size;
                best_ = choice_;
            }
            return;
        }
        if (size + bound(s, p_.entryCount - usedCount_) <= bestSize_ || cut_) return;
        const auto at = static_cast<std::size_t>(s);
        for (int c = 0; c < p_.count(s) && !done(); ++c) {
            if (!spend()) return;
            if (s == forbiddenSum_ && c == forbiddenCandidate_) continue;
            const Word* mask = p_.mask(s, c);
            if (!free(mask)) continue;
            toggle(mask);
            usedCount_ += p_.sizes[at][static_cast<std::size_t>(c)];
            choice_[at] = c;
            descend(s + 1, size + 1);
            choice_[at] = -1;
            usedCount_ -= p_.sizes[at][static_cast<std::size_t>(c)];
            toggle(mask);
        }
        descend(s + 1, size);
    }

    const Prepared& p_;
    std::int64_t limit_;
    std::int64_t work_ = 0;
    bool cut_ = false;
    std::vector<Word> used_;
    int usedCount_ = 0;
    std::vector<int> choice_;
    std::vector<int> best_;
    int bestSize_ = -1;
    int target_ = 0;
    int forbiddenSum_ = -1;
    int forbiddenCandidate_ = -1;
    std::vector<int> smallestFree_;
};

bool overlaps(const Prepared& p, const Word* a, const Word* b) {
    for (int w = 0; w < p.words; ++w) {
        if ((a[w] & b[w]) != 0) return true;
    }
    return false;
}

// 4: after a cut, every unmatched sum takes its first free candidate, in order.
void fillFree(const Prepared& p, std::vector<int>& choice) {
    std::vector<Word> used(static_cast<std::size_t>(p.words), 0);
    const auto take = [&](const Word* mask) {
        for (int w = 0; w < p.words; ++w) used[static_cast<std::size_t>(w)] |= mask[w];
    };
    for (int s = 0; s < p.sums; ++s) {
        if (choice[static_cast<std::size_t>(s)] >= 0) take(p.mask(s, choice[static_cast<std::size_t>(s)]));
    }
    for (int s = 0; s < p.sums; ++s) {
        if (choice[static_cast<std::size_t>(s)] >= 0) continue;
        for (int c = 0; c < p.count(s); ++c) {
            if (!overlaps(p, p.mask(s, c), used.data())) {
                choice[static_cast<std::size_t>(s)] = c;
                take(p.mask(s, c));
                break;
            }
        }
    }
}

// 6 and 7: the matched sums that some other best assignment treats
// otherwise, each with what the first such assignment met gives it
// (a candidate or -1); none for the others.
std::vector<std::optional<int>> ambiguousSums(const Prepared& p, const std::vector<int>& chosen, int size,
                                              std::int64_t workLimit, Assignment& result) {
    std::vector<std::optional<int>> ambiguous(chosen.size());
    Walk walk(p, workLimit);
    for (std::size_t s = 0; s < chosen.size() && !walk.cut(); ++s) {
        if (chosen[s] < 0 || ambiguous[s]) continue;
        std::vector<int> other = walk.witness(size, static_cast<int>(s), chosen[s]);
        for (std::size_t t = 0; t < other.size(); ++t) {
            if (chosen[t] >= 0 && other[t] != chosen[t] && !ambiguous[t]) ambiguous[t] = other[t];
        }
    }
    result.ambiguityComplete = !walk.cut();
    result.work += walk.work();
    return ambiguous;
}

void describe(const Statement& statement, const Prepared& p, const std::vector<int>& chosen,
              const std::vector<std::optional<int>>& ambiguous, Assignment& result) {
    std::vector<bool> inUse(static_cast<std::size_t>(statement.entryCount), false);
    for (std::size_t s = 0; s < chosen.size(); ++s) {
        SumOutcome outcome;
        outcome.candidate = chosen[s];
        if (chosen[s] >= 0) {
            outcome.combination = statement.candidates[s][static_cast<std::size_t>(chosen[s])];
            outcome.status = ambiguous[s] ? SumStatus::Ambiguous : SumStatus::Matched;
            outcome.alternative = ambiguous[s];
            if (ambiguous[s] && *ambiguous[s] >= 0) {
                outcome.alternativeCombination = statement.candidates[s][static_cast<std::size_t>(*ambiguous[s])];
            }
            for (int e : outcome.combination) inUse[static_cast<std::size_t>(e)] = true;
            ++result.matched;
        } else if (p.count(static_cast<int>(s)) > 0) {
            outcome.status = SumStatus::Conflict;
            for (std::size_t t = 0; t < chosen.size(); ++t) {
                if (chosen[t] < 0) continue;
                const Word* theirs = p.mask(static_cast<int>(t), chosen[t]);
                for (int c = 0; c < p.count(static_cast<int>(s)); ++c) {
                    if (overlaps(p, p.mask(static_cast<int>(s), c), theirs)) {
                        outcome.collidesWith.push_back(static_cast<int>(t));
                        break;
                    }
                }
            }
        }
        result.sums.push_back(std::move(outcome));
    }
    for (int e = 0; e < statement.entryCount; ++e) {
        if (!inUse[static_cast<std::size_t>(e)]) result.unused.push_back(e);
    }
}

}  // namespace

const char* statusName(SumStatus status) {
    switch (status) {
    case SumStatus::Matched: return "matched";
    case SumStatus::Ambiguous: return "ambiguous";
    case SumStatus::Conflict: return "conflict";
    case SumStatus::NoMatch: break;
    }
    return "no match";
}

Assignment assign(const Statement& statement, std::int64_t workLimit, const std::vector<int>* start) {
    const Prepared p = prepare(statement);
    Assignment result;
    Walk search(p, workLimit);
    // 8: a known assignment of size B0 lets the walk prune every subtree
    // holding nothing of B0 or more; the best is at least B0, so without a
    // cut the walk ends on the same first best leaf.
    const int floor = start ? static_cast<int>(std::count_if(start->begin(), start->end(), [](int c) { return c >= 0; }))
                            : 0;
    std::vector<int> chosen = search.best(floor);
    result.work = search.work();
    if (chosen.empty() && start) chosen = *start;
    if (chosen.empty()) chosen.assign(static_cast<std::size_t>(p.sums), -1);
    if (search.cut()) {
        result.proven = false;
        fillFree(p, chosen);
    }
    const int size = static_cast<int>(std::count_if(chosen.begin(), chosen.end(), [](int c) { return c >= 0; }));
    const std::vector<std::optional<int>> ambiguous = ambiguousSums(p, chosen, size, workLimit, result);
    describe(statement, p, chosen, ambiguous, result);
    return result;
}

Statement gatherCandidates(int entryCount, int sumCount, std::int64_t most, const CandidateSource& source) {
    Statement statement;
    statement.entryCount = entryCount;
    for (int s = 0; s < sumCount; ++s) statement.candidates.push_back(source(s, std::max<std::int64_t>(1, most)));
    return statement;
}

}  // namespace quorvane::statement
