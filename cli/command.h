#pragma once
// The whole of quorvane-cli: the command line in, the reconciliation run
// through the same handlers as the window (Clear, Add for each amount, Run),
// the results out, and the exit status.

#include <istream>
#include <ostream>
#include <span>
#include <string_view>

#include "core/state.h"

namespace quorvane::cli {

// Exit statuses.
inline constexpr int kExitMatch = 0;    // at least one match was listed
inline constexpr int kExitNoMatch = 1;  // the search ended without a match
inline constexpr int kExitFailure = 2;  // usage error, amount not added, message or amount error

struct Streams {
    std::istream& in;      // the amounts when no amount argument is given
    std::ostream& out;     // matches as they are found, then the summary
    std::ostream& err;     // messages, usage, the progress line
    bool errIsTerminal = false;  // shows the progress line of a long run
    bool inIsTerminal = false;   // says that the amounts are awaited on the terminal
};

// Runs the command on the arguments after the program name and returns the
// exit status. Every match's lines are written (and flushed) as it is found;
// after an error they stay, and the four summary lines are not written.
int runCommand(std::span<const std::string_view> args, ReconcileState& state, const Streams& streams);

}  // namespace quorvane::cli
