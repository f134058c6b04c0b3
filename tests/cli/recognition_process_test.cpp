// quorvane-cli reading a CSV text as it is: its separator and its UTF-16 or
// Windows-1252 encoding recognised, its totals and balances left out, every
// refusal with the option that fixes it, and the habits of Unix tools.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "tests/cli/run_program.h"

namespace {

using quorvane::testing::expectRunAsCase;
using quorvane::testing::lines;
using quorvane::testing::ProcessCase;
using quorvane::testing::ProgramRun;
using quorvane::testing::runProgram;
using quorvane::testing::summary;

std::string cli(const std::string& message) { return "quorvane-cli: " + message + "\n"; }

// UTF-16 little-endian with its byte-order mark, of an ASCII text.
std::string utf16(const std::string& ascii) {
    std::string bytes = "\xFF\xFE";
    for (char c : ascii) bytes += std::string{c, '\0'};
    return bytes;
}

const std::string kSemicolonNote = cli("reading \";\"-separated fields; --delimiter=\";\" says so");
const std::string kNotAmountChars = "an amount holds only digits, \".\" and \"-\"";
// A German bank's export: ";" between the fields, "," before the cents.
const std::string kDateAmount = "Date;Amount\n2024-01-02;-187,40\n2024-01-03;12,00\n";
const std::string kSplitCents =
    " looks like the cents of \"2024-01-02;-187,40\" split at its decimal comma: the fields are separated by "
    "\";\" (--delimiter=\";\") and \",\" is the decimal separator (--decimal=,)";

class Issue32_Run : public ::testing::TestWithParam<ProcessCase> {};
TEST_P(Issue32_Run, WritesExactlyThisAndExits) { expectRunAsCase(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Separators, Issue32_Run, ::testing::Values(
    ProcessCase{"SemicolonsRecognised", {"--csv", "--column=Amount", "--decimal=,", "--rows", "--sum=-175,40"},
                kDateAmount, 0, lines({"2: -187,40", "3: 12,00", "-----"}) +
                summary("-175,40", "-175,40", "3 of 3", "Success"), kSemicolonNote},
    // The case that was read silently wrong: now the separator is right,
    // and the comma of the cents is named with its option.
    ProcessCase{"DateAmountStopsAtTheDecimalComma", {"--csv", "--column=2", "--header", "--sum=-175.40"},
                kDateAmount, 2, "", kSemicolonNote + cli("row 2 \"-187,40\" not added: " + kNotAmountChars +
                " (the decimal separator in force is \".\"; with --decimal=, \"-187,40\" is read as a number)")},
    ProcessCase{"SplitCentsStopTheCommand", {"--csv", "--delimiter=,", "--column=2", "--header", "--sum=40"},
                kDateAmount, 2, "", cli("row 2 \"40\"" + kSplitCents)},
    ProcessCase{"SplitCentsWithoutAHeader", {"--csv", "--column=2", "--skip-invalid", "--sum=40"},
                "2024-01-02;-187,40\n2024-01-03;12,00\n", 2, "", cli("row 1 \"40\"" + kSplitCents)},
    ProcessCase{"TheFirstPartOfASplitNumber", {"--csv", "--sum=40"}, "2024-01-02;-187,40\n", 2, "",
                cli("row 1 \"2024-01-02;-187\" looks like a part of \"2024-01-02;-187,40\" split at its decimal "
                    "comma: the fields are separated by \";\" (--delimiter=\";\") and \",\" is the decimal "
                    "separator (--decimal=,)")},
    ProcessCase{"TabsRecognised", {"--csv", "--header", "--column=2", "--sum=12.50"},
                "Date\tAmount\n2024-01-02\t12.50\n", 0, lines({"12.50", "-----"}) +
                summary("12.50", "12.50", "1 of 1", "Success"),
                cli("reading tab-separated fields; --delimiter=tab says so")},
    ProcessCase{"CommasNeedNoNote", {"--csv", "--column=Amount", "--sum=10"}, "Date,Amount\n2024-01-02,10\n", 0,
                lines({"10.00", "-----"}) + summary("10.00", "10.00", "1 of 1", "Success"), ""},
    ProcessCase{"AQuotedSemicolonIsNoSeparator", {"--csv", "--column=Amount", "--sum=10"},
                "Text,Amount\n\"a;b\",10\n", 0,
                lines({"10.00", "-----"}) + summary("10.00", "10.00", "1 of 1", "Success"), ""}),
    quorvane::testing::processCaseName);

INSTANTIATE_TEST_SUITE_P(Encodings, Issue32_Run, ::testing::Values(
    ProcessCase{"Utf16CsvWithoutEncoding", {"--csv", "--column=Amount", "--sum=10"}, utf16("Amount\r\n10\r\n"), 0,
                lines({"10.00", "-----"}) + summary("10.00", "10.00", "1 of 1", "Success"), ""},
    ProcessCase{"Utf16LinesWithoutEncoding", {"--sum=30"}, utf16("10\n20\n"), 0,
                lines({"10.00", "20.00", "-----"}) + summary("30.00", "30.00", "3 of 3", "Success"), ""},
    ProcessCase{"EuroSignOfCp1252NamesCp1252First", {"--csv", "--header", "--sum=10"}, "Betrag\n\x80 10\n", 2, "",
                cli("row 2, column 1: the byte \\x80 is not UTF-8 text (save the export as UTF-8, or name its "
                    "encoding: --encoding=cp1252, --encoding=latin1, ...)")},
    ProcessCase{"LatinLetterNamesLatin1First", {"--csv", "--sum=10"}, "Caf\xE9\n10\n", 2, "",
                cli("row 1, column 1: the byte \\xe9 is not UTF-8 text (save the export as UTF-8, or name its "
                    "encoding: --encoding=latin1, --encoding=cp1252, ...)")}),
    quorvane::testing::processCaseName);

// Every label of a total or a balance, in the cases exports write them.
const std::string kLedger =
    "Konto,Betrag\nA,100\nB,200\nTotal:,300\nGRAND TOTAL,300\nSubtotal,300\nSumme,300\nsaldo,300\n"
    "Opening balance,300\nClosing Balance,300\nTotal AR,300\nBalance,300\nTotals brought,5\n";
const std::string kLedgerNote =
    cli("left out rows 4 (\"Total:\"), 5 (\"GRAND TOTAL\"), 6 (\"Subtotal\"), 7 (\"Summe\"), 8 (\"saldo\"), "
        "9 (\"Opening balance\"), 10 (\"Closing Balance\"), 11 (\"Total AR\") and 12 (\"Balance\"), totals or "
        "balances; --keep-total-rows keeps them");

INSTANTIATE_TEST_SUITE_P(Totals, Issue32_Run, ::testing::Values(
    ProcessCase{"TotalsAndBalancesLeftOut", {"--csv", "--column=Betrag", "--rows", "--sum=305"}, kLedger, 0,
                lines({"2: 100.00", "3: 200.00", "13: 5.00", "-----"}) +
                summary("305.00", "305.00", "7 of 7", "Success"), kLedgerNote},
    ProcessCase{"KeepTotalRows", {"--csv", "--column=Betrag", "--keep-total-rows", "--count",
                "--sum=300"}, "Konto,Betrag\nA,100\nB,200\nTOTAL,300\n", 0, lines({"Matches: 2", "Status: Success"}),
                ""},
    ProcessCase{"OneTotalRow", {"--csv", "--column=2", "--header", "--count", "--sum=300"},
                "Konto;Betrag\nA;100\nB;200\nTOTAL;300\n", 0, lines({"Matches: 1", "Status: Success"}),
                kSemicolonNote + cli("left out row 4 (\"TOTAL\"), a total or balance; --keep-total-rows keeps it")},
    ProcessCase{"TotalsOutsideTheRecordsNeedNoNote", {"--csv", "--column=Betrag", "--records=..3", "--count",
                "--sum=300"}, "Konto,Betrag\nA,100\nB,200\nTOTAL,300\n", 0,
                lines({"Matches: 1", "Status: Success"}), ""},
    // The totals row holds a total of the open items and one of the payments:
    // neither is an amount nor a sum.
    ProcessCase{"TotalsRowOfAStatement", {"--csv", "--column=Open", "--sums-column=Paid"},
                "Item,Open,Paid\nA,10,30\nB,20,\nTotal,30,30\n", 0,
                lines({"Sum 1: 30", "10.00", "20.00", "Status: matched", "-----", "Unused:", "-----",
                       "Sums matched: 1 of 1", "Assignment: best"}),
                cli("left out row 4 (\"Total\"), a total or balance; --keep-total-rows keeps it")},
    ProcessCase{"SkipRowsTwice", {"--csv", "--column=Betrag", "--skip-rows=void", "--skip-rows=Storno", "--count",
                "--sum=300"}, "Konto,Betrag\nA,100\nVOID,50\nB,200\nstorno,100\n", 0,
                lines({"Matches: 1", "Status: Success"}), ""}),
    quorvane::testing::processCaseName);

INSTANTIATE_TEST_SUITE_P(Fixes, Issue32_Run, ::testing::Values(
    ProcessCase{"MoneyWithSignsNamesClean", {"--sum=84.20", "£84.20"}, "", 2, "",
                cli("amount 1 \"£84.20\" not added: " + kNotAmountChars +
                    " (with --clean \"£84.20\" is read as 84.20)")},
    ProcessCase{"DecimalCommaNamesDecimal", {"--sum=1"}, "-187,40\n", 2, "",
                cli("line 1 \"-187,40\" not added: " + kNotAmountChars +
                    " (the decimal separator in force is \".\"; with --decimal=, \"-187,40\" is read as a number)")},
    ProcessCase{"GermanThousandsNameBoth", {"--sum=1", "1.234,56"}, "", 2, "",
                cli("amount 1 \"1.234,56\" not added: " + kNotAmountChars +
                    " (with --clean --decimal=, \"1.234,56\" is read as 1234,56)")},
    ProcessCase{"SlashIsNoLongerListed", {"--sum=1", "x"}, "", 2, "",
                cli("amount 1 \"x\" not added: " + kNotAmountChars)},
    ProcessCase{"LimitAtItsMost", {"--limit=40", "--sum=1", "--skip-invalid", "1", "2", "3", "4", "5", "6", "7", "8",
                "9", "10", "11", "12", "13", "14", "15", "16", "17", "18", "19", "20", "21", "22", "23", "24", "25", "26",
                "27", "28", "29", "30", "31", "32", "33", "34", "35", "36", "37", "38", "39", "40", "41"}, "", 0,
                lines({"1.00", "-----"}) + summary("820.00", "1.00", "1099511627775 of 1099511627775", "Success"),
                cli("amount 41 \"41\" not added: Maximum number of items reached (the limit in force is 40 amounts; "
                    "--limit=N takes up to 10000)")},
    ProcessCase{"HeaderReadAsASumNamesSumsColumn", {"--csv", "--column=Open", "--sums-column=2"},
                "Open,Paid\n10,30\n20,\n", 2, "",
                cli("sum 1 \"Paid\": 'Paid' is not a valid floating point value. (a header? --sums-column=Paid "
                    "reads the sums below it)")},
    ProcessCase{"StatementAmountKeepsItsRow", {"--sums=13.16;1", "--", "1/2", "13.16"}, "", 2, "",
                cli("amount 1 \"1/2\": '1/2' is not a valid floating point value.")},
    ProcessCase{"StatementRowOfACsvAmount", {"--csv", "--sums=10"}, "10\n1/2\n", 2, "",
                cli("row 2 \"1/2\": '1/2' is not a valid floating point value.")},
    ProcessCase{"DebitColumnIsNegative", {"--csv", "--column=Debit,Credit", "--sum=500"},
                "Debit,Credit\n500,\n,20\n", 1, summary("-480.00", "0", "3", "Solution Not Found"),
                cli("no match: --column=Debit,Credit takes the \"Debit\" amounts as negative, so money paid out is "
                    "a negative sum (--sum=-500)")},
    ProcessCase{"DebitColumnOfAStatement", {"--csv", "--column=Debit,Credit", "--sums=20;500"},
                "Debit,Credit\n500,\n,20\n", 1,
                lines({"Sum 1: 20", "20.00", "Status: matched", "-----", "Sum 2: 500", "Status: no match", "-----",
                       "Unused:", "-500.00", "-----", "Sums matched: 1 of 2", "Assignment: best"}),
                cli("no match: --column=Debit,Credit takes the \"Debit\" amounts as negative, so money paid out is "
                    "a negative sum (--sums=-500)")},
    ProcessCase{"NegativeSumNeedsNoNote", {"--csv", "--column=Debit,Credit", "--sum=-5"},
                "Debit,Credit\n500,\n,20\n", 1, summary("-480.00", "0", "3", "Solution Not Found"), ""}),
    quorvane::testing::processCaseName);

// ---- Habits of Unix tools ---------------------------------------------------

INSTANTIATE_TEST_SUITE_P(UnixHabits, Issue32_Run, ::testing::Values(
    ProcessCase{"ShortHelp", {"-h"}, "", 0, quorvane::cli::helpText(), ""},
    ProcessCase{"ShortHelpAfterOptions", {"--sum=1", "-h", "5"}, "", 0, quorvane::cli::helpText(), ""},
    ProcessCase{"ShortVersion", {"-V"}, "", 0, quorvane::cli::versionText(), ""},
    ProcessCase{"DashHAfterDashDashIsAnAmount", {"--sum=1", "--", "-h"}, "", 2, "",
                cli("amount 1 \"-h\" not added: " + kNotAmountChars + " (options begin with \"--\")")},
    ProcessCase{"DashIsStandardInput", {"--sum=30", "-"}, "10\n20\n", 0,
                lines({"10.00", "20.00", "-----"}) + summary("30.00", "30.00", "3 of 3", "Success"), ""},
    ProcessCase{"InputDashIsStandardInput", {"--csv", "--input=-", "--sum=30"}, "10\n20\n", 0,
                lines({"10.00", "20.00", "-----"}) + summary("30.00", "30.00", "3 of 3", "Success"), ""},
    ProcessCase{"DashAmongAmountsStaysAnAmount", {"--sum=5", "--skip-invalid", "5", "-"}, "", 0,
                lines({"5.00", "-----"}) + summary("5.00", "5.00", "1 of 1", "Success"),
                cli("amount 2 \"-\" not added: '-' is not a valid floating point value.")},
    ProcessCase{"DashAndInputTogether", {"--input=a.txt", "-"}, "", 2, "",
                cli("\"--input\" given twice (\"-\" is --input=-)") +
                lines({quorvane::cli::usageLine(), "Try \"quorvane-cli --help\" for more."})}),
    quorvane::testing::processCaseName);

// The sums column of a Latin-1 --input file is read in its encoding too, and
// a UTF-16 sums file by its byte-order mark.
TEST(Issue32_Encodings, SumsFilesAreReadAsTheAmounts) {
    const std::string dir = ::testing::TempDir() + "/quorvane-sums-" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/ledger.csv") << "Offen;Bezahlt\xE4\n10;30\n20;\n";
    std::ofstream(dir + "/sums.txt") << utf16("30\r\n");
    const ProgramRun latin = runProgram({"--csv", "--encoding=latin1", "--input=" + dir + "/ledger.csv",
                                         "--column=Offen", "--sums-column=Bezahlt\xC3\xA4"});
    const ProgramRun wide = runProgram({"--sums-input=" + dir + "/sums.txt", "10", "20"});
    std::filesystem::remove_all(dir);
    const std::string matched = lines({"Sum 1: 30", "10.00", "20.00", "Status: matched", "-----", "Unused:", "-----",
                                       "Sums matched: 1 of 1", "Assignment: best"});
    EXPECT_EQ(latin.out, matched);
    EXPECT_EQ(latin.err, kSemicolonNote);
    EXPECT_EQ(latin.status, 0);
    EXPECT_EQ(wide.out, matched);
    EXPECT_EQ(wide.err, "");
    EXPECT_EQ(wide.status, 0);
}

TEST(Issue32_UnixHabits, AnAmountThatNamesAFileGetsTheHint) {
    const std::string file = ::testing::TempDir() + "/quorvane-ledger-" + std::to_string(getpid()) + ".csv";
    std::ofstream(file) << "10\n";
    const ProgramRun run = runProgram({"--sum=10", file});
    std::filesystem::remove(file);
    EXPECT_EQ(run.err, cli("amount 1 \"" + file + "\" not added: " + kNotAmountChars +
                           " (a file of that name exists: --input=" + file + " reads it)"));
    EXPECT_EQ(run.status, 2);
}

TEST(Issue32_UnixHabits, HelpIsGroupedAndEndsWithTheManPage) {
    const std::string help = quorvane::cli::helpText();
    std::size_t at = 0;
    for (const char* group : {"\nSearch:\n  --sum=TEXT", "\n\nInput:\n  --csv", "\n\nOutput:\n  --format=",
                              "\n\nStatements (several sums):\n  --sums=", "\n\nBatches:\n  --jobs",
                              "\n\n  --help, -h", "\n  --version, -V"}) {
        const std::size_t found = help.find(group, at);
        EXPECT_NE(found, std::string::npos) << group;
        if (found != std::string::npos) at = found;
    }
    EXPECT_TRUE(help.ends_with("\n\nSee man quorvane-cli\n")) << help;
    EXPECT_EQ(help.find("\"/\""), std::string::npos);
}

// The man page as man(1) shows it in a narrow terminal: no word hyphenated
// (U+2010 at a line's end), no line broken after a "-" of an option, and
// every example command on one line, as it can be copied.
TEST(Issue32_ManPage, NoOptionOrExampleIsBrokenInANarrowTerminal) {
    if (!std::filesystem::exists(QUORVANE_MAN_PAGE)) GTEST_SKIP() << "the man page is not built (no scdoc)";
    if (std::system("command -v man >/dev/null 2>&1") != 0) GTEST_SKIP() << "man is not installed";
    FILE* pipe = popen("MANWIDTH=40 MAN_KEEP_FORMATTING= man -l '" QUORVANE_MAN_PAGE "' 2>/dev/null", "r");
    ASSERT_NE(pipe, nullptr);
    std::string shown;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) shown.append(buffer, got);
    pclose(pipe);
    ASSERT_GT(shown.size(), 10000u);
    std::vector<std::string> shownLines;
    for (std::size_t start = 0; start < shown.size();) {
        const std::size_t end = std::min(shown.find('\n', start), shown.size());
        shownLines.push_back(shown.substr(start, end - start));
        start = end + 1;
    }
    for (const std::string& line : shownLines) {
        EXPECT_FALSE(line.ends_with("\u2010")) << line;
        const bool brokenAfterHyphen = line.size() >= 2 && line.back() == '-' && line[line.size() - 2] != '-' &&
                                       line[line.size() - 2] != ' ';
        EXPECT_FALSE(brokenAfterHyphen) << line;
    }
    std::ifstream source(QUORVANE_MAN_SOURCE);
    int examples = 0;
    for (std::string line; std::getline(source, line);) {
        if (!line.starts_with("$ ")) continue;
        ++examples;
        EXPECT_NE(shown.find(line), std::string::npos) << line;
    }
    EXPECT_GE(examples, 8);
}

}  // namespace
