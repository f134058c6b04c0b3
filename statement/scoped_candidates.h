#pragma once
// Each sum's candidates over its own scope (statement/narrowing.h): the
// engine's search (statement/search_candidates.h) run over the list of the
// amounts the sum may take, its matches given back as entries of the whole
// list. Where every sum takes the whole list, that is the one search over it
// for all sums, as without narrowing.
//
// The amounts a sum's reference names (`required`) are in each of its
// matches: the rest is searched for the sum less their exact total, by the
// exact test (the 48-bit total of a whole is not the sum of its parts'
// totals), over the scope without them, and each match found is joined with
// them. Where they alone come within the variance of the sum, they are the
// sum's one candidate; where their total exceeds the sum by more than the
// variance, they are ignored and a notice says so.
//
// The search again over the amounts left free (freeCandidates) is the same
// search over the scope less the amounts taken: its matches come in the
// run's order over that shorter list, which is the run's order of the whole
// list restricted to them. A sum searched past 40 amounts keeps the exact
// test alone there, however few amounts are left.
//
// Examples (amounts 10, 20, 30, 10; entries 0 to 3):
//   sum 30, scope {0, 1, 2}         -> {2}, {0, 1}   (entry 3 out of scope)
//   sum 30, required {0}            -> {0, 1}        (10 joined with 20)
//   sum 40, free past {2}           -> {0, 1, 3}     (30 taken)

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "statement/candidates.h"
#include "statement/narrowing.h"
#include "statement/search_candidates.h"

namespace quorvane::statement {

class ScopedCandidates {
public:
    // `scopes`: one per sum, or none at all: every sum takes the whole list.
    ScopedCandidates(SearchInput input, std::vector<SumScope> scopes, StopRequest stop = {},
                     MatchTests tests = MatchTests::Exact);

    // The first `most` candidates of sum `sum` over its scope, in the run's
    // order, as entries of the whole list. Throws what the search throws.
    std::vector<Combination> candidates(int sum, std::int64_t most);

    // The same over the amounts of its scope that `taken` leaves free
    // (taken[e]: entry e is in use); none where a required amount is taken.
    std::vector<Combination> freeCandidates(int sum, const std::vector<bool>& taken, std::int64_t most);

    // What was ignored of the sum's reference (after its candidates were asked for).
    const std::vector<std::string>& notices(int sum) const { return scopes_.at(static_cast<std::size_t>(sum)).notices; }

private:
    // How a sum is searched: over which entries, for which text, by which tests.
    struct Plan {
        std::vector<int> list;        // entries of the whole list, ascending
        std::string target;           // the sum, or what is left of it past the required amounts
        std::vector<int> required;
        bool requiredAlone = false;   // the required amounts alone match
        bool none = false;            // no combination can match (--items leaves no room)
        std::pair<int, int> items;
        MatchTests tests = MatchTests::Exact;
        int member = 0;               // its index among the sums of its shared source
    };
    void planAll();
    Plan makePlan(int sum);
    std::vector<Combination> joined(const Plan& plan, const std::vector<int>& list,
                                    const std::vector<Combination>& found) const;
    void loadOnce();

    SearchInput input_;
    std::vector<SumScope> scopes_;
    StopRequest stop_;
    MatchTests tests_;
    bool whole_;
    bool planned_ = false;
    bool loaded_ = false;
    std::vector<Plan> plans_;
    CandidateSource wholeSource_;
    // The sums planned over the same list by the same tests share one source.
    std::map<std::pair<std::vector<int>, MatchTests>, CandidateSource> sources_;
};

}  // namespace quorvane::statement
