#pragma once
// The candidates of every sum of a statement, the sums searched side by side
// on several threads. Each thread has a candidate source of its own (its own
// loaded amounts and its own search), takes the next sum not yet taken, and
// files what it found, or what its search threw, under that sum's index;
// nothing else is shared. The results are then read in the order of the
// sums, so they are those of one thread searching the sums one after
// another, whatever the number of threads:
//   3 sums, sum 1 (from 0) throws: sums 0 and 1 are filed (0 with its
//   candidates, 1 with its error); sum 2 may or may not have been searched,
//   and the caller, reading in order, stops at sum 1's error as one thread
//   would have.
// A thread that files an error takes no sum after it. The threads block
// every signal, so a signal reaches the calling thread as it does without
// threads, and the searches see it through their stop request.

#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

#include "statement/candidates.h"

namespace quorvane::statement {

// What the search of one sum gave.
struct SumCandidates {
    bool searched = false;
    std::vector<Combination> candidates;
    std::exception_ptr error;  // what its search threw, if it did
};

// Makes the source one thread searches with; called once per thread.
using SourceMaker = std::function<CandidateSource()>;

// The first `most` candidates of each of `sums` sums, on up to `threads`
// threads (1: on the calling thread, in order, stopping at the first
// error). Every sum before the first one that threw is searched.
std::vector<SumCandidates> candidatesOfEverySum(const SourceMaker& makeSource, std::size_t sums, std::int64_t most,
                                                int threads);

}  // namespace quorvane::statement
