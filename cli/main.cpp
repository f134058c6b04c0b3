// quorvane-cli: the reconciliation search from a terminal or a script.
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <iostream>
#include <ostream>

#include "amount/text.h"
#include "cli/arguments.h"
#include "cli/command.h"
#include "cli/fd_output.h"
#include "cli/interrupt.h"
#include "core/state.h"

namespace {

// Both descriptors lead to one file, pipe or terminal (2>&1).
bool samePlace(int a, int b) {
    struct stat first {}, second {};
    return fstat(a, &first) == 0 && fstat(b, &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

}  // namespace

int main(int argc, char** argv) {
    // The searches' big tables (up to 32 MiB each) come one after another
    // (--nearest counts, then looks for the nearest): freed memory is kept
    // for the next table instead of being given back and faulted in again,
    // at about 14 us a fresh 4 KiB page (40 MiB: 0.14 s).
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    // From here to the exit a signal ends the command cleanly.
    quorvane::cli::InterruptGuard guard;
    // Amounts are read with the decimal separator of the user's regional
    // settings, as in the window, unless --decimal sets it.
    quorvane::refreshDecimalSeparator();
    auto args = quorvane::cli::argumentsOf(argc, argv);
    // Standard output through one large buffer of our own, whose failed
    // write is known by its errno. The messages go through a buffer too (10^7
    // refused rows in a few hundred writes); where standard error is the
    // place standard output is, through standard output's own buffer, so
    // that both keep the order they were written in.
    quorvane::cli::FdOutputBuffer outBuffer(STDOUT_FILENO);
    quorvane::cli::FdOutputBuffer errBuffer(STDERR_FILENO, 64 * 1024);
    const bool errSharesOut = samePlace(STDOUT_FILENO, STDERR_FILENO);
    std::ostream out(&outBuffer);
    std::ostream err(errSharesOut ? static_cast<std::streambuf*>(&outBuffer) : &errBuffer);
    quorvane::cli::Streams streams{.in = std::cin,
                                   .out = out,
                                   .err = err,
                                   .errIsTerminal = isatty(STDERR_FILENO) == 1,
                                   .inIsTerminal = isatty(STDIN_FILENO) == 1,
                                   .inFd = STDIN_FILENO,
                                   .outIsTerminal = isatty(STDOUT_FILENO) == 1,
                                   .outError = [&outBuffer] { return outBuffer.error(); },
                                   .catchSignals = true,
                                   .errSharesOut = errSharesOut};
    return quorvane::cli::runCommand(args, quorvane::programState(), streams);
}
