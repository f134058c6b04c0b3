// The options of the help's "Search:": the sum, the variance, how many
// matches, how many amounts and which combinations.
#include "cli/option_table.h"

namespace quorvane::cli::options {
namespace {

// 31..10000: up to 40 amounts the split search (its table of low partial
// sums, 2^21 of them at 40, 32 MiB); past 40 the search over reachable
// totals, on the exact test alone.
std::optional<std::string> storeLimit(CliOptions& o, std::string_view v) {
    const std::optional<std::int64_t> n = parseMaxMatches(v);
    if (!n || *n < 31 || *n > kLongestLimit) {
        return "\"--limit\" needs a whole number from 31 to 10000, not " + quoted(v);
    }
    o.limit = static_cast<int>(*n);
    return none();
}

// MIN..MAX, either end left out; each 1..10000, MIN at most MAX.
std::optional<std::string> storeItems(CliOptions& o, std::string_view v) {
    const auto end = [](std::string_view text, int absent) -> std::optional<int> {
        if (text.empty()) return absent;
        const std::optional<std::int64_t> n = parseMaxMatches(text);
        if (!n || *n > kLongestLimit) return std::nullopt;
        return static_cast<int>(*n);
    };
    const std::size_t dots = v.find("..");
    std::optional<int> least;
    std::optional<int> most;
    if (dots != std::string_view::npos) {
        least = end(v.substr(0, dots), 1);
        most = end(v.substr(dots + 2), kLongestLimit);
    }
    if (!least || !most) {
        return "\"--items\" needs MIN..MAX, whole numbers from 1 to 10000 (either may be left out), not " + quoted(v);
    }
    if (*least > *most) return "\"--items\" needs MIN at most MAX, not " + quoted(v);
    o.items = std::pair{*least, *most};
    return none();
}

// In the order of the help text.
const OptionRow kRows[] = {
    {"--sum", Takes::Value, "--sum=TEXT", "the sum sought (required)",
     [](CliOptions& o, std::string_view v) { o.sum = std::string(v); return none(); }},
    {"--variance", Takes::Value, "--variance=TEXT", "the tolerance around the sum (default 0: exact totals only)",
     [](CliOptions& o, std::string_view v) { o.variance = std::string(v); return none(); }},
    {"--max", Takes::Value, "--max=N", "stop after the N-th match (default: list every match)",
     [](CliOptions& o, std::string_view v) -> std::optional<std::string> {
         auto n = parseMaxMatches(v);
         if (!n) return "\"--max\" needs a whole number from 1 up, not " + quoted(v);
         o.maxMatches = *n;
         return none();
     }},
    {"--count", Takes::Nothing, "--count", "print only the number of matches and the status",
     [](CliOptions& o, std::string_view) { o.count = true; return none(); }},
    {"--limit", Takes::Value, "--limit=N",
     "take up to N amounts, 31 to 10000 (default 30); past 40\n"
     "amounts only the exact test applies (see below)",
     &storeLimit},
    {"--items", Takes::Value, "--items=MIN..MAX", "only combinations of MIN to MAX amounts (\"2..5\", \"..3\")",
     &storeItems},
    {"--nearest", Takes::Value, "--nearest=N",
     "the N combinations nearest to the sum, each with its\n"
     "difference and whether it matches",
     [](CliOptions& o, std::string_view v) -> std::optional<std::string> {
         auto n = parseMaxMatches(v);
         if (!n) return "\"--nearest\" needs a whole number from 1 up, not " + quoted(v);
         o.nearest = *n;
         return none();
     }},
    {"--binary-only", Takes::Nothing, "--binary-only",
     "match by the 48-bit totals alone, as the original arithmetic\n"
     "does (10.10 + 20.20 then misses 30.30); up to 40 amounts",
     [](CliOptions& o, std::string_view) { o.binaryOnly = true; return none(); }},
};

}  // namespace

std::span<const OptionRow> searchOptions() { return kRows; }

}  // namespace quorvane::cli::options
