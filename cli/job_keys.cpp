#include "cli/job_keys.h"

#include <array>
#include <string_view>

#include "cli/arguments.h"
#include "cli/terminal_text.h"

namespace quorvane::cli {
namespace {

// How a key's value becomes command-line arguments.
enum class Takes {
    Id,       // any JSON value, copied to the result (no argument)
    Amounts,  // a list of texts: the amounts, after "--"
    Text,     // a text: "--KEY=TEXT"
    Sums,     // a list of texts: "--sums=TEXT;TEXT;..."
    Flag,     // true or false: "--KEY", or nothing
    Whole,    // a whole number or its text: "--KEY=N"
    Cells,    // the rows' other cells (cli/job_cells.h): no argument of its own
};

struct JobKey {
    std::string_view name;  // the key, and the option's long name without "--"
    Takes takes;
};

// The keys beside the amounts and sums ("labels", "sum_group", ...) are
// read by cli/job_cells.h.
constexpr std::array kJobKeys{
    JobKey{"amounts", Takes::Amounts},   JobKey{"sum", Takes::Text},
    JobKey{"sums", Takes::Sums},         JobKey{"variance", Takes::Text},
    JobKey{"id", Takes::Id},             JobKey{"max", Takes::Whole},
    JobKey{"count", Takes::Flag},        JobKey{"limit", Takes::Whole},
    JobKey{"items", Takes::Text},        JobKey{"nearest", Takes::Whole},
    JobKey{"binary-only", Takes::Flag},  JobKey{"records", Takes::Text},
    JobKey{"skip-rows", Takes::Text},    JobKey{"clean", Takes::Flag},
    JobKey{"skip-invalid", Takes::Flag}, JobKey{"decimal", Takes::Text},
    JobKey{"candidates", Takes::Whole},  JobKey{"work", Takes::Whole},
    JobKey{"labels", Takes::Cells},      JobKey{"groups", Takes::Cells},
    JobKey{"dates", Takes::Cells},       JobKey{"sum_label", Takes::Cells},
    JobKey{"sum_group", Takes::Cells},   JobKey{"sum_date", Takes::Cells},
    JobKey{"sum_reference", Takes::Cells}, JobKey{"group", Takes::Text},
    JobKey{"days", Takes::Whole},        JobKey{"date-format", Takes::Text},
    JobKey{"prefer", Takes::Text},       JobKey{"fee", Takes::Text},
    JobKey{"discount", Takes::Text},
};

const JobKey* jobKeyNamed(const std::string& name) {
    for (const JobKey& key : kJobKeys) {
        if (key.name == name) return &key;
    }
    return nullptr;
}

std::string typeOf(const JsonValue& value) { return value.type_name(); }

std::string textOf(const JsonValue& value, const std::string& key) {
    if (!value.is_string()) throw JobError{"\"" + key + "\" is a text (\"10.10\"), not " + typeOf(value)};
    return value.get<std::string>();
}

std::vector<std::string> textsOf(const JsonValue& value, const std::string& key) {
    if (!value.is_array()) throw JobError{"\"" + key + "\" is a list of texts, not " + typeOf(value)};
    std::vector<std::string> texts;
    texts.reserve(value.size());
    for (const JsonValue& item : value) {
        if (!item.is_string()) throw JobError{"\"" + key + "\" holds texts (\"10.10\"), not " + typeOf(item)};
        texts.push_back(item.get<std::string>());
    }
    return texts;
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

// The sums' texts: a list of texts, or of objects whose "sum" is each text
// (their other members are the sums' cells, cli/job_cells.h).
std::vector<std::string> sumTextsOf(const JsonValue& value, const std::string& name) {
    if (!value.is_array() || value.empty() || !value.front().is_object()) return textsOf(value, name);
    std::vector<std::string> texts;
    for (const JsonValue& item : value) {
        if (!item.is_object()) throw JobError{"\"sums\" holds texts or objects, not both"};
        if (!item.contains("sum")) throw JobError{"a sum of \"sums\" as an object needs \"sum\""};
        texts.push_back(textOf(item["sum"], "sum"));
    }
    return texts;
}

// The argument of one key, or none (the id, the amounts, a false flag).
std::optional<std::string> argumentOf(const JobKey& key, const std::string& name, const JsonValue& value,
                                      std::vector<std::string>& amounts) {
    const std::string option = "--" + name;
    switch (key.takes) {
    case Takes::Id:
        return std::nullopt;
    case Takes::Amounts:
        amounts = textsOf(value, name);
        return std::nullopt;
    case Takes::Text:
        return option + "=" + textOf(value, name);
    case Takes::Sums:
        return sumsArgument(sumTextsOf(value, name));
    case Takes::Cells:
        return std::nullopt;
    case Takes::Flag:
        if (!value.is_boolean()) throw JobError{"\"" + name + "\" is true or false, not " + typeOf(value)};
        if (!value.get<bool>()) return std::nullopt;
        return option;
    case Takes::Whole:
        if (value.is_number_integer() || value.is_number_unsigned()) return option + "=" + value.dump();
        if (value.is_string()) return option + "=" + value.get<std::string>();
        throw JobError{"\"" + name + "\" is a whole number or its text, not " + typeOf(value)};
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::string> jobKeyNames() {
    std::vector<std::string> names;
    for (const JobKey& key : kJobKeys) names.emplace_back(key.name);
    return names;
}

std::vector<std::string> argumentsOfJob(const JsonValue& job) {
    if (!job.is_object()) throw JobError{"a job is a JSON object, not " + typeOf(job)};
    std::vector<std::string> arguments = {"--format=json"};
    std::vector<std::string> amounts;
    for (const auto& [name, value] : job.items()) {
        const JobKey* key = jobKeyNamed(name);
        if (key == nullptr) throw JobError{quotedText(name) + " is not an option of a job"};
        if (auto argument = argumentOf(*key, name, value, amounts)) arguments.push_back(std::move(*argument));
    }
    arguments.emplace_back("--");
    arguments.insert(arguments.end(), std::make_move_iterator(amounts.begin()), std::make_move_iterator(amounts.end()));
    return arguments;
}

}  // namespace quorvane::cli
