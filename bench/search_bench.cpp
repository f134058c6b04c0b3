// The search loops: the literal run against the fast search, on lists of 16
// to 30 entries, with a window that handles no events and answers every
// continue question with Yes.
//
//   NoMatch:     entries of whole even cents, the target an odd cent half-way
//                up the possible totals: every combination is tested, none matches.
//   ManyMatches: n entries of 1 and the target n/2 (16 and 20 entries: every
//                combination of half the entries matches and is listed), or the
//                entries 1..n and the target 3n (24 and 30 entries).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "amount/real48.h"
#include "amount/text.h"
#include "core/engine.h"
#include "core/search.h"
#include "core/state.h"
#include "core/window.h"

namespace {

using namespace quorvane;

// A window that shows nothing, has no pending events and always answers Yes.
class NullWindow : public WindowOperations {
public:
    std::string editText(EditField) const override { return {}; }
    void setEditText(EditField, const std::string&) override {}
    void focusEdit1() override {}
    void setCaption(Caption, const std::string&) override {}
    void numbersAppend(const std::string&) override {}
    void numbersRemove(int) override {}
    void numbersClear() override {}
    int numbersCount() const override { return 0; }
    std::string numbersText(int) const override { return {}; }
    int numbersSelected() const override { return -1; }
    void numbersSelect(int) override {}
    void resultsAppend(const std::string&) override { ++resultLines; }
    void resultsClear() override {}
    void setGaugeMax(int maximum) override { maximum_ = maximum; }
    int gaugeMax() const override { return maximum_; }
    void setGaugeProgress(int) override {}
    void showInformation(const std::string&) override {}
    Answer confirm(const std::string&) override {
        ++questions;
        return Answer::Yes;
    }
    void processEvents() override {}

    long questions = 0;
    long resultLines = 0;

private:
    int maximum_ = 0;
};

enum class Kind { NoMatch, ManyMatches };

// A state loaded as run1Click loads it, for n entries of the given kind.
ReconcileState loadedState(Kind kind, int n) {
    ReconcileState state;
    state.RunEntryCount = n;
    state.EntryCount = n;
    std::int64_t totalCents = 0;
    for (int i = 0; i < n; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        if (kind == Kind::NoMatch) {
            // 12.34, 25.02, ... : decimal amounts that do not store exactly, all even cents.
            const std::int64_t cents = 2 * (617 + 4567 * static_cast<std::int64_t>(i) % 99991);
            totalCents += cents;
            state.EntryValues[slot] = parseAmount(std::to_string(cents / 100) + "." +
                                                  std::to_string(100 + cents % 100).substr(1));
        } else {
            state.EntryValues[slot] = parseAmount(n <= 20 ? "1" : std::to_string(i + 1));
        }
    }
    if (kind == Kind::NoMatch) {
        const std::int64_t oddCents = totalCents / 2 | 1;
        state.TargetSum = parseAmount(std::to_string(oddCents / 100) + "." +
                                      std::to_string(100 + oddCents % 100).substr(1));
    } else {
        state.TargetSum = parseAmount(std::to_string(n <= 20 ? n / 2 : 3 * n));
    }
    return state;
}

void runLoop(benchmark::State& bench, SearchLoop loop, Kind kind) {
    const int n = static_cast<int>(bench.range(0));
    const auto total = static_cast<std::int32_t>((std::int64_t{1} << n) - 1);
    long questions = 0;
    for (auto _ : bench) {
        bench.PauseTiming();
        ReconcileState state = loadedState(kind, n);
        NullWindow window;
        window.setGaugeMax(n > 20 ? 1'000'000 : total);
        bench.ResumeTiming();
        const SearchResult result = loop(state, window, n, total);
        benchmark::DoNotOptimize(result.Tried);
        questions = window.questions;
    }
    bench.counters["matches"] = static_cast<double>(questions);
    bench.counters["combinations"] = static_cast<double>(total);
}

void BM_Literal_NoMatch(benchmark::State& s) { runLoop(s, &SearchLiteral, Kind::NoMatch); }
void BM_Engine_NoMatch(benchmark::State& s) { runLoop(s, &SearchFast, Kind::NoMatch); }
void BM_Literal_ManyMatches(benchmark::State& s) { runLoop(s, &SearchLiteral, Kind::ManyMatches); }
void BM_Engine_ManyMatches(benchmark::State& s) { runLoop(s, &SearchFast, Kind::ManyMatches); }

// The literal run at 20 entries takes seconds: one pass each.
BENCHMARK(BM_Literal_NoMatch)->Arg(16)->Arg(20)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Engine_NoMatch)->Arg(16)->Arg(20)->Arg(24)->Arg(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Literal_ManyMatches)->Arg(16)->Arg(20)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Engine_ManyMatches)->Arg(16)->Arg(20)->Arg(24)->Arg(30)->Unit(benchmark::kMillisecond);

}  // namespace
