#pragma once
// The state of one reconciliation. The program keeps exactly one (see
// programState()); every routine takes the state it works on as an argument.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "amount/exact_decimal.h"
#include "amount/real48.h"
#include "core/amount_texts.h"

namespace quorvane {

inline constexpr int kSlotCount = 51;      // slots 0..50 of the value and flag arrays
inline constexpr int kMaxEntries = 30;     // the numbers list holds at most 30 entries
inline constexpr int kLongestList = 40;    // the most a raised limit allows (quorvane-cli --limit)
inline constexpr int kHexDigitSlots = 11;  // slots 0..10 of the hexadecimal digit buffer

// One of the combinations nearest to the target: its number, its stored
// difference from the target (sum - target, as the run stores it) and, with
// ExactTest on, its exact difference (the exact total minus the exact target).
struct NearCombination {
    std::int64_t K = 0;
    Real48 Difference;
    std::optional<ExactDecimal> ExactDifference;
};

struct ReconcileState {
    // Slot i: the value of entry i as last loaded by a run.
    std::array<Real48, kSlotCount> EntryValues{};
    // Slot i: 1 where entry i belongs to the combination under test, else 0.
    std::array<std::int32_t, kSlotCount> SelectionFlags{};
    // Hexadecimal digits of the combination number, least significant first;
    // slots without a digit hold 'g'. Zeroed until the first mask is built.
    std::array<char, kHexDigitSlots> HexDigitBuffer{};
    // Binary digits of the combination number, most significant first.
    std::string BinaryDigitText;

    std::int32_t EntryCount = 0;     // entries in the numbers list
    // How many entries Add accepts: 30 in the window; quorvane-cli --limit
    // raises it up to kLongestList, and the search then runs over up to that
    // many (combination numbers up to 2^40 - 1, 64-bit throughout).
    std::int32_t EntryLimit = kMaxEntries;
    // The entry counts of the combinations a run tests: every count in the
    // window; quorvane-cli --items=MIN..MAX narrows it. A combination of
    // another count is passed over untested.
    std::int32_t LeastItems = 1;
    std::int32_t MostItems = kLongestList;
    std::int32_t RunEntryCount = 0;  // n, the entries taking part in the current run
    Real48 TargetSum;
    Real48 Variance;
    Real48 PossibleTotal;            // total of the entries loaded by the last run
    Real48 CombinationTotal;         // total of the matched combination being listed
    bool SuccessFound = false;       // a match has been listed since the last reset
    bool StopRequested = false;      // Stop was pressed; the run ends at its next check

    // n * n, kept at the start of each run for the hidden TotCombLabel.
    std::int32_t PredictedCombinations = 0;

    // A run is in progress (its event handling may call other handlers).
    bool RunInProgress = false;
    // Counts the resets; a run that sees it change ends without final captions.
    std::uint64_t ResetGeneration = 0;

    // The exact decimal values of the texts a run loaded: slot i beside
    // EntryValues[i], the target and the variance. With ExactTest a
    // combination matches when the same test on these exact values holds,
    // the 48-bit test alone deciding nothing: 10.10 + 20.20 matches 30.30,
    // though in 48 bits the sum lands 2^-35 above, and 1000000000000.49 does
    // not match 1E12, though both are stored as 1E12. The 48-bit sums are
    // still what the window shows and what raises the overflow.
    std::array<ExactDecimal, kSlotCount> EntryExact{};
    ExactDecimal TargetExact;
    ExactDecimal VarianceExact;
    // Whether the exact test is the match test: always in the window;
    // quorvane-cli --binary-only turns it off and keeps the 48-bit test alone.
    bool ExactTest = true;

    // The texts ShowMatch lists and shows, each formatted once.
    AmountTexts MatchTexts;
    // The texts and wider values of the entries a match lists, one place per slot.
    EntryTexts ListedEntries;
    // The last match reported to a window that takes whole matches, while its
    // flags and digit texts are still to be built (and its total still to be
    // shown, for a window that reads no totals); -1 when none.
    std::int64_t UnbuiltFlags = -1;
    std::int64_t UnshownTotal = -1;

    // quorvane-cli --nearest: how many of the nearest combinations the
    // counting loop that finds them (SearchCountAndNearest) is asked for, and
    // those it found in its last run, nearest first.
    std::int64_t NearestWanted = 0;
    std::vector<NearCombination> NearestFound;
};

// The program's one reconciliation state, living as long as the program.
ReconcileState& programState();

}  // namespace quorvane
