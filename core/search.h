#pragma once
// The search run: Run loads the amounts of the numbers list, reads the
// tolerance and the target, and tests the combinations from the one of all
// entries down to entry 0 alone, reporting each match and asking whether to
// go on.

#include <cstdint>

#include "core/state.h"
#include "core/window.h"

namespace quorvane {

inline constexpr const char* kEnterSumMessage = "Please Enter a Sum value";
inline constexpr const char* kContinueQuestion = "Success..Continue Searching?";
inline constexpr const char* kNotFoundStatus = "Solution Not Found";
inline constexpr const char* kStopMessage = "Stop Button Pressed";

// What the combination loop hands back to run1Click.
struct SearchResult {
    std::int64_t Tried = 0;  // combinations tested and passed over
    bool AnyMatch = false;   // at least one match was listed
    bool Cleared = false;    // a reset ran during the search: no final captions
    std::int64_t Matches = 0;  // matches listed (by a counting loop: counted)
};

// The combination loop over K = total, total-1, ..., 1 for a run over n
// entries whose EntryValues, TargetSum and Variance are loaded and whose
// RunEntryCount is n; the gauge maximum is already set. For each K: the flags
// of K, and when K holds LeastItems..MostItems entries (always, in the window)
// the sum of all n slots (entry x flag) in list order rounded after every
// addition and the match test (sum == TargetSum, or |sum - TargetSum| <= Variance),
// on a match ShowMatch and the continue question (No ends the search, Yes or
// no answer counts the combination as passed over), the gauge at
// GaugeProgressFor(Tried, total, gaugeMax()), and processEvents. After each
// combination the loop ends when Tried reaches total, on No, on StopRequested,
// or (with Cleared set) when ResetGeneration changed since the loop began.
// A combination of another entry count counts as passed over untested.
// total == 0 (the empty list) tests nothing and returns {0, false, false}.
// Throws FloatOverflowError where a sum or difference overflows; what was
// listed before stays.
using SearchLoop = SearchResult (*)(ReconcileState& state, WindowOperations& window,
                                    std::int32_t n, std::int64_t total);

// The reference loop: every combination built by SetSelectionFlags and summed
// over all n slots, with the gauge moved and events handled after each one.
// Example: entries 10, 20, 30, target 30, variance 0, total 7: K = 7, 6, 5 fail
// and K = 4 (30 alone) matches; answering No gives {Tried 3, AnyMatch true},
// answering Yes to every question gives {Tried 7, AnyMatch true} (K = 3,
// 10 + 20, matches too).
SearchResult SearchLiteral(ReconcileState& state, WindowOperations& window,
                           std::int32_t n, std::int64_t total);


// The gauge progress shown after `tried` of `total` combinations on a gauge
// whose maximum is `maximum`: tried * maximum / total in 64-bit integers,
// truncated (0 when total is 0), which equals tried whenever maximum == total.
// The product stays below 2^40 * 10^6 < 2^60, so it never overflows.
//   (3, 7, 7)                        -> 3        maximum == total: tried itself
//   (536870912, 1073741823, 1000000) -> 500000   half of a 30-entry search
//   (1073741823, 1073741823, 1000000)-> 1000000  the whole search
//   (1, 2, 1)                        -> 0        exactly one half truncates down
//   (5, 0, 0)                        -> 0        no combinations: nothing to show
int GaugeProgressFor(std::int64_t tried, std::int64_t total, int maximum);

// Whether combination k holds LeastItems..MostItems entries (always so in the
// window, which leaves the range at 1..40).
//   k = 0b1011, range 2..3 -> true     k = 1, range 2..3 -> false
bool HoldsAllowedCount(const ReconcileState& state, std::int64_t k);
// Whether the range leaves some combination of n entries out.
bool ItemsLimited(const ReconcileState& state);

// The Run button, with the loop it uses (core/engine.h gives the Run
// button its default loop, the engine's: run1Click(state, window)).
// Does nothing while a run is in progress (Run pressed from inside a run's
// event handling). Otherwise: "Please Enter a Sum value" for an empty SumStr,
// "Success achieved, click the Clear button." after a match; else the run:
// LoadEntryValues, Label4 emptied, Variance from VaryEdit, TargetSum from
// SumStr, n and RunEntryCount from the list, n * n into TotCombLabel, the gauge
// maximum (1,000,000 above 20 entries, else 2^n - 1), pending events once,
// the loop, then the gauge filled and CombLabel "Tried of Total" after a match,
// or CombLabel "Total" and Label4 "Solution Not Found" without one. A Clear
// during the run ends it without the gauge filled or final captions. A text
// that is no number throws ConversionError (the entries are parsed first, then
// VaryEdit, then SumStr), an amount out of range FloatOverflowError; what was
// done before stays. RunInProgress is true while the run lasts and false
// however it ends.
// The second form returns what the loop returned (an empty result when the
// run ended before it).
SearchResult run1Click(ReconcileState& state, WindowOperations& window, SearchLoop loop);

// Loads the texts of the numbers list into EntryValues and totals them: for
// each of the EntryCount entries, top first, select it, parse it into its slot
// and add it to PossibleTotal (which starts from 0 at each load), showing the
// total in PossTot with two decimals. A bad text throws ConversionError with
// the entries above it loaded and the bad one selected.
void LoadEntryValues(ReconcileState& state, WindowOperations& window);

// The Stop button: StopRequested, then the information "Stop Button Pressed".
void StopSpeedButton1Click(ReconcileState& state, WindowOperations& window);

}  // namespace quorvane
