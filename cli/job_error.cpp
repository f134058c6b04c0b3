#include "cli/job_error.h"

#include <cstdlib>

#include "core/number_list.h"
#include "core/search.h"

namespace quorvane::cli {
namespace {

// The quoted text at the start of `rest` ("\"x\" not added: ..."), its
// escapes (\" \\ \n \t \xHH ...) undone as far as a message shows them.
std::string quotedAt(std::string_view rest, std::string_view& after) {
    std::string text;
    if (rest.empty() || rest[0] != '"') return text;
    std::size_t i = 1;
    for (; i < rest.size() && rest[i] != '"'; ++i) {
        if (rest[i] == '\\' && i + 1 < rest.size()) {
            const char c = rest[++i];
            if (c == 'n') text += '\n';
            else if (c == 't') text += '\t';
            else if (c == 'r') text += '\r';
            else if (c == 'x' && i + 2 < rest.size()) {
                text += static_cast<char>(std::strtol(std::string(rest.substr(i + 1, 2)).c_str(), nullptr, 16));
                i += 2;
            } else text += c;
        } else {
            text += rest[i];
        }
    }
    after = rest.substr(std::min(i + 1, rest.size()));
    return text;
}

// "amount 12 ..." -> 12, the rest after the number's space.
long numberAfter(std::string_view error, std::string_view word, std::string_view& rest) {
    if (!error.starts_with(word)) return 0;
    std::size_t i = word.size();
    long n = 0;
    while (i < error.size() && error[i] >= '0' && error[i] <= '9') n = n * 10 + (error[i++] - '0');
    if (i == word.size() || i >= error.size() || error[i] != ' ') return 0;
    rest = error.substr(i + 1);
    return n;
}

bool holds(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

}  // namespace

JobErrorInfo classifyJobError(std::string_view error, bool ran) {
    JobErrorInfo info;
    if (!ran) {
        info.kind = JobErrorKind::Option;
        return info;
    }
    if (error == "interrupted") info.kind = JobErrorKind::Interrupted;
    else if (error.starts_with("out of memory")) info.kind = JobErrorKind::Memory;
    else if (error.starts_with("internal error")) info.kind = JobErrorKind::Internal;
    else if (error.starts_with(kEnterSumMessage)) info.kind = JobErrorKind::Sum;
    if (info.kind != JobErrorKind::Other) return info;

    std::string_view rest;
    if (long row = numberAfter(error, "amount ", rest)) {
        std::string_view after;
        info.text = quotedAt(rest, after);
        info.row = row;
        info.kind = after.starts_with(std::string(" not added: ") + kLimitMessage) ? JobErrorKind::Limit
                                                                                 : JobErrorKind::Amount;
        return info;
    }
    if (long row = numberAfter(error, "sum ", rest)) {
        std::string_view after;
        info.text = quotedAt(rest, after);
        info.row = row;
        info.kind = JobErrorKind::Sum;
        return info;
    }
    for (std::string_view option : {"--sum ", "--variance "}) {
        if (error.starts_with(option)) {
            std::string_view after;
            info.text = quotedAt(error.substr(option.size()), after);
            info.kind = JobErrorKind::Amount;
            return info;
        }
    }
    if (holds(error, "is not a valid floating point value") || holds(error, "Floating point overflow")) {
        info.kind = JobErrorKind::Amount;
    }
    return info;
}

}  // namespace quorvane::cli
