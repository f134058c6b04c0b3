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
    // A message names the file as the user typed it.
    for (std::size_t at; (at = run.err.find(path)) != std::string::npos;) run.err.replace(at, path.size(), "export.csv");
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

// UTF-16 little-endian with its byte-order mark, of an ASCII text.
std::string utf16(const std::string& ascii, bool mark = true) {
    std::string bytes = mark ? "\xFF\xFE" : "";
    for (char c : ascii) bytes += std::string{c, '\0'};
    return bytes;
}

const std::string kNotAmountChars = "an amount holds only digits, \".\" and \"-\"";

// A failed search's csv output is still a CSV text: its header.
INSTANTIATE_TEST_SUITE_P(CsvHeader, Issue23_Exports, ::testing::Values(
    ExportCase{"HeaderBeforeAnAmountError", "b\n10\n" + kTenTo39 + "\n", {"quorvane-cli", "--csv", "--column=b",
               "--format=csv", "--sum=30", "--input=export.csv"}, 2, "match,combination,rows,texts,values,total\n",
               cli("row 3 \"" + kTenTo39 + "\": Floating point overflow.")},
    ExportCase{"NearestHeaderBeforeAnOverflow", kTenTo38 + "\n-" + kTenTo38 + "\n" + kTenTo38 + "\n",
               {"quorvane-cli", "--nearest=1", "--format=csv", "--sum=0", "--input=export.csv"}, 2,
               "nearest,combination,rows,texts,values,total,difference,matches\n",
               cli("the total of a combination, or its difference from the sum: Floating point overflow.")}),
    [](const auto& row) { return std::string(row.param.name); });

const std::string kLedger = "Konto,Betrag\nA,100\nB,200\nC,300\nTOTAL,600\n";
const std::string kLedgerMatches = lines({"4: 300.00", "-----", "2: 100.00", "3: 200.00", "-----"}) +
                                   summary("600.00", "300.00", "7 of 7", "Success");

// A totals row left out by its text or by the rows taken; a header below
// an export's account lines.
INSTANTIATE_TEST_SUITE_P(RowsTaken, Issue23_Exports, ::testing::Values(
    ExportCase{"TotalsRowSkippedByItsText", kLedger, {"quorvane-cli", "--csv", "--column=Betrag", "--skip-rows=total",
               "--rows", "--sum=300", "--input=export.csv"}, 0, kLedgerMatches, ""},
    ExportCase{"TotalsRowLeftOutByTheRecords", kLedger, {"quorvane-cli", "--csv", "--column=Betrag",
               "--records=2..4", "--rows", "--sum=300", "--input=export.csv"}, 0, kLedgerMatches, ""},
    ExportCase{"RecordsWithAnOpenStart", kLedger, {"quorvane-cli", "--csv", "--column=2", "--records=..4", "--rows",
               "--sum=300", "--input=export.csv"}, 2, "",
               cli("row 1 \"Betrag\" not added: " + kNotAmountChars)},
    ExportCase{"TotalLineOfLineInput", "100\n200\n Total \n", {"quorvane-cli", "--skip-rows=TOTAL", "--rows",
               "--sum=300", "--input=export.csv"}, 0,
               lines({"1: 100.00", "2: 200.00", "-----"}) + summary("300.00", "300.00", "3 of 3", "Success"), ""},
    ExportCase{"HeaderBelowAPreamble",
               "Kontonummer;DE12 3456\nZeitraum;01.01.-31.01.\n\nBuchungstag;Verwendungszweck;Betrag (EUR)\n"
               "02.01.;Miete;-1.608,49\n03.01.;Gehalt;2.500,00\n04.01.;Gebuehr;-391,51\n",
               {"quorvane-cli", "--csv", "--delimiter=;", "--column=betrag (eur)", "--clean", "--decimal=,", "--rows",
                "--sum=-2000", "--input=export.csv"}, 0,
               lines({"5: -1608,49", "7: -391,51", "-----"}) + summary("500,00", "-2000,00", "7 of 7", "Success"), ""},
    ExportCase{"HeaderNowhereListsTheLikelyHeader",
               "Kontonummer;DE12 3456\n\nBuchungstag;Verwendungszweck;Betrag (EUR)\n02.01.;Miete;-1.608,49\n",
               {"quorvane-cli", "--csv", "--delimiter=;", "--column=Amount", "--sum=1", "--input=export.csv"}, 2, "",
               cli("no record has a cell \"Amount\"; row 3, the record with the most cells, holds \"Buchungstag\", "
                   "\"Verwendungszweck\", \"Betrag (EUR)\"")}),
    [](const auto& row) { return std::string(row.param.name); });

// Exports in other encodings than UTF-8.
INSTANTIATE_TEST_SUITE_P(Encodings, Issue23_Exports, ::testing::Values(
    ExportCase{"Latin1GermanBank", "Buchung;Betrag\nMiete;1.608,49 EUR\nGeb\xFChr;391,51 EUR\n",
               {"quorvane-cli", "--csv", "--encoding=latin1", "--delimiter=;", "--column=Betrag", "--clean",
                "--decimal=,", "--rows", "--sum=2000", "--input=export.csv"}, 0,
               lines({"2: 1608,49", "3: 391,51", "-----"}) + summary("2000,00", "2000,00", "3 of 3", "Success"), ""},
    ExportCase{"Latin1WithoutTheOptionSaysWhich", "Buchung;Betrag\nMiete;1.608,49 EUR\nGeb\xFChr;391,51 EUR\n",
               {"quorvane-cli", "--csv", "--delimiter=;", "--column=Betrag", "--clean", "--decimal=,", "--sum=2000",
                "--input=export.csv"}, 2, "",
               cli("row 3, column 1: the byte \\xfc is not UTF-8 text (save the export as UTF-8, or name its "
                   "encoding: --encoding=latin1, --encoding=cp1252, ...)")},
    ExportCase{"Cp1252EuroSigns", "Amount\n\"1,608.49 \x80\"\n\x80 391.51\n",
               {"quorvane-cli", "--csv", "--encoding=cp1252", "--column=Amount", "--clean", "--rows", "--sum=2000",
                "--input=export.csv"}, 0,
               lines({"2: 1608.49", "3: 391.51", "-----"}) + summary("2000.00", "2000.00", "3 of 3", "Success"), ""},
    ExportCase{"Cp1252ByteWithoutACharacter", "Amount\n1\x81\n", {"quorvane-cli", "--csv", "--encoding=cp1252",
               "--sum=1", "--input=export.csv"}, 2, "",
               cli("cannot read \"export.csv\" as cp1252: the byte \\x81 at offset 8 is no cp1252 character")},
    ExportCase{"Utf16WithItsMark", utf16("Amount\r\n10\r\n20\r\n"), {"quorvane-cli", "--csv", "--encoding=utf-16",
               "--column=Amount", "--rows", "--sum=30", "--input=export.csv"}, 0,
               lines({"2: 10.00", "3: 20.00", "-----"}) + summary("30.00", "30.00", "3 of 3", "Success"), ""},
    ExportCase{"Utf16LinesWithItsMark", utf16("10\n20\n"), {"quorvane-cli", "--encoding=UTF-16", "--sum=30",
               "--input=export.csv"}, 0,
               lines({"10.00", "20.00", "-----"}) + summary("30.00", "30.00", "3 of 3", "Success"), ""},
    ExportCase{"Utf16WithoutItsMark", utf16("10\n", false), {"quorvane-cli", "--encoding=utf-16", "--sum=10",
               "--input=export.csv"}, 2, "",
               cli("cannot read \"export.csv\" as utf-16: UTF-16 text begins with a byte-order mark; without one, "
                   "name its byte order: --encoding=utf-16le or --encoding=utf-16be")},
    ExportCase{"Utf16EndingInsideACharacter", utf16("10\n") + "1", {"quorvane-cli", "--encoding=utf-16",
               "--sum=10", "--input=export.csv"}, 2, "",
               cli("cannot read \"export.csv\" as utf-16: the text ends inside a character")}),
    [](const auto& row) { return std::string(row.param.name); });

const std::string kStatement = "Date,Description,Debit,Credit\n01.02.,Rent,1608.49,\n02.02.,Salary,,2500.00\n"
                               "03.02.,Fee,391.51,\n";

// Money out in one column, money in in another.
INSTANTIATE_TEST_SUITE_P(DebitAndCredit, Issue23_Exports, ::testing::Values(
    ExportCase{"DebitsNegative", kStatement, {"quorvane-cli", "--csv", "--column=Debit,Credit", "--rows", "--sum=-2000",
               "--input=export.csv"}, 0,
               lines({"2: -1608.49", "4: -391.51", "-----"}) + summary("500.00", "-2000.00", "7 of 7", "Success"), ""},
    ExportCase{"ByNumbers", kStatement, {"quorvane-cli", "--csv", "--column=3,4", "--header", "--format=json",
               "--max=1", "--sum=2108.49", "--variance=0.005", "--input=export.csv"}, 0,
               "{\"match\":1,\"combination\":6,\"rows\":[3,4],\"texts\":[\"2500.00\",\"391.51\"],"
               "\"values\":[\"2500.00\",\"-391.51\"],\"total\":\"2108.49\"}\n"
               "{\"summary\":true,\"total\":\"500.00\",\"combination_total\":\"2108.49\",\"combination\":"
               "\"1 of 7\",\"status\":\"Success\",\"matches\":1}\n", ""},
    ExportCase{"BothCellsFilled", kStatement + "04.02.,Oops,5,6\n", {"quorvane-cli", "--csv", "--column=Debit,Credit",
               "--sum=1", "--input=export.csv"}, 2, "",
               cli("row 5 \"5\" not added: the other amount column holds \"6\" as well; a row's amount is in one of "
                   "them")}),
    [](const auto& row) { return std::string(row.param.name); });

// The small things that trip people.
INSTANTIATE_TEST_SUITE_P(SmallThings, Issue23_Exports, ::testing::Values(
    ExportCase{"ByteOrderMarkOnLines", "\xEF\xBB\xBF" "10\n20\n", {"quorvane-cli", "--rows", "--sum=30",
               "--input=export.csv"}, 0,
               lines({"1: 10.00", "2: 20.00", "-----"}) + summary("30.00", "30.00", "3 of 3", "Success"), ""},
    ExportCase{"CarriageReturnsOnly", "10\r20\r30\r", {"quorvane-cli", "--rows", "--max=1", "--sum=30",
               "--input=export.csv"}, 0,
               lines({"3: 30.00", "-----"}) + summary("60.00", "30.00", "3 of 7", "Success"), ""},
    ExportCase{"SpacesOnlyCellIsEmpty", "a,b\n1,  \n2,5\n", {"quorvane-cli", "--csv", "--column=2", "--header",
               "--rows", "--sum=5", "--input=export.csv"}, 0,
               lines({"3: 5.00", "-----"}) + summary("5.00", "5.00", "1 of 1", "Success"), ""},
    ExportCase{"HeaderWithAColumnName", "Amount\n5\n", {"quorvane-cli", "--csv", "--header", "--column=Amount",
               "--sum=5", "--input=export.csv"}, 0, lines({"5.00", "-----"}) + summary("5.00", "5.00", "1 of 1",
               "Success"),
               cli("\"--header\" is not needed with --column=NAME: the header is the first record holding NAME")},
    ExportCase{"SemicolonsReadWithCommas", "Date;Amount\n2024-01-02;12.50\n", {"quorvane-cli", "--csv", "--column=2",
               "--delimiter=,", "--sum=12.50", "--input=export.csv"}, 2, "",
               cli("column 2 does not exist: no record has more than 1 field (a record of one cell holds \";\": "
                   "try --delimiter=\";\")")},
    ExportCase{"TabsReadWithCommasRefusesTheRow", "Date\tAmount\n2024-01-02\t12.50\n", {"quorvane-cli", "--csv",
               "--header", "--delimiter=,", "--sum=12.50", "--input=export.csv"}, 2, "",
               cli("row 2 \"2024-01-02\\t12.50\" not added: " + kNotAmountChars +
                   " (the record is one cell holding \"\\t\": try --delimiter=tab)")},
    ExportCase{"CreditAndDebitSuffixesAndACleanSum", "Amount\n1608.49 DR\n391.51 dr\n2500.00 CR\n",
               {"quorvane-cli", "--csv", "--column=Amount", "--clean", "--rows", "--sum=-2,000", "--variance=$0.00",
                "--input=export.csv"}, 0,
               lines({"2: -1608.49", "3: -391.51", "-----"}) + summary("500.00", "-2000.00", "7 of 7", "Success"), ""},
    ExportCase{"UsDollarsAndTheMinusSign", "US$1,200.00\n\xE2\x88\x92" "200.00\n", {"quorvane-cli", "--clean",
               "--rows", "--sum=US$1,000", "--input=export.csv"}, 0,
               lines({"1: 1200.00", "2: -200.00", "-----"}) + summary("1000.00", "1000.00", "3 of 3", "Success"), ""},
    ExportCase{"CleanSumThatIsNoAmount", "10\n", {"quorvane-cli", "--clean", "--sum=1,60", "--input=export.csv"}, 2,
               "", cli("--sum \"1,60\" not taken: the thousands separators do not group the digits in threes")}),
    [](const auto& row) { return std::string(row.param.name); });

// The README's three commands on files of the shapes it names.
INSTANTIATE_TEST_SUITE_P(Readme, Issue23_Exports, ::testing::Values(
    ExportCase{"GermanBankInLatin1",
               "Kontoinhaber;M\xFCller\nIBAN;DE12 3456\n\nBuchungstag;Verwendungszweck;Betrag\n"
               "02.01.;Miete;-1.608,49\n03.01.;Geh\xE4lt;2.500,00\n04.01.;Geb\xFChr;-391,51\n",
               {"quorvane-cli", "--csv", "--input=export.csv", "--encoding=latin1", "--delimiter=;", "--column=Betrag",
                "--clean", "--decimal=,", "--rows", "--sum=-2000"}, 0,
               lines({"5: -1608,49", "7: -391,51", "-----"}) + summary("500,00", "-2000,00", "7 of 7", "Success"), ""},
    ExportCase{"LedgerWithATotalRow", "Account,Amount\nA,100.00\nB,200.00\nC,300.00\nTOTAL,600.00\n",
               {"quorvane-cli", "--csv", "--input=export.csv", "--column=Amount", "--skip-rows=total", "--rows",
                "--sum=300"}, 0, kLedgerMatches, ""},
    ExportCase{"StatementWithDebitAndCredit",
               "Date,Description,Debit,Credit\n01.02.,Rent,\"$1,608.49\",\n02.02.,Salary,,\"$2,500.00 CR\"\n"
               "03.02.,Fee,$391.51,\n",
               {"quorvane-cli", "--csv", "--input=export.csv", "--column=Debit,Credit", "--clean", "--rows",
                "--sum=-2000"}, 0,
               lines({"2: -1608.49", "4: -391.51", "-----"}) + summary("500.00", "-2000.00", "7 of 7", "Success"), ""}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(Issue23_WhichAmount, AnArgumentIsNamedByItsPosition) {
    const ProgramRun run = runInProcess({"--sum=30"}, {"10", kTenTo39, "20"});
    EXPECT_EQ(run.err, cli("amount 2 \"" + kTenTo39 + "\": Floating point overflow."));
    EXPECT_EQ(run.status, 2);
}

}  // namespace
