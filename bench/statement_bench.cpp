// The statement matcher: planted statements, each sum a group of amounts
// that really adds up to it, among distractors and equal amounts.
//
//   Planted40:  the whole path of quorvane-cli --sums: 40 amounts (whole
//               numbers of cents, 100 to 99999), 8 sums of 2 to 5 amounts
//               each (28 amounts), 12 distractors, two pairs of equal
//               amounts; each sum's first 100 matches from the search run,
//               then the assignment; over every combination, and with
//               --items=2..5.
//   AssignOnly: the assignment search alone, on candidate lists made here
//               (the search run takes at most 40 amounts): per sum its
//               planted group, for every seventh sum an equal-amount swap of
//               it, and decoys of 2 to 8 amounts, each holding an amount of
//               another sum's group, up to 100 candidates a sum in shuffled
//               order.
//   CrowdedToTheWorkLimit: 30 sums, 100 random candidates each, of 2 to 4
//               amounts over 40 amounts, or of 2 to 8 over 120.
//               20 sums of 2 to 8 amounts over 200 amounts (50 distractors),
//               and 50 sums over 1,000 amounts.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "statement/assignment.h"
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
