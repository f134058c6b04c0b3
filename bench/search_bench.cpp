// The search loops: the literal run against the fast search, on lists of 16
// to 30 entries, with a window that handles no events and answers every
// continue question with Yes.
//
//   NoMatch:     entries of whole even cents, the target an odd cent half-way
//                up the possible totals: every combination is tested, none
//                matches, by the 48-bit test nor the exact one (BinaryOnly:
//                the 48-bit test alone).
//   ManyMatches: n entries of 1 and the target n/2 (16 and 20 entries: every
//                combination of half the entries matches and is listed), or the
//                entries 1..n and the target 3n (24 and 30 entries).
//   OverflowRange: amounts of 4E36..7E36 with alternating signs, whose
//                magnitudes add up to far more than 2^126 (so an overflow is
//                possible) while no sum reaches 2^127; the target 1 is never met.
//   Count:       30 entries of 1, the target 15: 155,117,520 matches counted.
//   NoMatchItems2To5: NoMatch over the combinations of 2 to 5 entries only.
//   Walk_NoMatchItems2To5: the same by the walk over small combinations
//                (engine/split/enumerate.h), to the half-total target and (Mid) to
//                the odd cent half-way between the smallest pair and the
//                largest five.
//   Nearest:     the ten combinations nearest to the NoMatch target.
//   CountAndNearest: the count and those ten as --nearest=10 finds them, the
//                count's tables serving the nearest.
//   Cli_Output:  quorvane-cli in-process over 1..30, the target 90 (103,399
//                matches) or 131 (1,019,122 matches), every match written to a
//                stream that discards it.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <istream>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "amount/exact_decimal.h"
#include "amount/real48.h"
#include "amount/text.h"
#include "cli/command.h"
#include "core/engine.h"
#include "core/search.h"
#include "core/state.h"
#include "core/window.h"
#include "engine/split/enumerate.h"

namespace {

using namespace quorvane;

// The allocation settings of quorvane-cli (cli/main.cpp): the memory a search
// frees is kept for the next one. Without them glibc gives a search's tables
// back and faults them in again at the next: 32 amounts (two tables of
// 768 KiB) took 2.2 ms a search instead of 1.4.
const bool kKeepsFreedMemory = [] {
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    return true;
}();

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

enum class Kind { NoMatch, ManyMatches, OverflowRange };

// Loads an amount text into a slot as LoadEntryValues does: its stored and
// its exact value.
void loadEntry(ReconcileState& state, std::size_t slot, const std::string& text) {
    state.EntryValues[slot] = parseAmount(text);
    state.EntryExact[slot] = *exactDecimalOf(text);
}
void loadTarget(ReconcileState& state, const std::string& text) {
    state.TargetSum = parseAmount(text);
    state.TargetExact = *exactDecimalOf(text);
}

// A state loaded as run1Click loads it, for n entries of the given kind.
ReconcileState loadedState(Kind kind, int n) {
    ReconcileState state;
    state.RunEntryCount = n;
    state.EntryCount = n;
    std::int64_t totalCents = 0;
    for (int i = 0; i < n; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        if (kind == Kind::OverflowRange) {
            const std::string digits = std::to_string(40 + 7 * i % 31) + std::string(35, '0');
            loadEntry(state, slot, (i % 2 == 1 ? "-" : "") + digits);
        } else if (kind == Kind::NoMatch) {
            // 12.34, 25.02, ... : decimal amounts that do not store exactly, all even cents.
            const std::int64_t cents = 2 * (617 + 4567 * static_cast<std::int64_t>(i) % 99991);
            totalCents += cents;
            loadEntry(state, slot, std::to_string(cents / 100) + "." + std::to_string(100 + cents % 100).substr(1));
        } else {
            loadEntry(state, slot, n <= 20 ? "1" : std::to_string(i + 1));
        }
    }
    if (kind == Kind::OverflowRange) {
        loadTarget(state, "1");
    } else if (kind == Kind::NoMatch) {
        const std::int64_t oddCents = totalCents / 2 | 1;
        loadTarget(state, std::to_string(oddCents / 100) + "." + std::to_string(100 + oddCents % 100).substr(1));
    } else {
        loadTarget(state, std::to_string(n <= 20 ? n / 2 : 3 * n));
    }
    return state;
}

void runLoop(benchmark::State& bench, SearchLoop loop, Kind kind, int leastItems = 1, int mostItems = kLongestList,
             bool exactTest = true) {
    const int n = static_cast<int>(bench.range(0));
    const std::int64_t total = (std::int64_t{1} << n) - 1;
    long questions = 0;
    for (auto _ : bench) {
        bench.PauseTiming();
        ReconcileState state = loadedState(kind, n);
        state.LeastItems = leastItems;
        state.MostItems = mostItems;
        state.ExactTest = exactTest;
        NullWindow window;
        window.setGaugeMax(n > 20 ? 1000000 : static_cast<int>(total));
        bench.ResumeTiming();
        const SearchResult result = loop(state, window, n, total);
        benchmark::DoNotOptimize(result.Tried);
        questions = window.questions;
    }
    bench.counters["matches"] = static_cast<double>(questions);
    bench.counters["combinations"] = static_cast<double>(total);
}

// The count of 30 ones summing to 15, without listing a match.
void BM_Engine_Count(benchmark::State& bench) {
    ReconcileState state;
    for (std::size_t i = 0; i < 30; ++i) loadEntry(state, i, "1");
    state.RunEntryCount = 30;
    loadTarget(state, "15");
    NullWindow window;
    std::int64_t matches = 0;
    for (auto _ : bench) matches = SearchCount(state, window, 30, (std::int32_t{1} << 30) - 1).Matches;
    bench.counters["matches"] = static_cast<double>(matches);
}

// The ten combinations nearest to the no-match target.
void BM_Engine_Nearest(benchmark::State& bench) {
    const int n = static_cast<int>(bench.range(0));
    const ReconcileState state = loadedState(Kind::NoMatch, n);
    std::size_t found = 0;
    for (auto _ : bench) found = NearestCombinations(state, n, 10).size();
    bench.counters["listed"] = static_cast<double>(found);
}

void BM_Engine_CountAndNearest(benchmark::State& bench) {
    const int n = static_cast<int>(bench.range(0));
    ReconcileState state = loadedState(Kind::NoMatch, n);
    state.NearestWanted = 10;
    NullWindow window;
    for (auto _ : bench) SearchCountAndNearest(state, window, n, (std::int64_t{1} << n) - 1);
    bench.counters["listed"] = static_cast<double>(state.NearestFound.size());
}

// A stream that takes every character and keeps none.
class DiscardingBuffer : public std::streambuf {
protected:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

// The whole command in-process, its output discarded: formatting and writing
// every match as well as finding it.
void BM_Cli_Output(benchmark::State& bench) {
    const std::string sum = "--sum=" + std::to_string(bench.range(0));
    std::vector<std::string> texts;
    for (int i = 1; i <= 30; ++i) texts.push_back(std::to_string(i));
    std::vector<std::string_view> args{sum};
    args.insert(args.end(), texts.begin(), texts.end());
    DiscardingBuffer discard;
    std::ostream out(&discard);
    std::ostream err(&discard);
    std::istringstream in;
    long matches = 0;
    for (auto _ : bench) {
        ReconcileState state;
        const int status = cli::runCommand(args, state, {.in = in, .out = out, .err = err});
        benchmark::DoNotOptimize(status);
        matches = static_cast<long>(state.SuccessFound);
    }
    bench.counters["found"] = static_cast<double>(matches);
}

// The walk over the combinations of 2 to 5 of the NoMatch entries.
void walkItems2To5(benchmark::State& bench, bool midRange) {
    const int n = static_cast<int>(bench.range(0));
    const ReconcileState state = loadedState(Kind::NoMatch, n);
    engine::Problem problem;
    for (int i = 0; i < n; ++i) problem.entries.push_back(state.EntryValues[static_cast<std::size_t>(i)].toWide());
    problem.target = state.TargetSum.toWide();
    if (midRange) {
        std::vector<Wide> sorted = problem.entries;
        std::sort(sorted.begin(), sorted.end());
        Wide largestFive = 0;
        for (std::size_t i = sorted.size() - 5; i < sorted.size(); ++i) largestFive += sorted[i];
        const auto cents = static_cast<std::int64_t>(std::llround((sorted[0] + sorted[1] + largestFive) * 50)) | 1;
        problem.target = parseAmount(std::to_string(cents / 100) + "." + std::to_string(100 + cents % 100).substr(1)).toWide();
    }
    problem.items = {2, 5};
    std::int64_t matches = 0;
    for (auto _ : bench) matches = engine::countSmallCombinations(problem);
    bench.counters["matches"] = static_cast<double>(matches);
}
void BM_Walk_NoMatchItems2To5(benchmark::State& s) { walkItems2To5(s, false); }
void BM_Walk_NoMatchItems2To5Mid(benchmark::State& s) { walkItems2To5(s, true); }

void BM_Literal_NoMatch(benchmark::State& s) { runLoop(s, &SearchLiteral, Kind::NoMatch); }
void BM_Engine_NoMatch(benchmark::State& s) { runLoop(s, &SearchFast, Kind::NoMatch); }
// The 48-bit test alone (quorvane-cli --binary-only): the search before the exact test.
void BM_Engine_NoMatchBinaryOnly(benchmark::State& s) {
    runLoop(s, &SearchFast, Kind::NoMatch, 1, kLongestList, false);
}
void BM_Literal_ManyMatches(benchmark::State& s) { runLoop(s, &SearchLiteral, Kind::ManyMatches); }
void BM_Engine_ManyMatches(benchmark::State& s) { runLoop(s, &SearchFast, Kind::ManyMatches); }
void BM_Engine_NoMatchItems2To5(benchmark::State& s) { runLoop(s, &SearchFast, Kind::NoMatch, 2, 5); }
void BM_Literal_OverflowRange(benchmark::State& s) { runLoop(s, &SearchLiteral, Kind::OverflowRange); }
void BM_Engine_OverflowRange(benchmark::State& s) { runLoop(s, &SearchFast, Kind::OverflowRange); }

// The literal run at 20 entries takes seconds: one pass each.
BENCHMARK(BM_Literal_NoMatch)->Arg(16)->Arg(20)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Engine_NoMatch)->Arg(16)->Arg(20)->Arg(24)->Arg(30)->Arg(32)->Arg(36)->Arg(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Engine_NoMatchBinaryOnly)->Arg(30)->Arg(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Literal_ManyMatches)->Arg(16)->Arg(20)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Engine_ManyMatches)->Arg(16)->Arg(20)->Arg(24)->Arg(30)->Unit(benchmark::kMillisecond);
// The literal run over 22 such entries takes seconds (30 would take about 20 minutes).
BENCHMARK(BM_Literal_OverflowRange)->Arg(22)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Engine_OverflowRange)->Arg(22)->Arg(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Engine_Count)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Engine_NoMatchItems2To5)->Arg(30)->Arg(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Walk_NoMatchItems2To5)->Arg(30)->Arg(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Walk_NoMatchItems2To5Mid)->Arg(30)->Arg(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Engine_Nearest)->Arg(30)->Arg(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Engine_CountAndNearest)->Arg(30)->Arg(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cli_Output)->Arg(90)->Arg(131)->Unit(benchmark::kMillisecond);

}  // namespace
