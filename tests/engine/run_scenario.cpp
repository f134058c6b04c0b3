#include "tests/engine/run_scenario.h"

#include <sstream>

#include "amount/errors.h"
#include "amount/exact_decimal.h"
#include "amount/text.h"
#include "core/engine.h"
#include "core/number_list.h"
#include "tests/support/recording_window.h"

namespace quorvane::enginetest {

namespace {

// What the last loop returned; the loops are plain functions, so it is kept here.
SearchResult lastResult;
bool lastReturned = false;

template <SearchLoop loop>
SearchResult keepingResult(ReconcileState& state, WindowOperations& window, std::int32_t n, std::int64_t total) {
    lastReturned = false;
    lastResult = loop(state, window, n, total);
    lastReturned = true;
    return lastResult;
}

const char* answerName(Answer answer) { return support::nameOf(answer); }

}  // namespace

SearchResult literalLoop(ReconcileState& state, WindowOperations& window, std::int32_t n, std::int64_t total) {
    return keepingResult<&SearchLiteral>(state, window, n, total);
}
SearchResult splitLoop(ReconcileState& state, WindowOperations& window, std::int32_t n, std::int64_t total) {
    return keepingResult<&SearchSplit>(state, window, n, total);
}
SearchResult fastLoop(ReconcileState& state, WindowOperations& window, std::int32_t n, std::int64_t total) {
    return keepingResult<&SearchFast>(state, window, n, total);
}
SearchResult countLoop(ReconcileState& state, WindowOperations& window, std::int32_t n, std::int64_t total) {
    return keepingResult<&SearchCount>(state, window, n, total);
}

void loadTexts(ReconcileState& state, const Texts& entries, const std::string& sum, const std::string& variance) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        state.EntryValues[i] = parseAmount(entries[i]);
        state.EntryExact[i] = *exactDecimalOf(entries[i]);
    }
    state.TargetSum = parseAmount(sum);
    state.TargetExact = *exactDecimalOf(sum);
    state.Variance = parseAmount(variance);
    state.VarianceExact = *exactDecimalOf(variance);
}

std::string Scenario::describe() const {
    std::ostringstream out;
    out << "entries {";
    for (std::size_t i = 0; i < entries.size(); ++i) out << (i ? ", " : "") << entries[i];
    out << "} sum " << sum << " variance " << variance << " answers {";
    for (std::size_t i = 0; i < answers.size(); ++i) out << (i ? ", " : "") << answerName(answers[i]);
    out << "} stop after " << stopAfterQuestions << " clear after " << clearAfterQuestions;
    if (leastItems != 1 || mostItems != kLongestList) out << " items " << leastItems << ".." << mostItems;
    if (binaryOnly) out << " binary only";
    return out.str();
}

Outcome runScenario(const Scenario& scenario, SearchLoop loop) {
    ReconcileState state;
    support::RecordingWindow window;
    window.logEveryStep = false;
    ClearBtnClick(state, window);
    for (const std::string& entry : scenario.entries) {
        window.userTypes(EditField::Edit1, entry);
        AddBtnClick(state, window);
    }
    Outcome out;
    out.entriesAdded = window.numbers().size();
    window.clearLog();
    window.answers.assign(scenario.answers.begin(), scenario.answers.end());
    bool pressed = false;
    window.onProcessEvents = [&](long) {
        if (pressed) return;
        const auto asked = static_cast<int>(window.questions().size());
        if (scenario.stopAfterQuestions >= 0 && asked >= scenario.stopAfterQuestions) {
            pressed = true;
            StopSpeedButton1Click(state, window);
        } else if (scenario.clearAfterQuestions >= 0 && asked >= scenario.clearAfterQuestions) {
            pressed = true;
            ClearBtnClick(state, window);
        }
    };
    state.LeastItems = scenario.leastItems;
    state.MostItems = scenario.mostItems;
    state.ExactTest = !scenario.binaryOnly;
    window.userTypes(EditField::SumStr, scenario.sum);
    window.userTypes(EditField::VaryEdit, scenario.variance);
    lastReturned = false;
    try {
        run1Click(state, window, loop);
    } catch (const AmountError& error) {
        out.error = error.what();
    }
    out.log = window.log();
    out.loopReturned = lastReturned;
    if (lastReturned) out.result = lastResult;
    out.flags = state.SelectionFlags;
    out.hexDigits = state.HexDigitBuffer;
    out.binaryDigits = state.BinaryDigitText;
    out.combinationTotal = state.CombinationTotal.bytes();
    out.successFound = state.SuccessFound;
    out.gaugeProgress = window.gaugeProgress();
    out.gaugeMax = window.gaugeMax();
    out.gaugeAtQuestions = window.gaugeAtQuestions();
    out.processEventsCalls = window.processEventsCalls();
    return out;
}

std::string binaryOf(std::int64_t k) {
    static const char* const groups[16] = {"0000", "0001", "0010", "0011", "0100", "0101", "0110", "0111",
                                           "1000", "1001", "1010", "1011", "1100", "1101", "1110", "1111"};
    std::string text;
    do {
        text.insert(0, groups[k % 16]);
        k /= 16;
    } while (k > 0);
    return text;
}

std::array<std::int32_t, kSlotCount> flagsOf(std::int64_t k, int n) {
    std::array<std::int32_t, kSlotCount> flags{};
    for (int i = 0; i < n; ++i) flags[static_cast<std::size_t>(i)] = static_cast<std::int32_t>((k >> i) & 1);
    return flags;
}

}  // namespace quorvane::enginetest
