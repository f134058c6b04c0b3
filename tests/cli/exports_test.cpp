// quorvane-cli on export files shaped like the ones banks and ledgers write:
// each row is a file the test writes, the command a user would type for it,
// and exactly what must come out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/cli/run_program.h"

namespace {

using quorvane::testing::lines;
using quorvane::testing::ProgramRun;
using quorvane::testing::runInProcess;

struct ExportCase {
    const char* name;
    std::string file;                  // the bytes of export.csv
    std::vector<std::string> command;  // as typed; "export.csv" is the file above
    int status;
    std::string out;
    std::string err;
};

void PrintTo(const ExportCase& c, std::ostream* os) { *os << c.name; }

class Issue23_Exports : public ::testing::TestWithParam<ExportCase> {};

// Writes the file into a folder of its own and runs the command on it.
ProgramRun runOnFile(const ExportCase& c) {
    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / (std::string("quorvane-export-") + c.name);
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "export.csv").string();
    std::ofstream(path, std::ios::binary) << c.file;
    std::vector<std::string> args;
    for (const std::string& arg : c.command) {
        if (arg == "quorvane-cli") continue;
        args.push_back(arg == "--input=export.csv" ? "--input=" + path : arg);
    }
    ProgramRun run = runInProcess(args);
    std::filesystem::remove_all(folder);
    return run;
}

TEST_P(Issue23_Exports, WritesExactlyThisAndExits) {
    const ExportCase& c = GetParam();
    const ProgramRun run = runOnFile(c);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.status, c.status);
}

std::string summary(const std::string& total, const std::string& combinationTotal, const std::string& combination,
                    const std::string& status) {
    return lines({"Total: " + total, "Combination total: " + combinationTotal, "Combination: " + combination,
                  "Status: " + status});
}

const std::string kNotANumber = "' is not a valid floating point value.";
// 10^39 fits the wider type but not the 48-bit real (up to about 1.7 * 10^38).
const std::string kTenTo39 = "1" + std::string(39, '0');
const std::string kTenTo38 = "1" + std::string(38, '0');

std::string cli(const std::string& message) { return lines({"quorvane-cli: " + message}); }

// Every message about an amount says where it stands and what it says.
INSTANTIATE_TEST_SUITE_P(WhichAmount, Issue23_Exports, ::testing::Values(
    ExportCase{"CsvRowThatIsNoNumber", "a,b\n1,10\n2,20\n3,1/2\n",
               {"quorvane-cli", "--csv", "--column=b", "--sum=30", "--input=export.csv"}, 2, "",
               cli("row 4 \"1/2\": '1/2" + kNotANumber)},
    ExportCase{"CsvRowOutOfRange", "b\n10\n" + kTenTo39 + "\n", {"quorvane-cli", "--csv", "--column=b", "--sum=30",
               "--input=export.csv"}, 2, "", cli("row 3 \"" + kTenTo39 + "\": Floating point overflow.")},
    ExportCase{"LineOutOfRange", "10\n\n" + kTenTo39 + "\n", {"quorvane-cli", "--sum=30", "--input=export.csv"}, 2, "",
               cli("line 3 \"" + kTenTo39 + "\": Floating point overflow.")},
    ExportCase{"TheTotalOfTheAmountsOutOfRange", kTenTo38 + "\n" + kTenTo38 + "\n", {"quorvane-cli", "--sum=30", "--input=export.csv"},
               2, "", cli("the total of the amounts up to line 2 \"" + kTenTo38 + "\": Floating point overflow.")},
    ExportCase{"CleanedRowNamedAsWritten", "Amount\n\"$1,0/0\"\n", {"quorvane-cli", "--csv", "--column=Amount",
               "--clean", "--sum=1", "--input=export.csv"}, 2, "",
               cli("row 2 \"$1,0/0\" not added: not a number")},
    ExportCase{"VarianceOutOfRange", "10\n", {"quorvane-cli", "--sum=10", "--variance=" + kTenTo39, "--input=export.csv"}, 2,
               "", cli("--variance \"" + kTenTo39 + "\": Floating point overflow.")},
    ExportCase{"SumOutOfRange", "10\n", {"quorvane-cli", "--sum=" + kTenTo39, "--input=export.csv"}, 2, "",
               cli("--sum \"" + kTenTo39 + "\": Floating point overflow.")}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(Issue23_WhichAmount, AnArgumentIsNamedByItsPosition) {
    const ProgramRun run = runInProcess({"--sum=30"}, {"10", kTenTo39, "20"});
    EXPECT_EQ(run.err, cli("amount 2 \"" + kTenTo39 + "\": Floating point overflow."));
    EXPECT_EQ(run.status, 2);
}

}  // namespace
