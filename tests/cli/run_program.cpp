#include "tests/cli/run_program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "cli/command.h"
#include "core/state.h"
#include "tests/support/row_name.h"

#ifndef QUORVANE_CLI_PROGRAM
#error "QUORVANE_CLI_PROGRAM must name the built quorvane-cli"
#endif

namespace quorvane::testing {
namespace {

// A file in the temporary folder, removed when this goes out of scope.
class TempFile {
public:
    TempFile() {
        std::string pattern = "/tmp/quorvane-cli-test-XXXXXX";
        int fd = mkstemp(pattern.data());
        if (fd < 0) throw std::runtime_error("mkstemp failed");
        close(fd);
        path_ = pattern;
    }
    ~TempFile() { std::remove(path_.c_str()); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    const std::string& path() const { return path_; }
    void write(const std::string& text) const { std::ofstream(path_, std::ios::binary) << text; }
    std::string read() const {
        std::ifstream in(path_, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        return all.str();
    }

private:
    std::string path_;
};

std::vector<char*> pointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& t : texts) pointers.push_back(t.data());
    pointers.push_back(nullptr);
    return pointers;
}

ProgramRun spawn(const ProgramSetup& setup, bool merged) {
    TempFile in, out, err;
    in.write(setup.input);

    std::vector<std::string> argv = setup.launcher;
    argv.push_back(QUORVANE_CLI_PROGRAM);
    argv.insert(argv.end(), setup.args.begin(), setup.args.end());
    std::vector<std::string> envp = setup.environment;
    std::vector<char*> argvPointers = pointersTo(argv);
    std::vector<char*> envPointers = pointersTo(envp);

    const std::string outPath = setup.outputPath.value_or(out.path());
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    if (setup.inputClosed)
        posix_spawn_file_actions_addclose(&files, STDIN_FILENO);
    else
        posix_spawn_file_actions_addopen(&files, STDIN_FILENO, setup.inputPath.value_or(in.path()).c_str(),
                                         O_RDONLY, 0);
    if (setup.outputClosed)
        posix_spawn_file_actions_addclose(&files, STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_TRUNC, 0);
    if (merged)
        posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
    else
        posix_spawn_file_actions_addopen(&files, STDERR_FILENO, setup.errorPath.value_or(err.path()).c_str(),
                                         O_WRONLY | O_TRUNC | O_NOCTTY, 0);
    // Dispositions: the default ones as asked; the ignored ones are set here
    // around the start (an ignored signal stays ignored across exec).
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal : setup.defaultSignals) sigaddset(&defaults, signal);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    std::vector<struct sigaction> before(setup.ignoredSignals.size());
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    for (std::size_t i = 0; i < setup.ignoredSignals.size(); ++i) sigaction(setup.ignoredSignals[i], &ignore, &before[i]);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, argv[0].c_str(), &files, &attributes, argvPointers.data(), envPointers.data());
    for (std::size_t i = 0; i < setup.ignoredSignals.size(); ++i) sigaction(setup.ignoredSignals[i], &before[i], nullptr);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) throw std::runtime_error("cannot start " + argv[0]);
    if (setup.whileRunning) setup.whileRunning(pid, outPath);

    int wstatus = 0;
    while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
    }
    ProgramRun run;
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    run.signal = WIFSIGNALED(wstatus) ? WTERMSIG(wstatus) : 0;
    if (!setup.outputPath) run.out = out.read();
    if (!setup.errorPath) run.err = err.read();
    return run;
}

}  // namespace

ProgramRun runProgram(const std::vector<std::string>& args, const std::string& input,
                      const std::vector<std::string>& environment) {
    ProgramSetup setup;
    setup.args = args;
    setup.input = input;
    setup.environment = environment;
    return spawn(setup, false);
}

ProgramRun runProgramMerged(const std::vector<std::string>& args, const std::string& input) {
    ProgramSetup setup;
    setup.args = args;
    setup.input = input;
    return spawn(setup, true);
}

ProgramRun runProgram(const ProgramSetup& setup) { return spawn(setup, false); }

ProgramRun runInProcess(std::vector<std::string> options, const std::vector<std::string>& amounts,
                        const std::string& input) {
    options.insert(options.end(), amounts.begin(), amounts.end());
    const std::vector<std::string_view> args(options.begin(), options.end());
    std::istringstream in(input);
    std::ostringstream out, err;
    ReconcileState state;
    const int status = cli::runCommand(args, state, {.in = in, .out = out, .err = err});
    return {status, out.str(), err.str()};
}

std::string lines(const std::vector<std::string>& each) {
    std::string all;
    for (const std::string& line : each) all += line + "\n";
    return all;
}

std::string summary(const std::string& total, const std::string& combinationTotal, const std::string& combination,
                    const std::string& status) {
    return lines({"Total: " + total, "Combination total: " + combinationTotal, "Combination: " + combination,
                  "Status: " + status});
}

void PrintTo(const ProcessCase& c, std::ostream* os) { *os << c.name; }

std::string processCaseName(const ::testing::TestParamInfo<ProcessCase>& row) { return testsupport::rowName(row); }

void expectRunAsCase(const ProcessCase& c) {
    const ProgramRun run = runProgram(c.args, c.input);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.status, c.status);
}

}  // namespace quorvane::testing
