// Fuzz target: quorvane-cli --jobs, in process, on a batch made of the
// input's bytes.
//   byte 0: a depth d; the batch's first line is a valid job whose "id"
//   is 0 in d arrays, so the job's object nests d + 1 levels
//   the rest: the batch's other lines, as given
// Inputs are refused (not kept) that would make a long job: more than 20
// lines, or a line with more than 32 double quotes (about 14 amounts).
// Properties, from the batch's contract:
// - the status is 0 or 2, and 0 only when no line is an error;
// - one result line per line, each a JSON object whose "job" is its line's
//   number, in order;
// - the first line is a result when it nests at most 64 levels (d <= 63),
//   and exactly the nesting error when it nests deeper;
// - every line nesting deeper than 64 levels (counted here, outside JSON
//   texts) is an error line of the line alone ("job" and "error" only), and
//   a line refused for its nesting does nest deeper than 64 levels;
// - nothing is written to standard error.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "amount/text.h"
#include "cli/command.h"
#include "core/state.h"
#include "tests/fuzz/fuzz_check.h"

namespace quorvane::fuzz {
namespace {

constexpr std::size_t kMaxLines = 20;
constexpr std::size_t kMaxQuotes = 32;
constexpr int kMostDepth = 64;

// The lines as the batch reads them: ended by "\n", "\r\n" or "\r"; a last
// line without an end is a line.
std::vector<std::string> batchLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n' || c == '\r') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// The deepest nesting of arrays and objects, outside JSON texts.
int depthOf(std::string_view line) {
    int depth = 0;
    int deepest = 0;
    bool inText = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (inText) {
            if (c == '\\') ++i;
            else if (c == '"') inText = false;
        } else if (c == '"') {
            inText = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

std::string nestingError(std::size_t number) {
    return "line " + std::to_string(number) + " nests deeper than 64 arrays and objects";
}

}  // namespace
}  // namespace quorvane::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvane;
    using namespace quorvane::fuzz;
    using Json = nlohmann::ordered_json;
    if (size < 1) return 0;
    setDecimalSeparator(".");
    const int depth = data[0];
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string first = R"({"amounts":["1"],"sum":"1","id":)" + std::string(static_cast<std::size_t>(depth), '[') + "0" +
                              std::string(static_cast<std::size_t>(depth), ']') + "}";
    const std::vector<std::string> lines = batchLines(first + "\n" + rest);
    if (lines.size() > kMaxLines) return -1;
    for (const std::string& line : lines) {
        if (static_cast<std::size_t>(std::count(line.begin(), line.end(), '"')) > kMaxQuotes) return -1;
    }

    std::istringstream in(first + "\n" + rest);
    std::ostringstream out;
    std::ostringstream err;
    ReconcileState state;
    const std::vector<std::string_view> args{"--jobs"};
    const int status = cli::runCommand(args, state, cli::Streams{.in = in, .out = out, .err = err});
    const std::string what = "batch:\n" + visible(first + "\n" + rest) + "\nstatus " + std::to_string(status) +
                             "\nstandard output:\n" + out.str() + "standard error:\n" + err.str();

    check(status == cli::kExitMatch || status == cli::kExitFailure, "status " + std::to_string(status) + "\n" + what);
    check(err.str().empty(), "a message on standard error\n" + what);
    const std::vector<std::string> results = batchLines(out.str());
    check(results.size() == lines.size(), "not one result line per line\n" + what);
    bool anyError = false;
    for (std::size_t i = 0; i < results.size(); ++i) {
        const std::size_t number = i + 1;
        const Json result = Json::parse(results[i], nullptr, false);
        check(result.is_object() && result.contains("job") && result["job"] == number,
              "result line " + std::to_string(number) + " is no object of its job\n" + what);
        const bool error = result.contains("error");
        anyError = anyError || error;
        const bool tooDeep = depthOf(lines[i]) > kMostDepth;
        const bool refusedForDepth = error && result["error"] == nestingError(number);
        if (tooDeep) {
            check(error && !result.contains("exit"), "a line nesting deeper than 64 levels ran\n" + what);
        }
        check(!refusedForDepth || tooDeep, "a line refused for a nesting it does not have\n" + what);
        if (i == 0) {
            check(depth + 1 > kMostDepth ? refusedForDepth : result.value("exit", -1) == 0,
                  "the first line, nesting " + std::to_string(depth + 1) + " levels\n" + what);
        }
    }
    check((status == cli::kExitFailure) == anyError, "the status does not follow the error lines\n" + what);
    return 0;
}
