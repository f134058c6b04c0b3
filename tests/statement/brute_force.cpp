#include "tests/statement/brute_force.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>

#include "amount/real48.h"
#include "amount/text.h"

namespace quorvane::statementtest {
namespace {

bool meets(const Combination& a, const Combination& b) {
    for (int x : a) {
        if (std::find(b.begin(), b.end(), x) != b.end()) return true;
    }
    return false;
}

// "none" ranks after every candidate.
bool earlier(const std::vector<int>& a, const std::vector<int>& b) {
    for (std::size_t s = 0; s < a.size(); ++s) {
        if (a[s] == b[s]) continue;
        if (a[s] < 0) return false;
        if (b[s] < 0) return true;
        return a[s] < b[s];
    }
    return false;
}

}  // namespace

BruteAnswer bruteForce(int entryCount, const std::vector<std::vector<Combination>>& candidates) {
    const std::size_t sums = candidates.size();
    std::vector<std::vector<int>> all;
    std::vector<int> choice(sums, -1);
    std::function<void(std::size_t)> each = [&](std::size_t s) {
        if (s == sums) {
            std::set<int> used;
            for (std::size_t t = 0; t < sums; ++t) {
                if (choice[t] < 0) continue;
                for (int e : candidates[t][static_cast<std::size_t>(choice[t])]) {
                    if (!used.insert(e).second) return;
                }
            }
            all.push_back(choice);
            return;
        }
        for (int c = -1; c < static_cast<int>(candidates[s].size()); ++c) {
            choice[s] = c;
            each(s + 1);
        }
        choice[s] = -1;
    };
    each(0);

    const auto sizeOf = [](const std::vector<int>& a) {
        return static_cast<int>(std::count_if(a.begin(), a.end(), [](int c) { return c >= 0; }));
    };
    BruteAnswer answer;
    for (const auto& a : all) answer.bestSize = std::max(answer.bestSize, sizeOf(a));
    std::vector<std::vector<int>> best;
    for (const auto& a : all) {
        if (sizeOf(a) == answer.bestSize) best.push_back(a);
    }
    answer.first = best.front();
    for (const auto& a : best) {
        if (earlier(a, answer.first)) answer.first = a;
    }
    std::set<int> used;
    for (std::size_t s = 0; s < sums; ++s) {
        std::vector<int> collides;
        std::string status;
        const int chosen = answer.first[s];
        if (chosen >= 0) {
            const bool other = std::any_of(best.begin(), best.end(), [&](const auto& a) { return a[s] != chosen; });
            status = other ? "ambiguous" : "matched";
            for (int e : candidates[s][static_cast<std::size_t>(chosen)]) used.insert(e);
        } else if (candidates[s].empty()) {
            status = "no match";
        } else {
            status = "conflict";
            for (std::size_t t = 0; t < sums; ++t) {
                if (answer.first[t] < 0) continue;
                const Combination& theirs = candidates[t][static_cast<std::size_t>(answer.first[t])];
                if (std::any_of(candidates[s].begin(), candidates[s].end(),
                                [&](const Combination& c) { return meets(c, theirs); })) {
                    collides.push_back(static_cast<int>(t));
                }
            }
        }
        answer.status.push_back(status);
        answer.collides.push_back(collides);
    }
    for (int e = 0; e < entryCount; ++e) {
        if (!used.count(e)) answer.unused.push_back(e);
    }
    return answer;
}

std::vector<Combination> bruteCandidates(const std::vector<std::string>& amounts, const std::string& sum,
                                         const std::string& variance, std::size_t most) {
    std::vector<Real48> values;
    for (const std::string& a : amounts) values.push_back(parseAmount(a));
    const Real48 vary = parseAmount(variance);
    const Real48 target = parseAmount(sum);
    std::vector<Combination> found;
    const std::int64_t total = (std::int64_t{1} << amounts.size()) - 1;
    for (std::int64_t k = total; k >= 1 && found.size() < most; --k) {
        Real48 s;
        Combination c;
        for (std::size_t i = 0; i < amounts.size(); ++i) {
            if (((k >> i) & 1) == 0) continue;
            s = s + values[i];
            c.push_back(static_cast<int>(i));
        }
        if (s == target || abs(s - target) <= vary) found.push_back(c);
    }
    return found;
}

void expectAssignedAsBrute(const statement::Assignment& a, const BruteAnswer& answer, int round,
                           std::map<std::string, int>& seen) {
    EXPECT_EQ(a.matched, answer.bestSize) << "round " << round;
    for (std::size_t s = 0; s < a.sums.size(); ++s) {
        EXPECT_EQ(a.sums[s].candidate, answer.first[s]) << "round " << round << " sum " << s;
        EXPECT_EQ(statement::statusName(a.sums[s].status), answer.status[s]) << "round " << round << " sum " << s;
        EXPECT_EQ(a.sums[s].collidesWith, answer.collides[s]) << "round " << round << " sum " << s;
        ++seen[answer.status[s]];
    }
}

}  // namespace quorvane::statementtest
