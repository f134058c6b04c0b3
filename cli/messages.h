#pragma once
// The command's voice on standard error: every message carries the program's
// name and shows control characters as escapes. Each goes out in one piece,
// at once on a terminal and otherwise at most every 100 ms (10^7 refused
// rows took 145 s at three writes a message). What standard output holds goes
// out first unless both share one buffer, so with 2>&1 a message comes after
// the lines before it.

#include <chrono>
#include <string>

#include "amount/errors.h"
#include "cli/command.h"
#include "cli/progress_line.h"

namespace quorvane::cli {

// What every message begins with: "quorvane-cli: ".
extern const std::string kMessagePrefix;

// An amount error's message as shown: the text a conversion error quotes
// ("'...' is not a valid floating point value") cut as every quoted text is.
std::string shownMessage(const AmountError& error);

class Messages {
public:
    Messages(const Streams& io, ProgressLine& progress) : io_(io), progress_(progress) {}

    // "quorvane-cli: " and the text, the progress line cleared first.
    void say(const std::string& text);
    // "cannot write standard output" (with the reason where it is known);
    // returns the failure status, 2.
    int writeFailure();
    // The end of the command: "interrupted", and 128 + the signal.
    int interrupted(int signal);

private:
    static constexpr auto kMessageFlushInterval = std::chrono::milliseconds(100);

    const Streams& io_;
    ProgressLine& progress_;
    std::chrono::steady_clock::time_point lastFlush_{};
};

}  // namespace quorvane::cli
