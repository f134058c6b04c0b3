// Addition of amounts as the search does it: the running total plus an entry
// times its selection flag, stored after every step.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>

#include "amount/real48.h"
#include "amount/text.h"

namespace {

using quorvane::Real48;

std::array<Real48, 30> sampleEntries() {
    std::array<Real48, 30> entries{};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // 10.10, 20.20, ... : decimal amounts that do not store exactly.
        entries[i] = Real48::fromWide(static_cast<quorvane::Wide>(i + 1) * 10.1L);
    }
    return entries;
}

// One stored addition of two amounts.
void BM_AddTwoAmounts(benchmark::State& state) {
    Real48 a = quorvane::parseAmount("10.10");
    Real48 b = quorvane::parseAmount("20.20");
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        Real48 sum = a + b;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AddTwoAmounts);

// The total of one combination of 30 entries: 30 flagged stored additions.
void BM_CombinationTotal30(benchmark::State& state) {
    const std::array<Real48, 30> entries = sampleEntries();
    std::uint32_t mask = 0x2AAAAAAAU;
    for (auto _ : state) {
        Real48 sum;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const auto flag = static_cast<std::int32_t>((mask >> i) & 1U);
            sum = sum + quorvane::timesFlag(entries[i], flag);
        }
        benchmark::DoNotOptimize(sum);
        mask = mask * 1664525U + 1013904223U;
    }
    state.SetItemsProcessed(state.iterations() * 30);
}
BENCHMARK(BM_CombinationTotal30);

// The two conversions on their own.
void BM_FromWide(benchmark::State& state) {
    quorvane::Wide x = 30.3L;
    for (auto _ : state) {
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(Real48::fromWide(x));
    }
}
BENCHMARK(BM_FromWide);

void BM_ToWide(benchmark::State& state) {
    Real48 a = quorvane::parseAmount("30.30");
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(a.toWide());
    }
}
BENCHMARK(BM_ToWide);

}  // namespace
