// quorvane-cli: the reconciliation search from a terminal or a script.
#include <unistd.h>

#include <iostream>

#include "amount/text.h"
#include "cli/arguments.h"
#include "cli/command.h"
#include "core/state.h"

int main(int argc, char** argv) {
    // Amounts are read with the decimal separator of the user's regional settings, as in the window.
    quorvane::refreshDecimalSeparator();
    auto args = quorvane::cli::argumentsOf(argc, argv);
    quorvane::cli::Streams streams{std::cin, std::cout, std::cerr, isatty(STDERR_FILENO) == 1,
                                   isatty(STDIN_FILENO) == 1};
    return quorvane::cli::runCommand(args, quorvane::programState(), streams);
}
