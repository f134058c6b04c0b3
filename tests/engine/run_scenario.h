#pragma once
// One run of the Run button over a fresh state and recording window, with a
// chosen combination loop, and everything a user or a handler can see after it.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "amount/real48.h"
#include "core/search.h"
#include "core/state.h"
#include "core/window.h"

namespace quorvane::enginetest {

using Texts = std::vector<std::string>;

struct Scenario {
    Texts entries;                  // typed into Edit1 and added, in order
    std::string sum;
    std::string variance = "0";
    std::vector<Answer> answers;    // the continue questions' answers; Yes once they run out
    int stopAfterQuestions = -1;    // Stop in the first event handling after this many questions
    int clearAfterQuestions = -1;   // Clear likewise
    int leastItems = 1;             // the entry counts of the combinations tested
    int mostItems = kLongestList;
    bool binaryOnly = false;        // the 48-bit test alone (quorvane-cli --binary-only)
    std::string describe() const;
};

struct Outcome {
    Texts log;                      // every operation but the gauge steps and the event handling
    std::string error;              // the message of the error the run raised; empty when none
    bool loopReturned = false;      // the loop returned (no error, no Clear before it started)
    SearchResult result;            // what the loop returned, when it did
    std::array<std::int32_t, kSlotCount> flags{};
    std::array<char, kHexDigitSlots> hexDigits{};
    std::string binaryDigits;
    Real48::Bytes combinationTotal{};
    bool successFound = false;
    int gaugeProgress = 0;
    int gaugeMax = 0;
    Texts gaugeAtQuestions;         // the gauge while each question was asked
    long processEventsCalls = 0;
    std::size_t entriesAdded = 0;
};

// Loads amounts into a state as a run does, without a window: slot i of
// EntryValues and EntryExact from entries[i], the target and the variance
// likewise. Throws the conversion and overflow errors of parseAmount.
void loadTexts(ReconcileState& state, const Texts& entries, const std::string& sum,
               const std::string& variance = "0");

// Runs the scenario with `loop` (through run1Click).
Outcome runScenario(const Scenario& scenario, SearchLoop loop);

// Loops that run SearchLiteral, SearchSplit, SearchFast or SearchCount and keep what they returned.
SearchResult literalLoop(ReconcileState& state, WindowOperations& window, std::int32_t n, std::int64_t total);
SearchResult splitLoop(ReconcileState& state, WindowOperations& window, std::int32_t n, std::int64_t total);
SearchResult fastLoop(ReconcileState& state, WindowOperations& window, std::int32_t n, std::int64_t total);
SearchResult countLoop(ReconcileState& state, WindowOperations& window, std::int32_t n, std::int64_t total);

// The binary digit text and flags that the combination k leaves for n entries.
std::string binaryOf(std::int64_t k);
std::array<std::int32_t, kSlotCount> flagsOf(std::int64_t k, int n);

}  // namespace quorvane::enginetest
