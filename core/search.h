#pragma once
// The search run.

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
    std::int32_t Tried = 0;  // combinations tested and passed over
    bool AnyMatch = false;   // at least one match was listed
    bool Cleared = false;    // a reset ran during the search: no final captions
};

// The combination loop over K = total, total-1, ..., 1 for a run over n
// entries whose EntryValues, TargetSum and Variance are loaded. Throws
// FloatOverflowError where a sum or difference overflows.
using SearchLoop = SearchResult (*)(ReconcileState& state, WindowOperations& window,
                                    std::int32_t n, std::int32_t total);

// The reference loop: every combination built by SetSelectionFlags and summed
// over all n slots, with the gauge moved and events handled after each one.
SearchResult SearchLiteral(ReconcileState& state, WindowOperations& window,
                           std::int32_t n, std::int32_t total);

// The gauge progress shown after `tried` of `total` combinations on a gauge
// whose maximum is `maximum`: tried * maximum / total in 64-bit integers
// (0 when total is 0), which equals tried whenever maximum == total.
int GaugeProgressFor(std::int64_t tried, std::int64_t total, int maximum);

// The Run button, with the loop it uses (the program's default when omitted).
void run1Click(ReconcileState& state, WindowOperations& window);
void run1Click(ReconcileState& state, WindowOperations& window, SearchLoop loop);

// Loads the texts of the numbers list into EntryValues and totals them.
void LoadEntryValues(ReconcileState& state, WindowOperations& window);

// The Stop button.
void StopSpeedButton1Click(ReconcileState& state, WindowOperations& window);

}  // namespace quorvane
