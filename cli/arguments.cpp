#include "cli/arguments.h"

#include <limits>

#ifndef QUORVANE_VERSION
#define QUORVANE_VERSION "unknown"
#endif

namespace quorvane::cli {
namespace {

enum class Option { Sum, Variance, Max, Count, Limit, Items, Nearest, Help, Version, Unknown };

Option optionNamed(std::string_view name) {
    if (name == "--sum") return Option::Sum;
    if (name == "--variance") return Option::Variance;
    if (name == "--max") return Option::Max;
    if (name == "--count") return Option::Count;
    if (name == "--limit") return Option::Limit;
    if (name == "--items") return Option::Items;
    if (name == "--nearest") return Option::Nearest;
    if (name == "--help") return Option::Help;
    if (name == "--version") return Option::Version;
    return Option::Unknown;
}

bool takesValue(Option option) {
    return option == Option::Sum || option == Option::Variance || option == Option::Max ||
           option == Option::Limit || option == Option::Items || option == Option::Nearest;
}

std::string quoted(std::string_view text) {
    std::string out = "\"";
    out += text;
    out += '"';
    return out;
}

class Parser {
public:
    explicit Parser(std::span<const std::string_view> args) : args_(args) {}

    ParsedArguments run() {
        bool amountsOnly = false;
        for (next_ = 0; next_ < args_.size() && result_.action == Action::Run;) {
            std::string_view arg = args_[next_++];
            if (amountsOnly || !arg.starts_with("--")) {
                result_.options.amounts.emplace_back(arg);
            } else if (arg == "--") {
                amountsOnly = true;
            } else {
                option(arg);
            }
        }
        const CliOptions& o = result_.options;
        if (result_.action == Action::Run && o.count && o.maxMatches) {
            fail("\"--count\" and \"--max\" cannot be given together");
        } else if (result_.action == Action::Run && o.nearest && (o.maxMatches || o.count)) {
            fail(std::string("\"--nearest\" and ") + (o.count ? "\"--count\"" : "\"--max\"") +
                 " cannot be given together");
        }
        return result_;
    }

private:
    void fail(std::string message) {
        result_.action = Action::UsageError;
        result_.error = std::move(message);
    }

    // One argument beginning with "--": "--name=value", "--name value" or a flag.
    void option(std::string_view arg) {
        std::size_t equals = arg.find('=');
        std::string_view name = arg.substr(0, equals);
        Option which = optionNamed(name);
        if (which == Option::Unknown || (!takesValue(which) && equals != std::string_view::npos)) {
            fail("unknown option " + quoted(arg));
            return;
        }
        if (which == Option::Help) { result_.action = Action::Help; return; }
        if (which == Option::Version) { result_.action = Action::Version; return; }
        if (which == Option::Count) {
            if (result_.options.count) fail("\"--count\" given twice");
            result_.options.count = true;
            return;
        }

        std::string_view value;
        if (equals != std::string_view::npos) {
            value = arg.substr(equals + 1);
        } else if (next_ < args_.size() && !args_[next_].starts_with("--")) {
            // A value never begins with "--": "--sum --max=1" lacks the sum.
            value = args_[next_++];
        } else {
            fail(quoted(name) + " needs a value");
            return;
        }
        store(which, name, value);
    }

    void store(Option which, std::string_view name, std::string_view value) {
        CliOptions& o = result_.options;
        bool given = (which == Option::Sum && o.sum) || (which == Option::Variance && o.variance) ||
                     (which == Option::Max && o.maxMatches) || (which == Option::Limit && o.limit) ||
                     (which == Option::Items && o.items) || (which == Option::Nearest && o.nearest);
        if (given) {
            fail(quoted(name) + " given twice");
        } else if (which == Option::Sum) {
            o.sum = std::string(value);
        } else if (which == Option::Variance) {
            o.variance = std::string(value);
        } else if (which == Option::Limit) {
            storeLimit(value);
        } else if (which == Option::Items) {
            storeItems(value);
        } else if (which == Option::Nearest) {
            if (auto n = parseMaxMatches(value)) o.nearest = *n;
            else fail("\"--nearest\" needs a whole number from 1 up, not " + quoted(value));
        } else if (auto n = parseMaxMatches(value)) {
            o.maxMatches = *n;
        } else {
            fail("\"--max\" needs a whole number from 1 up, not " + quoted(value));
        }
    }

    // 31..40: the limit of 40 is where the split search's table of low
    // partial sums (2^21 of them, 32 MiB) still fits a small machine.
    void storeLimit(std::string_view value) {
        const std::optional<std::int64_t> n = parseMaxMatches(value);
        if (n && *n >= 31 && *n <= 40) {
            result_.options.limit = static_cast<int>(*n);
        } else {
            fail("\"--limit\" needs a whole number from 31 to 40, not " + quoted(value));
        }
    }

    // MIN..MAX, either end left out; each 1..40, MIN at most MAX.
    void storeItems(std::string_view value) {
        const std::size_t dots = value.find("..");
        const auto end = [](std::string_view text, int absent) -> std::optional<int> {
            if (text.empty()) return absent;
            const std::optional<std::int64_t> n = parseMaxMatches(text);
            if (!n || *n > 40) return std::nullopt;
            return static_cast<int>(*n);
        };
        std::optional<int> least;
        std::optional<int> most;
        if (dots != std::string_view::npos) {
            least = end(value.substr(0, dots), 1);
            most = end(value.substr(dots + 2), 40);
        }
        if (!least || !most) {
            fail("\"--items\" needs MIN..MAX, whole numbers from 1 to 40 (either may be left out), not " +
                 quoted(value));
        } else if (*least > *most) {
            fail("\"--items\" needs MIN at most MAX, not " + quoted(value));
        } else {
            result_.options.items = std::pair{*least, *most};
        }
    }

    std::span<const std::string_view> args_;
    std::size_t next_ = 0;
    ParsedArguments result_;
};

}  // namespace

std::vector<std::string_view> argumentsOf(int argc, const char* const* argv) {
    std::vector<std::string_view> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return args;
}

ParsedArguments parseArguments(std::span<const std::string_view> args) { return Parser(args).run(); }

std::optional<std::int64_t> parseMaxMatches(std::string_view text) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    if (text.empty()) return std::nullopt;
    std::int64_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        int digit = c - '0';
        n = (n > (kMax - digit) / 10) ? kMax : n * 10 + digit;
    }
    if (n == 0) return std::nullopt;
    return n;
}

std::string usageLine() {
    return std::string("usage: ") + kProgramName +
           " --sum=TEXT [--variance=TEXT] [--max=N] [--] [AMOUNT ...]";
}

std::string helpText() {
    return usageLine() + "\n" +
           "\n"
           "Finds the combinations of the amounts whose total equals the sum, or lies\n"
           "within the variance of it, testing the combination of all amounts first.\n"
           "\n"
           "  --sum=TEXT       the sum sought (required)\n"
           "  --variance=TEXT  the tolerance around the sum (default 0: exact totals only)\n"
           "  --max=N          stop after the N-th match (default: list every match)\n"
           "  --count          print only the number of matches and the status\n"
           "  --limit=N        take up to N amounts, 31 to 40 (default 30)\n"
           "  --items=MIN..MAX only combinations of MIN to MAX amounts (\"2..5\", \"..3\")\n"
           "  --nearest=N      the N combinations nearest to the sum, each with its\n"
           "                   difference, matching or not\n"
           "  --help           show this help and exit\n"
           "  --version        show the version and exit\n"
           "\n"
           "Up to 30 amounts (N with --limit=N), each of digits, \".\", \"/\" and \"-\"\n"
           "only (not \"0\"), as arguments or, when none is given, one per line on\n"
           "standard input (blank lines are skipped). Arguments after \"--\" and\n"
           "arguments not beginning with \"--\" are amounts: -3 is an amount. Where the\n"
           "regional settings name another decimal separator (such as \",\"), amounts\n"
           "are written with it, and the totals are shown with it.\n"
           "\n"
           "Each match is printed as it is found: its amounts, then \"-----\". After the\n"
           "search: \"Total: \" (of all amounts), \"Combination total: \" (of the last match),\n"
           "\"Combination: \" (combinations passed over \"of\" all of them, or only the\n"
           "number of all when nothing matched) and \"Status: \" lines.\n"
           "With --count nothing is listed: \"Matches: \" (how many matches a search\n"
           "answering every match with Yes lists: \"Matches: 2\" for the example below)\n"
           "and \"Status: \" are the only lines.\n"
           "\n"
           "Exit status: 0 a match was found, 1 none was found, 2 a usage error, an\n"
           "amount that cannot be added, a missing sum, or an amount that is not a\n"
           "number or out of range (the message is on standard error).\n"
           "\n"
           "Example:\n"
           "  $ " + kProgramName + " --sum=30 --max=1 10 20 30\n"
           "  30.00\n"
           "  -----\n"
           "  Total: 60.00\n"
           "  Combination total: 30.00\n"
           "  Combination: 3 of 7\n"
           "  Status: Success\n";
}

std::string versionText() { return std::string(kProgramName) + " " + QUORVANE_VERSION + "\n"; }

}  // namespace quorvane::cli
