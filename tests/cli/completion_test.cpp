// The bash completion of quorvane-cli, run in bash with bash-completion loaded.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/arguments.h"

namespace {

const char* const kBashCompletion = "/usr/share/bash-completion/bash_completion";

// The completions bash offers for the words of a command line (the last word
// is the one being completed).
std::vector<std::string> completions(const std::string& words) {
    const std::string program = std::filesystem::path(QUORVANE_CLI_PROGRAM).parent_path().string();
    const std::filesystem::path script =
        std::filesystem::path(::testing::TempDir()) / ("quorvane-completion-" + std::to_string(getpid()) + ".sh");
    {
        std::ofstream(script) << "source " << kBashCompletion << "\n"
                              << "source '" << QUORVANE_COMPLETION << "'\n"
                              << "PATH='" << program << "':$PATH\n"
                              << "COMP_WORDS=(" << words << ")\n"
                              << "COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n"
                              << "COMP_LINE=\"${COMP_WORDS[*]}\"; COMP_POINT=${#COMP_LINE}\n"
                              << "_quorvane_cli quorvane-cli \"${COMP_WORDS[-1]}\" \"${COMP_WORDS[-2]}\"\n"
                              << "printf '%s\\n' \"${COMPREPLY[@]}\"\n";
    }
    std::vector<std::string> offered;
    FILE* pipe = popen(("bash '" + script.string() + "' 2>/dev/null").c_str(), "r");
    if (pipe) {
        char line[512];
        while (std::fgets(line, sizeof line, pipe)) {
            std::string word(line);
            if (!word.empty() && word.back() == '\n') word.pop_back();
            if (!word.empty()) offered.push_back(word);
        }
        pclose(pipe);
    }
    std::filesystem::remove(script);
    return offered;
}

class Issue11_Completion : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kBashCompletion)) GTEST_SKIP() << "bash-completion is not installed";
    }
};

TEST_F(Issue11_Completion, OffersEveryOptionOfTheProgram) {
    EXPECT_EQ(completions("quorvane-cli --"), quorvane::cli::optionNames());
}

TEST_F(Issue11_Completion, OffersTheValuesOfAnOption) {
    EXPECT_EQ(completions("quorvane-cli --format=j"), (std::vector<std::string>{"json"}));
    EXPECT_EQ(completions("quorvane-cli --decimal ''"), (std::vector<std::string>{".", ","}));
    EXPECT_EQ(completions("quorvane-cli --sum="), (std::vector<std::string>{}));
    EXPECT_EQ(completions("quorvane-cli --encoding=c"), (std::vector<std::string>{"cp1252"}));
}

TEST_F(Issue11_Completion, Issue32_OffersTheKindsAndTheSumsFilesDialect) {
    EXPECT_EQ(completions("quorvane-cli --input-kind=o"), (std::vector<std::string>{"ods", "ofx"}));
    EXPECT_EQ(completions("quorvane-cli --input-kind m"), (std::vector<std::string>{"mt940"}));
    EXPECT_EQ(completions("quorvane-cli --sums-decimal="), (std::vector<std::string>{".", ","}));
    EXPECT_EQ(completions("quorvane-cli --sums-delimiter=t"), (std::vector<std::string>{"tab"}));
    EXPECT_EQ(completions("quorvane-cli --sums-encoding=l"), (std::vector<std::string>{"latin1"}));
    EXPECT_EQ(completions("quorvane-cli --sheet="), (std::vector<std::string>{}));
}

// ---- The columns of the --input file, and the zsh and fish completions ----

// The output of a shell script run with the built program on its PATH, one
// line a word.
std::vector<std::string> outputOf(const std::string& shell, const std::string& script) {
    const std::string program = std::filesystem::path(QUORVANE_CLI_PROGRAM).parent_path().string();
    const std::filesystem::path file =
        std::filesystem::path(::testing::TempDir()) / ("quorvane-completion-" + std::to_string(getpid()) + ".script");
    const bool fish = shell.starts_with("fish");
    std::ofstream(file) << (fish ? "set PATH '" + program + "' $PATH\n" : "PATH='" + program + "':$PATH\n") << script;
    std::vector<std::string> offered;
    FILE* pipe = popen((shell + " '" + file.string() + "' 2>/dev/null").c_str(), "r");
    if (pipe) {
        char line[512];
        while (std::fgets(line, sizeof line, pipe)) {
            std::string word(line);
            if (!word.empty() && word.back() == '\n') word.pop_back();
            if (!word.empty()) offered.push_back(word);
        }
        pclose(pipe);
    }
    std::filesystem::remove(file);
    return offered;
}

bool installed(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

std::string completionFile(const std::string& name) {
    return (std::filesystem::path(QUORVANE_COMPLETION).parent_path() / name).string();
}

// A bank export with an account line above its header, and one with commas.
class Issue32_Columns : public Issue11_Completion {
protected:
    void SetUp() override {
        Issue11_Completion::SetUp();
        if (IsSkipped()) return;
        dir_ = std::filesystem::path(::testing::TempDir()) / ("quorvane-columns-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        std::ofstream(dir_ / "export.csv") << "\xEF\xBB\xBF" "Konto;DE12\r\nBuchungstag;Verwendungszweck;\"Betrag (EUR)\";Saldo\r\n"
                                              "02.01.;Miete;-1.608,49;5\r\n";
        std::ofstream(dir_ / "ledger.csv") << "Date,Amount,Balance\n2024-01-02,10,10\n";
    }
    void TearDown() override {
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    std::filesystem::path dir_;
};

TEST_F(Issue32_Columns, BashCompletesTheHeaderOfTheInput) {
    EXPECT_EQ(completions("quorvane-cli --csv --input=" + path("export.csv") + " --column=B"),
              (std::vector<std::string>{"Buchungstag", "Betrag\\ \\(EUR\\)"}));
    EXPECT_EQ(completions("quorvane-cli --csv --input " + path("ledger.csv") + " --sums-column ''"),
              (std::vector<std::string>{"Date", "Amount", "Balance"}));
    EXPECT_EQ(completions("quorvane-cli --csv --column=A"), (std::vector<std::string>{}));
}

TEST_F(Issue32_Columns, ZshOffersOptionsValuesAndColumns) {
    if (!installed("zsh")) GTEST_SKIP() << "zsh is not installed";
    // compadd and compset as the completion system runs them, reduced to
    // printing what is offered.
    const std::string stubs =
        "compadd() { while [[ $# -gt 0 && $1 != -- ]]; do shift; done; shift; print -rl -- \"$@\"; }\n"
        "compset() { PREFIX=${PREFIX#*=}; }\n"
        "_files() { print -r -- '(files)'; }\n"
        "source '" + completionFile("_quorvane-cli") + "' >/dev/null\n";
    const auto offered = [&](const std::string& words, const std::string& prefix) {
        return outputOf("zsh -f", stubs + "words=(" + words + "); CURRENT=${#words}; PREFIX='" + prefix +
                                      "'\n_quorvane-cli\n");
    };
    EXPECT_EQ(offered("quorvane-cli --csv --input=" + path("export.csv") + " --column=", "--column="),
              (std::vector<std::string>{"Buchungstag", "Verwendungszweck", "Betrag (EUR)", "Saldo"}));
    EXPECT_EQ(offered("quorvane-cli --format=", "--format="), (std::vector<std::string>{"text", "csv", "json"}));
    std::vector<std::string> options = offered("quorvane-cli --", "--");
    std::vector<std::string> expected = quorvane::cli::optionNames();
    std::stable_partition(expected.begin(), expected.end(), [](const std::string& o) { return o.ends_with('='); });
    EXPECT_EQ(options, expected);
}

TEST_F(Issue32_Columns, FishOffersOptionsValuesAndColumns) {
    if (!installed("fish")) GTEST_SKIP() << "fish is not installed";
    const auto offered = [&](const std::string& line) {
        std::vector<std::string> words = outputOf(
            "fish --no-config", "source '" + completionFile("quorvane-cli.fish") + "'\ncomplete -C '" + line + "'\n");
        for (std::string& w : words) w = w.substr(0, w.find('\t'));
        return words;
    };
    EXPECT_EQ(offered("quorvane-cli --csv --input=" + path("ledger.csv") + " --column="),
              (std::vector<std::string>{"--column=Amount", "--column=Balance", "--column=Date"}));
    EXPECT_EQ(offered("quorvane-cli --format=j"), (std::vector<std::string>{"--format=json"}));
    EXPECT_EQ(offered("quorvane-cli --keep-t"), (std::vector<std::string>{"--keep-total-rows"}));
}

}  // namespace
