// The statement matcher: planted statements, each sum a group of amounts
// that really adds up to it, among distractors and equal amounts.
//
//   Planted40:  the whole path of quorvane-cli --sums: 40 amounts (whole
//               numbers of cents, 100 to 99999), 8 sums of 2 to 5 amounts
//               each (28 amounts), 12 distractors, two pairs of equal
//               amounts; each sum's first 100 matches from the search run,
//               then the assignment; over every combination, and with
//               --items=2..5.
//   PlantedLong: the whole path past 40 amounts: 200 amounts with 20 sums
//               (5 distractors equal to a planted item), 1,000 with 50 (10
//               equal); amounts 1.00 to 5,000.00 with cents, groups of 2, 3,
//               ..., 8, 2, ... items, the rest distractors; each sum's first
//               100 matches (rows shared by the sums), then the assignment.
//   PlantedLongEachSumAlone: the same candidates, each sum over rows of
//               its own, as that many single-sum runs would find them: what
//               sharing the rows saves.
//   AssignOnly: the assignment search alone, on candidate lists made here
//               (planted, so the answer is known): per sum its
//               planted group, for every seventh sum an equal-amount swap of
//               it, and decoys of 2 to 8 amounts, each holding an amount of
//               another sum's group, up to 100 candidates a sum in shuffled
//               order.
//   CrowdedToTheWorkLimit: 30 sums, 100 random candidates each, of 2 to 4
//               amounts over 40 amounts, or of 2 to 8 over 120.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "amount/exact_decimal.h"
#include "engine/common/exact.h"
#include "engine/long/long_listing.h"
#include "statement/assignment.h"
#include "statement/long_candidates.h"
#include "statement/search_candidates.h"

namespace {

using namespace quorvane::statement;

struct Planted {
    std::vector<std::string> amounts;
    std::vector<std::string> sums;
};

double ambiguousOf(const Assignment& a) {
    double n = 0;
    for (const SumOutcome& s : a.sums) n += s.status == SumStatus::Ambiguous ? 1 : 0;
    return n;
}

Planted planted40(std::uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> cents(100, 99999);
    std::vector<int> values(40);
    for (int& v : values) v = cents(random);
    values[38] = values[3];  // two pairs of equal amounts
    values[39] = values[7];
    std::vector<int> order(40);
    for (int i = 0; i < 40; ++i) order[static_cast<std::size_t>(i)] = i;
    std::shuffle(order.begin(), order.begin() + 38, random);
    Planted p;
    std::size_t next = 0;
    for (int s = 0; s < 8; ++s) {
        const int size = 2 + s % 4;  // 2, 3, 4, 5, ...: 28 amounts in all
        long total = 0;
        for (int k = 0; k < size; ++k) total += values[static_cast<std::size_t>(order[next++])];
        p.sums.push_back(std::to_string(total));
    }
    for (int v : values) p.amounts.push_back(std::to_string(v));
    return p;
}

void Planted40(benchmark::State& state) {
    const Planted p = planted40(20);
    const std::pair<int, int> items{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
    Assignment last;
    for (auto _ : state) {
        const CandidateSource source = searchCandidates({p.amounts, p.sums, "0", items});
        const Statement statement = gatherCandidates(40, static_cast<int>(p.sums.size()), 100, source);
        last = assign(statement);
        benchmark::DoNotOptimize(last);
    }
    state.counters["matched"] = last.matched;
    state.counters["ambiguous"] = ambiguousOf(last);
}
BENCHMARK(Planted40)->Args({1, 40})->Args({2, 5})->Unit(benchmark::kMillisecond)->Iterations(1);

std::string centsText(int cents) {
    std::string text = std::to_string(cents / 100) + ".";
    return text + static_cast<char>('0' + cents % 100 / 10) + static_cast<char>('0' + cents % 10);
}

// `entries` amounts of 1.00 to 5,000.00: `sums` planted groups of 2, 3, ...,
// 8, 2, ... items, `equal` distractors equal to a planted item, the others
// random; shuffled.
Planted plantedLong(int entries, int sums, int equal, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> cents(100, 500000);
    std::vector<int> values;
    Planted p;
    for (int s = 0; s < sums; ++s) {
        long total = 0;
        for (int k = 0; k < 2 + s % 7; ++k) {
            values.push_back(cents(random));
            total += values.back();
        }
        p.sums.push_back(centsText(static_cast<int>(total)));
    }
    const std::size_t planted = values.size();
    std::uniform_int_distribution<std::size_t> anyPlanted(0, planted - 1);
    for (int e = 0; e < equal; ++e) values.push_back(values[anyPlanted(random)]);
    while (values.size() < static_cast<std::size_t>(entries)) values.push_back(cents(random));
    std::shuffle(values.begin(), values.end(), random);
    for (int v : values) p.amounts.push_back(centsText(v));
    return p;
}

void PlantedLong(benchmark::State& state) {
    const int entries = static_cast<int>(state.range(0));
    const Planted p = plantedLong(entries, static_cast<int>(state.range(1)), static_cast<int>(state.range(2)), 20);
    Assignment last;
    for (auto _ : state) {
        const CandidateSource source = searchCandidates({p.amounts, p.sums, "0", {1, kAnyCount}});
        const Statement statement = gatherCandidates(entries, static_cast<int>(p.sums.size()), 100, source);
        last = assign(statement);
        benchmark::DoNotOptimize(last);
    }
    std::vector<std::optional<quorvane::ExactDecimal>> sums;
    for (const std::string& s : p.sums) sums.push_back(quorvane::exactDecimalOf(s));
    std::vector<quorvane::ExactDecimal> amounts;
    for (const std::string& a : p.amounts) amounts.push_back(*quorvane::exactDecimalOf(a));
    LongCandidates rows(amounts, sums, *quorvane::exactDecimalOf("0"), {});
    for (int s = 0; s < static_cast<int>(p.sums.size()); ++s) (void)rows.candidates(s, 1);
    state.counters["row_sets"] = rows.rowSetsBuilt();
    state.counters["matched"] = last.matched;
    state.counters["ambiguous"] = ambiguousOf(last);
    state.counters["proven"] = last.proven ? 1 : 0;
}
BENCHMARK(PlantedLong)->Args({200, 20, 5})->Args({1000, 50, 10})->Unit(benchmark::kMillisecond)->Iterations(1);

void PlantedLongEachSumAlone(benchmark::State& state) {
    const Planted p = plantedLong(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                                  static_cast<int>(state.range(2)), 20);
    std::vector<quorvane::ExactDecimal> amounts;
    for (const std::string& a : p.amounts) amounts.push_back(*quorvane::exactDecimalOf(a));
    std::size_t found = 0;
    for (auto _ : state) {
        found = 0;
        for (const std::string& sum : p.sums) {
            quorvane::engine::Problem problem;
            problem.binaryTest = false;
            problem.exact = quorvane::engine::toCommonUnit(amounts, *quorvane::exactDecimalOf(sum),
                                                           *quorvane::exactDecimalOf("0"));
            quorvane::engine::LongListing listing(problem);
            for (int k = 0; k < 100 && listing.next(); ++k) ++found;
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["candidates"] = static_cast<double>(found);
}
BENCHMARK(PlantedLongEachSumAlone)->Args({200, 20, 5})->Args({1000, 50, 10})->Unit(benchmark::kMillisecond)->Iterations(1);

// Candidate lists of `sums` planted groups over `entries` amounts, as above.
Statement synthetic(int entries, int sums, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<int> order(static_cast<std::size_t>(entries));
    for (int i = 0; i < entries; ++i) order[static_cast<std::size_t>(i)] = i;
    std::shuffle(order.begin(), order.end(), random);
    std::uniform_int_distribution<int> size(2, 8), any(0, entries - 1);
    Statement statement{entries, {}};
    std::size_t next = 0;
    const auto sorted = [](Combination c) {
        std::sort(c.begin(), c.end());
        c.erase(std::unique(c.begin(), c.end()), c.end());
        return c;
    };
    std::vector<Combination> groups;
    for (int s = 0; s < sums; ++s) {
        Combination group;
        for (int k = size(random); k > 0; --k) group.push_back(order[next++]);
        groups.push_back(group);
    }
    std::uniform_int_distribution<int> otherSum(0, sums - 1);
    for (int s = 0; s < sums; ++s) {
        const Combination& group = groups[static_cast<std::size_t>(s)];
        std::vector<Combination> list = {sorted(group)};
        if (s % 7 == 0) {  // an equal amount among the distractors can stand in for one of the group
            Combination swapped = group;
            swapped[0] = order[static_cast<std::size_t>(entries) - 1 - static_cast<std::size_t>(s)];
            list.push_back(sorted(swapped));
        }
        // A decoy takes an amount of another sum's group, so it never makes
        // a second best assignment on its own.
        while (list.size() < 100) {
            int t = otherSum(random);
            if (t == s) continue;
            const Combination& theirs = groups[static_cast<std::size_t>(t)];
            Combination decoy = {theirs[static_cast<std::size_t>(any(random)) % theirs.size()]};
            for (int k = size(random) - 1; k > 0; --k) decoy.push_back(any(random));
            decoy = sorted(decoy);
            if (decoy.size() >= 2 && std::find(list.begin(), list.end(), decoy) == list.end()) list.push_back(decoy);
        }
        std::shuffle(list.begin(), list.end(), random);
        statement.candidates.push_back(list);
    }
    return statement;
}

void AssignOnly(benchmark::State& state) {
    const Statement statement = synthetic(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 20);
    Assignment a;
    for (auto _ : state) {
        a = assign(statement);
        benchmark::DoNotOptimize(a);
    }
    state.counters["matched"] = a.matched;
    state.counters["proven"] = a.proven ? 1 : 0;
    state.counters["ambiguous"] = ambiguousOf(a);
    state.counters["work"] = static_cast<double>(a.work);
}
BENCHMARK(AssignOnly)->Args({200, 20})->Args({1000, 50})->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

// Crowded: 30 sums with 100 candidates of 2 to 4 amounts each over 40
// amounts, or of 2 to 8 over 120: far more candidates than fit, so that the
// search may run into the work limit, which shows what it costs in time.
void CrowdedToTheWorkLimit(benchmark::State& state) {
    std::mt19937 random(40);
    const int entries = static_cast<int>(state.range(0));
    std::uniform_int_distribution<int> any(0, entries - 1), size(2, static_cast<int>(state.range(1)));
    Statement statement{entries, {}};
    for (int s = 0; s < 30; ++s) {
        std::vector<Combination> list;
        while (list.size() < 100) {
            Combination c;
            for (int k = size(random); k > 0; --k) c.push_back(any(random));
            std::sort(c.begin(), c.end());
            c.erase(std::unique(c.begin(), c.end()), c.end());
            if (c.size() >= 2 && std::find(list.begin(), list.end(), c) == list.end()) list.push_back(c);
        }
        statement.candidates.push_back(list);
    }
    Assignment a;
    for (auto _ : state) {
        a = assign(statement);
        benchmark::DoNotOptimize(a);
    }
    state.counters["matched"] = a.matched;
    state.counters["proven"] = a.proven ? 1 : 0;
    state.counters["work"] = static_cast<double>(a.work);
}
BENCHMARK(CrowdedToTheWorkLimit)->Args({40, 4})->Args({120, 8})->Unit(benchmark::kMillisecond)->Iterations(1);
