// Fuzz target: the whole command, in process, on arguments and standard input
// made of the input's bytes.
//   byte 0, bit 0: the decimal separator ("." or ",")
//   the rest, split at NUL bytes: the arguments, in order; a part beginning
//   with "<" is standard input (the rest of that part) instead of an argument
// Inputs are refused (not kept) that would make a long run or touch files:
// more than 12 amounts, an argument of more than 100 bytes, --input (a file)
// or --format (the summary lines are the text format's).
// Properties, from the command's contract:
// - the status is 0, 1 or 2;
// - 0: a run listed at least one match (one "-----" line each, at most --max)
//   and ends with the four summary lines, Status: Success; or --help or
//   --version wrote their text and nothing else;
// - 1: no match listed, the summary lines end with Status: Solution Not Found;
// - 2: no summary lines and a message on standard error;
// - standard error stays empty unless the status is 2 (or --skip-invalid
//   reported the amounts it left out, or --header with --column=NAME was
//   noted as not needed).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "amount/text.h"
#include "cli/arguments.h"
#include "cli/command.h"
#include "core/state.h"
#include "tests/fuzz/fuzz_check.h"

namespace quorvane::fuzz {
namespace {

constexpr std::size_t kMaxAmounts = 12;
constexpr std::size_t kMaxArgumentBytes = 100;

// Every option but --input (a file) and --format (another output).
bool allowedOption(std::string_view arg) {
    const std::string_view name = arg.substr(0, arg.find('='));
    for (std::string_view allowed : {"--sum", "--variance", "--max", "--csv", "--column", "--delimiter", "--header",
                                     "--clean", "--skip-invalid", "--decimal", "--rows", "--help", "--version",
                                     "--records", "--skip-rows", "--encoding"})
        if (name == allowed) return true;
    return arg == "--";
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The arguments the command reads as options: those before a lone "--";
// after it, "--max=1" is an amount (and is reported as not a number).
std::vector<std::string> optionsOf(const std::vector<std::string>& args) {
    std::vector<std::string> options;
    for (const std::string& arg : args) {
        if (arg == "--") break;
        if (arg.starts_with("--")) options.push_back(arg);
    }
    return options;
}

bool hasSummary(const std::vector<std::string>& lines) {
    const std::size_t n = lines.size();
    return n >= 4 && lines[n - 4].starts_with("Total: ") && lines[n - 3].starts_with("Combination total: ") &&
           lines[n - 2].starts_with("Combination: ") && lines[n - 1].starts_with("Status: ");
}

std::string describe(const std::vector<std::string>& args, const std::optional<std::string>& input, int status,
                     const std::string& out, const std::string& err) {
    std::string text = "arguments:";
    for (const std::string& arg : args) text += " \"" + visible(arg) + "\"";
    if (input) text += "\nstandard input: \"" + visible(*input) + "\"";
    text += "\nstatus " + std::to_string(status) + "\nstandard output:\n" + out + "standard error:\n" + err;
    return text;
}

}  // namespace
}  // namespace quorvane::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvane;
    using namespace quorvane::fuzz;
    if (size < 1) return 0;
    setDecimalSeparator((data[0] & 1U) != 0 ? "," : ".");

    std::vector<std::string> args;
    std::optional<std::string> input;
    std::size_t amountArguments = 0;
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    for (std::size_t start = 0; start <= rest.size();) {
        std::size_t end = rest.find('\0', start);
        if (end == std::string::npos) end = rest.size();
        std::string part = rest.substr(start, end - start);
        start = end + 1;
        if (!input && part.starts_with("<")) {
            input = part.substr(1);
            continue;
        }
        if (part.size() > kMaxArgumentBytes) return -1;
        if (part.starts_with("--") && !allowedOption(part)) return -1;
        if (!part.starts_with("--")) ++amountArguments;
        args.push_back(std::move(part));
    }
    if (rest.empty()) args.clear();
    if (amountArguments > kMaxAmounts) return -1;
    if (input && linesOf(*input).size() > kMaxAmounts) return -1;

    std::vector<std::string_view> views(args.begin(), args.end());
    std::istringstream in(input.value_or(""));
    std::ostringstream out;
    std::ostringstream err;
    ReconcileState state;
    const cli::Streams streams{.in = in, .out = out, .err = err};
    const int status = cli::runCommand(views, state, streams);

    const std::vector<std::string> lines = linesOf(out.str());
    long matches = 0;
    for (const std::string& line : lines) matches += line == "-----" ? 1 : 0;
    const std::string what = describe(args, input, status, out.str(), err.str());
    const bool summary = hasSummary(lines);
    switch (status) {
    case cli::kExitMatch:
        if (summary) {
            check(lines.back() == "Status: Success", "status 0 without Status: Success\n" + what);
            check(matches >= 1, "status 0 with no match listed\n" + what);
        } else {
            check(matches == 0 && (out.str() == cli::helpText() || out.str() == cli::versionText()),
                  "status 0 without the summary lines\n" + what);
        }
        break;
    case cli::kExitNoMatch:
        check(summary && lines.back() == "Status: Solution Not Found",
              "status 1 without Status: Solution Not Found\n" + what);
        check(matches == 0, "status 1 with a match listed\n" + what);
        break;
    case cli::kExitFailure:
        check(!summary, "status 2 with the summary lines\n" + what);
        check(!err.str().empty(), "status 2 without a message\n" + what);
        break;
    default:
        fail("status " + std::to_string(status) + "\n" + what);
    }
    const std::vector<std::string> options = optionsOf(args);
    bool skipInvalid = false;
    bool header = false;
    bool column = false;
    for (const std::string& arg : options) {
        skipInvalid = skipInvalid || arg == "--skip-invalid";
        header = header || arg == "--header";
        column = column || arg.starts_with("--column");
    }
    // --header with --column=NAME is noted as not needed.
    if (status != cli::kExitFailure && !skipInvalid && !(header && column))
        check(err.str().empty(), "a message with status " + std::to_string(status) + "\n" + what);
    for (const std::string& arg : options) {
        if (!arg.starts_with("--max")) continue;
        const std::string value = arg.size() > 6 ? arg.substr(6) : "";
        if (const auto max = cli::parseMaxMatches(value); max && status != cli::kExitFailure)
            check(matches <= *max, "more matches listed than --max\n" + what);
    }
    return 0;
}
