#include "cli/jobs.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/arguments.h"
#include "cli/byte_source.h"
#include "cli/line_reader.h"
#include "cli/row_columns.h"

namespace quorvane::cli {
namespace {

using Json = nlohmann::ordered_json;

// What a job's line is wrong with, as its error line says it.
struct JobError {
    std::string message;
};

const std::string kPrefix = std::string(kProgramName) + ": ";

// The keys that are not options, or that only the command line gives.
bool refusedKey(const std::string& key) {
    for (const char* k : {"csv", "input", "column", "delimiter", "header", "sums-input", "sums-column", "format",
                          "rows", "jobs", "help", "version", "label-column", "group-column", "date-column",
                          "sums-label-column", "sums-group-column", "sums-date-column", "sums-reference-column"}) {
        if (key == k) return true;
    }
    return false;
}

std::string textOf(const Json& value, const std::string& key) {
    if (!value.is_string()) {
        throw JobError{"\"" + key + "\" is a text (\"10.10\"), not " + std::string(value.type_name())};
    }
    return value.get<std::string>();
}

std::vector<std::string> textsOf(const Json& value, const std::string& key) {
    if (!value.is_array()) throw JobError{"\"" + key + "\" is a list of texts, not " + std::string(value.type_name())};
    std::vector<std::string> texts;
    for (const Json& item : value) {
        if (!item.is_string()) {
            throw JobError{"\"" + key + "\" holds texts (\"10.10\"), not " + std::string(item.type_name())};
        }
        texts.push_back(item.get<std::string>());
    }
    return texts;
}

// One option as the command line gives it: "--max=1", "--count", or none
// for a flag that is false.
std::optional<std::string> argumentOf(const std::string& key, const Json& value) {
    if (value.is_boolean()) {
        if (!value.get<bool>()) return std::nullopt;
        return "--" + key;
    }
    if (value.is_number_integer() || value.is_number_unsigned()) return "--" + key + "=" + value.dump();
    if (value.is_string()) return "--" + key + "=" + value.get<std::string>();
    throw JobError{"\"" + key + "\" is a whole number, a text or true, not " + std::string(value.type_name())};
}

// "--sums=30;45" for the texts of "sums"; a text holding ";" is no number
// (nor an empty one), so joining loses nothing.
std::string sumsArgument(const std::vector<std::string>& sums) {
    if (sums.empty()) throw JobError{"\"sums\" needs at least one sum"};
    std::string argument = "--sums=";
    for (std::size_t i = 0; i < sums.size(); ++i) {
        if (sums[i].empty() || sums[i].find(kSumsSeparator) != std::string::npos) {
            throw JobError{"sum " + std::to_string(i + 1) + " of \"sums\" is empty or holds \";\": no number"};
        }
        argument += (i > 0 ? ";" : "") + sums[i];
    }
    return argument;
}

// The cells a job gives beside its amounts and sums, as lists; and the
// keys that name them in a message.
struct JobLists {
    JobCells cells;
    bool sumObjects = false;  // "sums" gave objects
    std::vector<std::string> oneSum;  // "sum_..." keys given as a text for "sum"
};

// The sums of "sums": texts, or objects {"sum": ..., "label", "group",
// "date", "reference"} whose members fill the sums' lists.
std::vector<std::string> sumsOf(const Json& value, JobLists& lists) {
    if (!value.is_array() || value.empty() || !value.front().is_object()) return textsOf(value, "sums");
    std::vector<std::string> sums;
    const std::pair<const char*, std::optional<std::vector<std::string>>*> members[] = {
        {"label", &lists.cells.sumLabels}, {"group", &lists.cells.sumGroups},
        {"date", &lists.cells.sumDates}, {"reference", &lists.cells.sumReferences}};
    for (const Json& item : value) {
        if (!item.is_object()) throw JobError{"\"sums\" holds texts or objects, not both"};
        if (!item.contains("sum")) throw JobError{"a sum of \"sums\" as an object needs \"sum\""};
        for (const auto& [key, member] : item.items()) {
            const bool known = key == "sum" || std::any_of(std::begin(members), std::end(members),
                                                           [&](const auto& m) { return key == m.first; });
            if (!known) throw JobError{"\"" + key + "\" is not a member of a sum (sum, label, group, date, reference)"};
        }
        sums.push_back(textOf(item["sum"], "sum"));
        for (const auto& [name, list] : members) {
            if (!item.contains(name)) continue;
            if (!*list) *list = std::vector<std::string>(sums.size() - 1);
            (*list)->push_back(textOf(item[name], name));
        }
        for (const auto& [name, list] : members) {
            if (*list && (*list)->size() < sums.size()) (*list)->resize(sums.size());
        }
    }
    lists.sumObjects = true;
    return sums;
}

// A "sum_..." key: a text beside "sum", or a list of texts beside "sums".
void sumCell(const std::string& key, const Json& value, std::optional<std::vector<std::string>>& list,
             JobLists& lists) {
    if (value.is_string()) {
        list = std::vector<std::string>{value.get<std::string>()};
        lists.oneSum.push_back(key);
        return;
    }
    list = textsOf(value, key);
}

bool cellKey(const std::string& key, const Json& value, JobLists& lists) {
    JobCells& c = lists.cells;
    if (key == "labels") c.labels = textsOf(value, key);
    else if (key == "groups") c.groups = textsOf(value, key);
    else if (key == "dates") c.dates = textsOf(value, key);
    else if (key == "sum_label") sumCell(key, value, c.sumLabels, lists);
    else if (key == "sum_group") sumCell(key, value, c.sumGroups, lists);
    else if (key == "sum_date") sumCell(key, value, c.sumDates, lists);
    else if (key == "sum_reference") sumCell(key, value, c.sumReferences, lists);
    else return false;
    return true;
}

// A mistake of the options about the rows' cells, in the keys of a job.
std::string inJobKeys(std::string message) {
    const std::pair<const char*, const char*> names[] = {
        {"\"--sums-reference-column\"", "\"sum_reference\""}, {"\"--sums-label-column\"", "\"sum_label\""},
        {"\"--sums-group-column\"", "\"sum_group\""},         {"\"--sums-date-column\"", "\"sum_date\""},
        {"\"--label-column\"", "\"labels\""},                 {"\"--group-column\"", "\"groups\""},
        {"\"--date-column\"", "\"dates\""}};
    for (const auto& [option, key] : names) {
        for (std::size_t at = message.find(option); at != std::string::npos; at = message.find(option, at)) {
            message.replace(at, std::char_traits<char>::length(option), key);
            at += std::char_traits<char>::length(key);
        }
    }
    return message;
}

// The lists against the amounts and sums they stand beside. With one sum,
// "sum_group" is its --group, and the other "sum_..." keys have no place.
void checkLists(const Json& job, JobLists& lists, std::vector<std::string>& arguments) {
    JobCells& c = lists.cells;
    const std::size_t amounts = job.contains("amounts") && job["amounts"].is_array() ? job["amounts"].size() : 0;
    const std::pair<const char*, const std::optional<std::vector<std::string>>*> beside[] = {
        {"labels", &c.labels}, {"groups", &c.groups}, {"dates", &c.dates}};
    for (const auto& [key, list] : beside) {
        if (*list && (*list)->size() != amounts) {
            throw JobError{"\"" + std::string(key) + "\" holds " + std::to_string((*list)->size()) +
                           " texts for " + std::to_string(amounts) + " amounts"};
        }
    }
    if (!job.contains("sums")) {
        for (const std::string& key : lists.oneSum) {
            if (key != "sum_group") throw JobError{"\"" + key + "\" is for several sums (\"sums\")"};
        }
        if (c.sumGroups) arguments.push_back("--group=" + c.sumGroups->front());
        c.sumGroups.reset();
        return;
    }
    if (!lists.oneSum.empty()) {
        throw JobError{"\"" + lists.oneSum.front() + "\" beside \"sums\" is a list, one text per sum"};
    }
    const std::size_t sums = job["sums"].is_array() ? job["sums"].size() : 0;
    const std::pair<const char*, const std::optional<std::vector<std::string>>*> perSum[] = {
        {"sum_label", &c.sumLabels}, {"sum_group", &c.sumGroups},
        {"sum_date", &c.sumDates}, {"sum_reference", &c.sumReferences}};
    for (const auto& [key, list] : perSum) {
        if (*list && (*list)->size() != sums) {
            throw JobError{"\"" + std::string(key) + "\" holds " + std::to_string((*list)->size()) + " texts for " +
                           std::to_string(sums) + " sums"};
        }
    }
}

// The job as the command line would give it, parsed and checked as that is:
// the options, then "--" and the amounts; then the lists beside them.
CliOptions optionsOf(const Json& job) {
    if (!job.is_object()) throw JobError{"a job is a JSON object, not " + std::string(job.type_name())};
    std::vector<std::string> arguments = {"--format=json"};
    std::vector<std::string> amounts;
    JobLists lists;
    for (const auto& [key, value] : job.items()) {
        if (key == "id") continue;
        if (key == "amounts") amounts = textsOf(value, key);
        else if (cellKey(key, value, lists)) continue;
        else if (key == "sums") arguments.push_back(sumsArgument(sumsOf(value, lists)));
        else if (key == "sum" || key == "variance") arguments.push_back("--" + key + "=" + textOf(value, key));
        else if (refusedKey(key)) throw JobError{"\"" + key + "\" is not an option of a job"};
        else if (auto argument = argumentOf(key, value)) arguments.push_back(*argument);
    }
    checkLists(job, lists, arguments);
    arguments.push_back("--");
    arguments.insert(arguments.end(), amounts.begin(), amounts.end());
    std::vector<std::string_view> views(arguments.begin(), arguments.end());
    ParsedArguments parsed = parseArguments(views, lists.cells);
    if (parsed.action != Action::Run) {
        throw JobError{parsed.error.empty() ? "not an option of a job" : inJobKeys(parsed.error)};
    }
    return parsed.options;
}

// A job's messages without the program's name.
std::vector<std::string> messagesOf(const std::string& err) {
    std::vector<std::string> messages;
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);) {
        messages.push_back(line.starts_with(kPrefix) ? line.substr(kPrefix.size()) : line);
    }
    return messages;
}

std::string joined(const std::vector<std::string>& messages) {
    std::string all;
    for (const std::string& m : messages) all += (all.empty() ? "" : "; ") + m;
    return all;
}

// Runs one job in its own reconciliation state and makes its result line.
Json resultOf(const CliOptions& options, Json result) {
    std::istringstream in;
    std::ostringstream out, err;
    auto state = std::make_unique<ReconcileState>();
    const int status = runOptions(options, *state, Streams{.in = in, .out = out, .err = err});
    result["exit"] = status;
    const std::vector<std::string> messages = messagesOf(err.str());
    if (status == kExitFailure) {
        result["error"] = joined(messages);
        return result;
    }
    Json listed = Json::array();
    Json summary = Json::object();
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        Json object = Json::parse(line);
        if (object.contains("summary")) {
            object.erase("summary");
            summary = std::move(object);
        } else {
            listed.push_back(std::move(object));
        }
    }
    result[options.statement() ? "sums" : "matches"] = std::move(listed);
    result["summary"] = std::move(summary);
    if (!messages.empty()) result["messages"] = messages;
    return result;
}

Json runJob(long number, const Line& line) {
    Json result = {{"job", number}};
    if (line.tooLong) {
        result["error"] = "line " + std::to_string(number) + " is longer than 1 MiB";
        return result;
    }
    if (line.text.find_first_not_of(" \t") == std::string::npos) {
        result["error"] = "line " + std::to_string(number) + " is empty: a job is a JSON object";
        return result;
    }
    Json job = Json::parse(line.text, nullptr, false);
    if (job.is_discarded()) {
        result["error"] = "line " + std::to_string(number) + " is no JSON";
        return result;
    }
    if (job.is_object() && job.contains("id")) result["id"] = job["id"];
    try {
        const CliOptions options = optionsOf(job);
        return resultOf(options, std::move(result));
    } catch (const JobError& error) {
        result["error"] = error.message;
        return result;
    }
}

std::string dumped(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace

int runJobs(const Streams& io) {
    std::unique_ptr<ByteSource> source;
    if (io.inFd >= 0) source = std::make_unique<FdSource>(io.inFd, "standard input", false);
    else source = std::make_unique<StreamSource>(io.in, "standard input");
    LineReader reader(*source);
    bool anyError = false;
    try {
        for (Line line; reader.next(line);) {
            const Json result = runJob(line.number, line);
            anyError = anyError || result.contains("error");
            io.out << dumped(result) << '\n';
            if (io.outIsTerminal) io.out.flush();
            if (!io.out) break;
        }
    } catch (const ReadError& error) {
        io.out.flush();
        io.err << kPrefix << error.what() << '\n' << std::flush;
        return kExitFailure;
    }
    io.out.flush();
    if (!io.out) {
        io.err << kPrefix << "cannot write standard output\n" << std::flush;
        return kExitFailure;
    }
    return anyError ? kExitFailure : kExitMatch;
}

}  // namespace quorvane::cli
