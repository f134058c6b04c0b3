#include "tests/long/long_problem.h"

#include <algorithm>
#include <stdexcept>

#include "amount/exact_decimal.h"
#include "amount/text.h"

namespace quorvane::engine::testing {

Problem problemOf(const LongCase& c) {
    Problem problem;
    std::vector<ExactDecimal> exact;
    for (const std::string& text : c.amounts) {
        problem.entries.push_back(parseWide(text));
        exact.push_back(exactDecimalOf(text).value());
    }
    problem.target = parseWide(c.target);
    problem.variance = parseWide(c.variance);
    problem.items = {c.least, c.most};
    problem.binaryTest = false;
    problem.exact = toCommonUnit(exact, exactDecimalOf(c.target).value(), exactDecimalOf(c.variance).value());
    return problem;
}

namespace {

struct Candidate {
    Entries entries;
    BigInt difference;
};

std::vector<Candidate> everyCombination(const Problem& problem) {
    const ExactUnits& units = *problem.exact;
    const int n = problem.size();
    if (n > 20) throw std::invalid_argument("the brute force takes at most 20 entries");
    std::vector<Candidate> all;
    for (std::uint64_t k = (std::uint64_t{1} << n) - 1; k >= 1; --k) {
        Candidate c;
        c.difference = -units.target;
        for (int i = 0; i < n; ++i) {
            if ((k >> i) & 1) {
                c.entries.push_back(i);
                c.difference += units.entries[static_cast<std::size_t>(i)];
            }
        }
        if (problem.items.holds(static_cast<int>(c.entries.size()))) all.push_back(std::move(c));
    }
    return all;
}

}  // namespace

std::vector<Entries> bruteMatches(const Problem& problem) {
    std::vector<Entries> matches;
    for (Candidate& c : everyCombination(problem)) {
        if (withinVariance(c.difference, problem.exact->variance)) matches.push_back(std::move(c.entries));
    }
    return matches;
}

std::vector<LongNear> bruteNearest(const Problem& problem, std::int64_t count) {
    std::vector<Candidate> all = everyCombination(problem);
    std::stable_sort(all.begin(), all.end(),
                     [](const Candidate& a, const Candidate& b) { return abs(a.difference) < abs(b.difference); });
    std::vector<LongNear> nearest;
    for (std::size_t i = 0; i < all.size() && static_cast<std::int64_t>(i) < count; ++i) {
        nearest.push_back({all[i].entries, all[i].difference.convert_to<std::int64_t>()});
    }
    return nearest;
}

std::string shown(const std::vector<Entries>& all) {
    std::string text;
    for (const Entries& e : all) {
        text += "{";
        for (std::size_t i = 0; i < e.size(); ++i) {
            if (i > 0) text += ',';
            text += std::to_string(e[i]);
        }
        text += "} ";
    }
    return text;
}

}  // namespace quorvane::engine::testing
