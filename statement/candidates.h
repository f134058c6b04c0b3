#pragma once
// Where the statement matcher gets its candidates: for one sum, the
// combinations of the amounts that match it, in the order the search run
// lists them, at most a given number of them.

#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

namespace quorvane::statement {

// The entries of one combination: indices into the list of amounts (from 0),
// ascending. {0, 2}: the first and the third amount.
using Combination = std::vector<int>;

// Called with the index of a sum (from 0, in the order the sums were given)
// and the most candidates wanted (at least 1); returns the first that many
// combinations matching that sum in the run's order, fewer when there are
// fewer, each one distinct. May throw what the search throws (an amount or a
// sum that is no number, an overflow).
using CandidateSource = std::function<std::vector<Combination>(int sum, std::int64_t most)>;

// Asked between matches (and at the search's pauses, a few microseconds of
// work apart); true ends the search for candidates with SearchStopped.
using StopRequest = std::function<bool()>;

class SearchStopped : public std::exception {
public:
    const char* what() const noexcept override { return "the search for candidates was stopped"; }
};

}  // namespace quorvane::statement
