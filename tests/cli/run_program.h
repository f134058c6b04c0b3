#pragma once
// Runs the built quorvane-cli as a separate process, the way a script does.

#include <gtest/gtest.h>
#include <sys/types.h>

#include <functional>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::testing {

struct ProgramRun {
    int status = -1;  // the exit status; -1 when the program did not exit normally
    std::string out;  // all of standard output
    std::string err;  // all of standard error
    int signal = 0;   // the signal that ended it, when one did
};

// Starts the program with `args` (after the program name), `input` on standard
// input and the locale "C" (so "." is the decimal separator), waits for it and
// returns what it wrote. Standard input, output and error are files, never a
// terminal.
ProgramRun runProgram(const std::vector<std::string>& args, const std::string& input = "",
                      const std::vector<std::string>& environment = {"LC_ALL=C"});

// The same with standard error going into the same file as standard output
// (2>&1): `out` holds both, in the order written, and `err` is empty.
ProgramRun runProgramMerged(const std::vector<std::string>& args, const std::string& input = "");

// A run with its standard streams set up otherwise.
struct ProgramSetup {
    std::vector<std::string> args;
    std::string input;                       // standard input, as a file holding this
    std::optional<std::string> inputPath;    // standard input opened from this path instead
    bool inputClosed = false;                // standard input closed (<&-)
    std::optional<std::string> outputPath;   // standard output to this path (not read back)
    bool outputClosed = false;               // standard output closed (>&-)
    std::optional<std::string> errorPath;    // standard error to this path (not read back)
    std::vector<std::string> environment{"LC_ALL=C"};
    // Signals set to their default action in the program (as `env
    // --default-signal` does), and signals it starts with ignored (as under
    // nohup); the others it inherits from this process.
    std::vector<int> defaultSignals;
    std::vector<int> ignoredSignals;
    // A program that starts quorvane-cli with the arguments after its own
    // (e.g. {"/usr/bin/prlimit", "--as=100000000"}); empty starts it directly.
    std::vector<std::string> launcher;
    // Called once the program has started, with its process id and the file
    // its standard output goes to (while it runs).
    std::function<void(pid_t pid, const std::string& outputFile)> whileRunning;
};

// Runs the program as set up; `status` is the exit status (-1 when it did not
// exit normally), `out` and `err` what it wrote where they are files of the run.
ProgramRun runProgram(const ProgramSetup& setup);

// Runs the command in this process, as the program's main() does but with a
// fresh state and string streams: `options`, then `amounts`, as its
// arguments and `input` as standard input (neither is a terminal).
ProgramRun runInProcess(std::vector<std::string> options, const std::vector<std::string>& amounts = {},
                        const std::string& input = "");

// The lines, each ending in "\n", joined: lines({"a", "b"}) == "a\nb\n".
std::string lines(const std::vector<std::string>& each);

// The summary's four lines: summary("60.00", "30.00", "7 of 7", "Success")
// == "Total: 60.00\nCombination total: 30.00\nCombination: 7 of 7\nStatus: Success\n".
std::string summary(const std::string& total, const std::string& combinationTotal, const std::string& combination,
                    const std::string& status);

// One row of a table of whole runs: the arguments and standard input, and
// exactly what the program must write and its exit status.
struct ProcessCase {
    const char* name;
    std::vector<std::string> args;
    std::string input;  // standard input
    int status;
    std::string out;
    std::string err;
};
void PrintTo(const ProcessCase& c, std::ostream* os);
std::string processCaseName(const ::testing::TestParamInfo<ProcessCase>& row);
// Runs the row's program (runProgram) and expects its output, errors and status.
void expectRunAsCase(const ProcessCase& c);

}  // namespace quorvane::testing

// A suite of ProcessCase rows (instantiated with INSTANTIATE_TEST_SUITE_P):
// each row is run and compared exactly, as "Suite.WritesExactlyThisAndExits".
#define QUORVANE_PROCESS_CASE_SUITE(Suite)                                       \
    class Suite : public ::testing::TestWithParam<::quorvane::testing::ProcessCase> {}; \
    TEST_P(Suite, WritesExactlyThisAndExits) { ::quorvane::testing::expectRunAsCase(GetParam()); }
