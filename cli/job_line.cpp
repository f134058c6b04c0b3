#include "cli/job_line.h"

#include <cstddef>
#include <set>
#include <vector>

#include "cli/terminal_text.h"

namespace quorvane::cli {
namespace {

// Walks the text without building it: counts the levels and the keys of
// each open object, and stops at the first fault.
class LineCheck : public nlohmann::json_sax<JsonValue> {
public:
    enum class Fault { None, NoJson, TooDeep, KeyTwice };
    Fault fault = Fault::None;
    std::string twice;     // the key given twice
    bool nested = false;   // ... in an object inside the job's

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override {
        keys_.emplace_back();
        return enter();
    }
    bool key(string_t& key) override {
        if (keys_.back().insert(key).second) return true;
        fault = Fault::KeyTwice;
        twice = key;
        nested = keys_.size() > 1;
        return false;
    }
    bool end_object() override {
        keys_.pop_back();
        --depth_;
        return true;
    }
    bool start_array(std::size_t) override {
        keys_.emplace_back();  // an array has no keys; the levels stay in step
        return enter();
    }
    bool end_array() override { return end_object(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        if (fault == Fault::None) fault = Fault::NoJson;
        return false;
    }

private:
    bool enter() {
        if (++depth_ <= kMostJobDepth) return true;
        fault = Fault::TooDeep;
        return false;
    }

    int depth_ = 0;
    std::vector<std::set<std::string>> keys_;
};

}  // namespace

std::optional<std::string> jobLineProblem(std::string_view text, long number) {
    LineCheck check;
    const bool passed = JsonValue::sax_parse(text, &check);
    const std::string line = "line " + std::to_string(number);
    switch (check.fault) {
    case LineCheck::Fault::None:
        if (passed) return std::nullopt;
        return line + " is no JSON";
    case LineCheck::Fault::NoJson:
        return line + " is no JSON";
    case LineCheck::Fault::TooDeep:
        return line + " nests deeper than " + std::to_string(kMostJobDepth) + " arrays and objects";
    case LineCheck::Fault::KeyTwice:
        return quotedText(check.twice) + " is given twice" + (check.nested ? " in one object" : "");
    }
    return line + " is no JSON";
}

JsonValue jobDocument(std::string_view text) { return JsonValue::parse(text); }

}  // namespace quorvane::cli
