#pragma once
// The listing walk: the matching combinations of a list of 1 to 40 entries
// in the run's order (combination numbers from 2^n - 1 down to 1), one step
// at a time, so a caller can list each match, ask its question and handle
// events between them. The argument is in engine/split/listing.cpp.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/split/enumerate.h"
#include "engine/split/binary_window.h"
#include "engine/exact/exact_split.h"
#include "engine/common/problem.h"
#include "engine/split/reach.h"
#include "engine/split/split.h"

namespace quorvane::engine {

class Listing {
public:
    struct Step {
        enum class Kind {
            Match,       // combination k matches; every combination between the previous step and k failed
            Overflow,    // testing combination k raises the overflow (after the matches above it)
            Checkpoint,  // every combination from k up has been tested: a place to handle events
            End,         // every combination has been tested
        };
        Kind kind = Kind::End;
        std::int64_t k = 0;
        friend bool operator==(const Step&, const Step&) = default;
    };

    // For a problem of 1 to 40 entries. Checkpoints come after every 16th
    // high pattern of the split (a few microseconds of work each; of a run
    // of blocks that cannot match, only after the last), or every
    // 4096 steps of the walk over small combinations where that walk is the
    // smaller work (engine/split/enumerate.h: --items=2..5 over 40 amounts).
    //   10, 20, 30, target 30: Match 4, Match 3, End
    //   1E38, -1E38, 1E38, target 0: Match 6, Overflow 5
    //   10.10, 20.20, target 30.30 (exact test on): Match 3, End; 48-bit alone: End
    //   1000000000000.49, 5, target 1E12 (exact test on): End; 48-bit alone: Match 1, End
    explicit Listing(Problem problem);

    Step next();
    int lowCount() const { return lowCount_; }

private:
    void scanHighPattern(std::uint32_t high);
    bool passUnreached();
    Step nextOfWalk();

    const Problem problem_;
    const int lowCount_;
    std::optional<SmallCombinations> walk_; // the walk over small combinations, where it pays
    std::optional<Split> split_;           // the 48-bit test's tables; none when it is off or not needed
    std::optional<HighReach> reach_;       // the high patterns that can match; none: all
    std::vector<PatternSum> plainLow_;     // the plain low table, where windows stand in for the split
    std::optional<BinaryInWindow> binaryWindow_;  // the 48-bit test in windows of plainLow_
    std::unique_ptr<ExactMatches> exact_;  // the exact test; none when it is off
    bool exactInWindows_ = false;          // exact_ tests the ranks in the windows of plainLow_
    std::vector<double> highPlain_;        // the high entries as doubles, for those windows
    MatchWindow window_{};                 // the problem's match window, for those windows
    std::uint64_t windowRanksTested_ = 0;  // the ranks in the windows scanned so far
    std::uint64_t windowRankBudget_ = 0;   // past it the exact table serves (engine/split/listing.cpp, 7)
    std::int64_t nextHigh_;                // the next high pattern to scan; -1 when done
    std::uint32_t currentHigh_ = 0;
    std::vector<std::uint32_t> pending_;   // the current high pattern's matches, descending
    std::size_t pendingAt_ = 0;
    std::optional<std::int64_t> overflow_; // the current high pattern's overflowing combination
    std::optional<std::int64_t> checkpoint_;
};

// The combination k matches by the problem's test (the exact total where
// the exact test is on, else the 48-bit sum folded in list order): the
// one-combination form of the listing's test, for the literal run and for
// reports.
//   10.10, 20.20, target 30.30: k = 3 -> true with the exact test, false without
//   1000000000000.49, target 1E12: k = 1 -> false with the exact test (0.49
//     off), true without (both are stored as 1E12)
bool CombinationMatches(const Problem& problem, std::uint64_t k);

}  // namespace quorvane::engine
