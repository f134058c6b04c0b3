// The bash completion of quorvane-cli, run in bash with bash-completion loaded.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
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

}  // namespace
