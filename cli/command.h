#pragma once
// The whole of quorvane-cli: the command line in, the reconciliation run
// through the same handlers as the window (Clear, Add for each amount, Run),
// the results out, and the exit status.

#include <functional>
#include <istream>
#include <ostream>
#include <span>
#include <string_view>

#include "cli/arguments.h"
#include "core/state.h"

namespace quorvane::cli {

// Exit statuses.
inline constexpr int kExitMatch = 0;    // at least one match was listed
inline constexpr int kExitNoMatch = 1;  // the search ended without a match
inline constexpr int kExitFailure = 2;  // usage error, amount not added, message or amount error,
                                        // unreadable input, unwritable output
// 128 + the signal when the command was interrupted: 129 (SIGHUP), 130 (SIGINT), 143 (SIGTERM).
inline constexpr int kExitSignalBase = 128;

struct Streams {
    std::istream& in;      // the amounts when no amount argument is given
    std::ostream& out;     // matches as they are found, then the summary
    std::ostream& err;     // messages, usage, the progress line
    bool errIsTerminal = false;  // shows the progress line of a long run
    bool inIsTerminal = false;   // says that the amounts are awaited on the terminal
    // Standard input is read from this file descriptor with read(2), so that
    // a read error is told from the end; -1 reads `in` instead.
    int inFd = -1;
    // Each match is flushed when standard output is a terminal; otherwise at
    // most every 100 ms.
    bool outIsTerminal = false;
    // The errno of a failed write of `out` (0 when unknown), for its message.
    std::function<int()> outError = nullptr;
    // An InterruptGuard lives: SIGHUP, SIGINT and SIGTERM end the command
    // cleanly (the program; not in-process tests).
    bool catchSignals = false;
    // `err` writes into `out`'s own buffer (both lead to one place, 2>&1):
    // a message needs no flush of `out` first, and a match's lines do not
    // overwrite the progress line's place of their own.
    bool errSharesOut = false;
    // The caller's own stop (the Python module's KeyboardInterrupt): while
    // it says true the command ends as at SIGINT, at the same checks.
    std::function<bool()> stopWhen = nullptr;
};

// Runs the command on the arguments after the program name and returns the
// exit status. Every match's lines are written as it is found; after an
// error they stay, and the summary is not written. Every message on `err`
// begins with "quorvane-cli: " and shows control characters as escapes; the
// messages are flushed at once on a terminal, otherwise at most every 100 ms
// and at the end. An allocation that fails anywhere is "out of memory" (2).
int runCommand(std::span<const std::string_view> args, ReconcileState& state, const Streams& streams);

// The command for options already parsed (runCommand after the parsing; each
// job of --jobs): one sum or several.
int runOptions(const CliOptions& options, ReconcileState& state, const Streams& streams);

}  // namespace quorvane::cli
