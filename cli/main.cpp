// quorvane-cli: the reconciliation search from a terminal or a script.
#include <unistd.h>

#include <iostream>
#include <ostream>

#include "amount/text.h"
#include "cli/arguments.h"
#include "cli/command.h"
#include "cli/fd_output.h"
#include "core/state.h"

int main(int argc, char** argv) {
    // Amounts are read with the decimal separator of the user's regional
    // settings, as in the window, unless --decimal sets it.
    quorvane::refreshDecimalSeparator();
    auto args = quorvane::cli::argumentsOf(argc, argv);
    // Standard output through one large buffer of our own, whose failed
    // write is known by its errno; standard error stays unbuffered.
    quorvane::cli::FdOutputBuffer outBuffer(STDOUT_FILENO);
    std::ostream out(&outBuffer);
    std::cerr.tie(nullptr);  // the command flushes standard output before each message itself
    quorvane::cli::Streams streams{.in = std::cin,
                                   .out = out,
                                   .err = std::cerr,
                                   .errIsTerminal = isatty(STDERR_FILENO) == 1,
                                   .inIsTerminal = isatty(STDIN_FILENO) == 1,
                                   .inFd = STDIN_FILENO,
                                   .outIsTerminal = isatty(STDOUT_FILENO) == 1,
                                   .outError = [&outBuffer] { return outBuffer.error(); },
                                   .catchSignals = true};
    return quorvane::cli::runCommand(args, quorvane::programState(), streams);
}
