#include "cli/job_cells.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

#include "cli/job_keys.h"

namespace quorvane::cli {
namespace {

using List = std::optional<std::vector<std::string>>;

std::string textOf(const JsonValue& value, const std::string& key) {
    if (!value.is_string()) {
        throw JobError{"\"" + key + "\" is a text (\"10.10\"), not " + std::string(value.type_name())};
    }
    return value.get<std::string>();
}

std::vector<std::string> textsOf(const JsonValue& value, const std::string& key) {
    if (!value.is_array()) throw JobError{"\"" + key + "\" is a list of texts, not " + std::string(value.type_name())};
    std::vector<std::string> texts;
    for (const JsonValue& item : value) texts.push_back(textOf(item, key));
    return texts;
}

struct JobLists {
    JobCells cells;
    std::vector<std::string> oneSum;  // "sum_..." keys given as a text for "sum"
};

// The members of "sums" given as objects fill the sums' lists.
void sumObjects(const JsonValue& value, JobLists& lists) {
    if (!value.is_array() || value.empty() || !value.front().is_object()) return;
    const std::pair<const char*, List*> members[] = {{"label", &lists.cells.sumLabels},
                                                     {"group", &lists.cells.sumGroups},
                                                     {"date", &lists.cells.sumDates},
                                                     {"reference", &lists.cells.sumReferences}};
    std::size_t count = 0;
    for (const JsonValue& item : value) {
        ++count;
        for (const auto& member : item.items()) {
            // A named copy: clang 14 cannot capture a structured binding.
            const std::string& key = member.key();
            const bool known = key == "sum" || std::any_of(std::begin(members), std::end(members),
                                                           [&](const auto& m) { return key == m.first; });
            if (!known) throw JobError{"\"" + key + "\" is not a member of a sum (sum, label, group, date, reference)"};
        }
        for (const auto& [name, list] : members) {
            if (!item.contains(name)) continue;
            if (!*list) *list = std::vector<std::string>(count - 1);
            (*list)->push_back(textOf(item[name], name));
        }
        for (const auto& [name, list] : members) {
            if (*list && (*list)->size() < count) (*list)->resize(count);
        }
    }
}

// A "sum_..." key: a text beside "sum", or a list of texts beside "sums".
void sumCell(const std::string& key, const JsonValue& value, List& list, JobLists& lists) {
    if (value.is_string()) {
        list = std::vector<std::string>{value.get<std::string>()};
        lists.oneSum.push_back(key);
        return;
    }
    list = textsOf(value, key);
}

void cellKey(const std::string& key, const JsonValue& value, JobLists& lists) {
    JobCells& c = lists.cells;
    if (key == "labels") c.labels = textsOf(value, key);
    else if (key == "groups") c.groups = textsOf(value, key);
    else if (key == "dates") c.dates = textsOf(value, key);
    else if (key == "sum_label") sumCell(key, value, c.sumLabels, lists);
    else if (key == "sum_group") sumCell(key, value, c.sumGroups, lists);
    else if (key == "sum_date") sumCell(key, value, c.sumDates, lists);
    else if (key == "sum_reference") sumCell(key, value, c.sumReferences, lists);
    else if (key == "sums") sumObjects(value, lists);
}

void checkLength(const char* key, const List& list, std::size_t count, const char* of) {
    if (list && list->size() != count) {
        throw JobError{"\"" + std::string(key) + "\" holds " + std::to_string(list->size()) + " texts for " +
                       std::to_string(count) + " " + of};
    }
}

}  // namespace

JobCells cellsOfJob(const JsonValue& job, std::vector<std::string>& arguments) {
    JobLists lists;
    for (const auto& [key, value] : job.items()) cellKey(key, value, lists);
    JobCells& c = lists.cells;
    const std::size_t amounts = job.contains("amounts") && job["amounts"].is_array() ? job["amounts"].size() : 0;
    checkLength("labels", c.labels, amounts, "amounts");
    checkLength("groups", c.groups, amounts, "amounts");
    checkLength("dates", c.dates, amounts, "amounts");
    if (!job.contains("sums")) {
        for (const std::string& key : lists.oneSum) {
            if (key != "sum_group") throw JobError{"\"" + key + "\" is for several sums (\"sums\")"};
        }
        if (c.sumGroups) {
            const auto dashes = std::find(arguments.begin(), arguments.end(), "--");
            arguments.insert(dashes, "--group=" + c.sumGroups->front());
        }
        c.sumGroups.reset();
        return c;
    }
    if (!lists.oneSum.empty()) {
        throw JobError{"\"" + lists.oneSum.front() + "\" beside \"sums\" is a list, one text per sum"};
    }
    const std::size_t sums = job["sums"].is_array() ? job["sums"].size() : 0;
    checkLength("sum_label", c.sumLabels, sums, "sums");
    checkLength("sum_group", c.sumGroups, sums, "sums");
    checkLength("sum_date", c.sumDates, sums, "sums");
    checkLength("sum_reference", c.sumReferences, sums, "sums");
    return c;
}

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

}  // namespace quorvane::cli
