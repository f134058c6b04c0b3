#include "statement/narrowing.h"

#include <algorithm>
#include <limits>
#include <set>
#include <tuple>

namespace quorvane::statement {
namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool isWordByte(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           static_cast<unsigned char>(c) >= 0x80;
}

// Built by appending: GCC 12 warns falsely (-Wrestrict) on "\"" + text.
std::string quotedLabel(std::string_view label) {
    std::string quoted(1, '"');
    quoted.append(label);
    quoted += '"';
    return quoted;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The letters of a label before its first digit ("INV-" of "INV-1001");
// empty when it begins with a digit or holds none.
std::string prefixOf(std::string_view label) {
    const auto digit = static_cast<std::size_t>(std::find_if(label.begin(), label.end(), isDigit) - label.begin());
    if (digit == 0 || digit == label.size()) return "";
    return std::string(label.substr(0, digit));
}

// The words of a reference: runs of bytes other than spaces, commas,
// semicolons and slashes, with a trailing full stop or colon dropped.
std::vector<std::string_view> wordsOf(std::string_view text) {
    std::vector<std::string_view> words;
    const auto separates = [](char c) { return c == ' ' || c == '\t' || c == ',' || c == ';' || c == '/'; };
    for (std::size_t i = 0; i < text.size();) {
        while (i < text.size() && separates(text[i])) ++i;
        std::size_t end = i;
        while (end < text.size() && !separates(text[end])) ++end;
        std::string_view word = text.substr(i, end - i);
        while (!word.empty() && (word.back() == '.' || word.back() == ':')) word.remove_suffix(1);
        if (!word.empty()) words.push_back(word);
        i = end;
    }
    return words;
}

bool dateFits(const AmountFacts& a, const SumFacts& s, const Narrowing& n) {
    if (!a.day || !s.day) return false;
    if (*a.day > *s.day) return false;
    return !n.days || *s.day - *a.day <= *n.days;
}

bool mayTake(const AmountFacts& a, const SumFacts& s, const Narrowing& n) {
    if (n.byGroup && (!a.group || !s.group || !sameGroup(*a.group, *s.group))) return false;
    return !n.byDate || dateFits(a, s, n);
}

void requireNamed(const std::vector<AmountFacts>& amounts, const SumFacts& sum, const std::set<std::string>& prefixes,
                  SumScope& scope) {
    std::set<int> required;
    std::set<std::string> named;
    for (std::size_t e = 0; e < amounts.size(); ++e) {
        const std::string& label = amounts[e].label;
        if (!namesLabel(sum.reference, label)) continue;
        named.insert(label);
        if (std::binary_search(scope.eligible.begin(), scope.eligible.end(), static_cast<int>(e))) {
            required.insert(static_cast<int>(e));
        }
    }
    for (const std::string& label : named) {
        const bool inScope = std::any_of(required.begin(), required.end(), [&](int e) {
            return amounts[static_cast<std::size_t>(e)].label == label;
        });
        if (!inScope) scope.notices.push_back(quotedLabel(label) + " is not among the amounts it may take");
    }
    for (std::string_view word : wordsOf(sum.reference)) {
        const bool shaped = std::any_of(prefixes.begin(), prefixes.end(), [&](const std::string& p) {
            return word.size() > p.size() && word.starts_with(p) && isDigit(word[p.size()]);
        });
        if (shaped && !named.count(std::string(word))) {
            scope.notices.push_back(quotedLabel(word) + " is not in the list");
        }
    }
    scope.required.assign(required.begin(), required.end());
}

// (date, entry) pairs of a combination, ascending; no date sorts last.
std::vector<std::pair<std::int64_t, int>> ageKey(const Combination& c, const std::vector<AmountFacts>& amounts) {
    std::vector<std::pair<std::int64_t, int>> key;
    for (int e : c) {
        const std::optional<std::int32_t>& day = amounts[static_cast<std::size_t>(e)].day;
        key.emplace_back(day ? *day : std::numeric_limits<std::int64_t>::max(), e);
    }
    std::sort(key.begin(), key.end());
    return key;
}

}  // namespace

bool sameGroup(std::string_view a, std::string_view b) {
    a = trimmed(a);
    b = trimmed(b);
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

bool namesLabel(std::string_view text, std::string_view label) {
    if (label.empty()) return false;
    for (std::size_t at = text.find(label); at != std::string_view::npos; at = text.find(label, at + 1)) {
        const bool before = at > 0 && isWordByte(text[at - 1]) && isWordByte(label.front());
        const std::size_t end = at + label.size();
        const bool after = end < text.size() && isWordByte(text[end]) && isWordByte(label.back());
        if (!before && !after) return true;
    }
    return false;
}

std::vector<SumScope> scopesOf(const std::vector<AmountFacts>& amounts, const std::vector<SumFacts>& sums,
                               const Narrowing& narrowing) {
    std::set<std::string> prefixes;
    if (narrowing.byReference) {
        for (const AmountFacts& a : amounts) {
            if (std::string p = prefixOf(a.label); !p.empty()) prefixes.insert(std::move(p));
        }
    }
    std::vector<SumScope> scopes;
    for (const SumFacts& sum : sums) {
        SumScope scope;
        for (std::size_t e = 0; e < amounts.size(); ++e) {
            if (mayTake(amounts[e], sum, narrowing)) scope.eligible.push_back(static_cast<int>(e));
        }
        if (narrowing.byReference && !sum.reference.empty()) requireNamed(amounts, sum, prefixes, scope);
        scopes.push_back(std::move(scope));
    }
    return scopes;
}

void reorder(std::vector<Combination>& candidates, Preference preference, const std::vector<AmountFacts>& amounts) {
    switch (preference) {
    case Preference::Run: return;
    case Preference::Fewest:
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const Combination& a, const Combination& b) { return a.size() < b.size(); });
        return;
    case Preference::Oldest:
        std::stable_sort(candidates.begin(), candidates.end(), [&](const Combination& a, const Combination& b) {
            return ageKey(a, amounts) < ageKey(b, amounts);
        });
        return;
    }
}

}  // namespace quorvane::statement
