// quorvane-cli as a process on the fixtures of tests/fixtures/readers: each
// spreadsheet and statement answers with the rows the user sees in it, the
// sums file in its own dialect, and the messages naming kinds and files.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <tuple>
#include <string>
#include <vector>

#include "cli/byte_source.h"
#include "tests/cli/fixtures.h"
#include "tests/cli/run_program.h"
#include "tests/support/row_name.h"

namespace {

using quorvane::testing::lines;
using quorvane::testing::ProgramRun;
using quorvane::testing::runProgram;
using quorvane::testing::summary;

using quorvane::testing::fixture;
using quorvane::testing::shown;

// A folder of its own for the files a case writes, removed afterwards.
class Folder {
public:
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvane-kinds-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~Folder() { std::filesystem::remove_all(path_); }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    std::string write(const std::string& name, const std::string& bytes) const {
        const std::string path = path_ + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

private:
    std::string path_;
};

struct KindRun {
    std::string name;
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;
};

void PrintTo(const KindRun& c, std::ostream* os) { *os << c.name; }

class FileKindRun : public ::testing::TestWithParam<KindRun> {};

TEST_P(FileKindRun, WritesExactlyThisAndExits) {
    const KindRun& c = GetParam();
    const ProgramRun run = runProgram(c.args);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.status, c.status);
}

// The statements' entries: 1 a credit of 200.75, 2 a debit of 45.10, and
// the reversal of 2 (row 4 in camt, whose entry 3 is pending; row 3
// elsewhere); 200.75 - 45.10 = 155.65 is rows 1 and 2 only.
const std::string kRowsOneAndTwo = lines({"1: 200.75", "2: -45.10", "-----"});

// The payments sheet against itself: its amounts are its sums.
const std::string kSameSheet = lines({"Sum 1 (row 2): 200.75", "2: 200.75", "Status: matched", "-----",
                                      "Sum 2 (row 3): 0.3", "3: 0.30", "Status: matched", "-----", "Unused:", "-----",
                                      "Sums matched: 2 of 2", "Assignment: best"});

KindRun statementRun(const std::string& name, const std::string& file, const std::string& total,
                     const std::string& combinations) {
    return {name, {"--input=" + fixture(file), "--sum=155.65", "--rows", "--max=1"}, 0,
            kRowsOneAndTwo + summary(total, "155.65", combinations, "Success"), ""};
}

INSTANTIATE_TEST_SUITE_P(
    Issue32_Kinds, FileKindRun,
    ::testing::Values(
        // The ledger's items are rows 4, 5, 7, 8 and 10, as the spreadsheet shows them.
        // Its TOTAL row is left out as a CSV text's is.
        KindRun{"XlsxByHeaderName", {"--input=" + fixture("ledger.xlsx"), "--column=Amount", "--sum=200.75", "--rows"}, 0,
                lines({"4: 120.50", "5: 80.25", "-----"}) + summary("246.15", "200.75", "31 of 31", "Success"),
                "quorvane-cli: left out row 11 (\"TOTAL\"), a total or balance; --keep-total-rows keeps it\n"},
        KindRun{"XlsxKeepingItsTotalRow",
                {"--input=" + fixture("ledger.xlsx"), "--column=Amount", "--keep-total-rows", "--sum=200.75", "--rows"}, 0,
                lines({"4: 120.50", "5: 80.25", "-----"}) + summary("492.25", "200.75", "63 of 63", "Success"), ""},
        KindRun{"OdsWithoutItsTotal",
                {"--input=" + fixture("ledger.ods"), "--column=Amount", "--skip-rows=total", "--sum=0.30", "--rows"}, 0,
                lines({"7: 0.10", "8: 0.20", "-----"}) + summary("246.15", "0.30", "31 of 31", "Success"), ""},
        KindRun{"FormulaByItsStoredValue",
                {"--input=" + fixture("ledger.xlsx"), "--column=Amount", "--skip-rows=total", "--sum=45.10", "--rows"}, 0,
                lines({"10: 45.10", "-----"}) + summary("246.15", "45.10", "31 of 31", "Success"), ""},
        KindRun{"NumberCellsWithTheDecimalInForce",
                {"--input=" + fixture("ledger.xlsx"), "--column=Amount", "--decimal=,", "--sum=200,75", "--rows",
                 "--records=..5"},
                0, lines({"4: 120,50", "5: 80,25", "-----"}) + summary("200,75", "200,75", "3 of 3", "Success"), ""},
        KindRun{"SheetByName", {"--input=" + fixture("ledger.ods"), "--sheet=Payments", "--column=Paid", "--sum=0.3",
                                "--rows"},
                0, lines({"3: 0.30", "-----"}) + summary("201.05", "0.30", "3 of 3", "Success"), ""},
        statementRun("Camt053Version02", "camt053_v02.xml", "201.05", "12 of 15"),
        statementRun("Camt053Version04", "camt053_v04.xml", "201.05", "12 of 15"),
        statementRun("Camt053Version08", "camt053_v08.xml", "201.05", "12 of 15"),
        statementRun("Camt054Version08", "camt054_v08.xml", "201.05", "12 of 15"),
        statementRun("Mt940", "statement.mt940", "189.05", "28 of 31"),
        statementRun("OfxVersion1", "statement_v1.ofx", "201.05", "12 of 15"),
        statementRun("OfxVersion2", "statement_v2.ofx", "201.05", "12 of 15"),
        // The sums of a bank statement against the ledger: the debit finds nothing.
        KindRun{"StatementAsTheSums",
                {"--input=" + fixture("ledger.xlsx"), "--column=Amount", "--skip-rows=total",
                 "--sums-input=" + fixture("camt053_v08.xml"), "--rows"},
                1,
                lines({"Sum 1 (row 1): 200.75", "4: 120.50", "5: 80.25", "Status: matched", "-----",
                       "Sum 2 (row 2): -45.10", "Status: no match", "-----", "Sum 3 (row 4): 45.10", "10: 45.10",
                       "Status: matched", "-----", "Sum 4 (row 5): 0.30", "7: 0.10", "8: 0.20", "Status: matched",
                       "-----", "Unused:", "-----", "Sums matched: 3 of 4", "Assignment: best"}),
                ""},
        KindRun{"SumsOfTheSameSheet",
                {"--input=" + fixture("ledger.ods"), "--sheet=Payments", "--column=Paid", "--sums-column=Paid", "--rows"},
                0, kSameSheet, ""},
        KindRun{"CsvGivenForASpreadsheet",
                {"--csv", "--input=" + fixture("ledger.ods"), "--column=Amount", "--sum=0.3", "--rows", "--max=1",
                 "--records=7..8"},
                0, lines({"7: 0.10", "8: 0.20", "-----"}) + summary("0.30", "0.30", "0 of 3", "Success"),
                "quorvane-cli: " + shown("ledger.ods") + " is an ods spreadsheet: read as one, not as CSV\n"},
        KindRun{"ArchiveForcedAsLines", {"--input-kind=lines", "--input=" + fixture("ledger.xlsx"), "--sum=1"}, 2, "",
                "quorvane-cli: cannot read " + shown("ledger.xlsx") +
                    " as a text of one amount a line: it is an xlsx workbook (leave out --input-kind to read it as one)\n"},
        KindRun{"KindForcedOtherwise", {"--input-kind=camt", "--input=" + fixture("statement_v2.ofx"), "--sum=1"}, 2, "",
                "quorvane-cli: cannot read " + shown("statement_v2.ofx") +
                    " as a camt bank statement: the XML is no camt statement: its root is <OFX>, without a camt.05x "
                    "namespace\n"},
        KindRun{"NoSuchSheet", {"--input=" + fixture("ledger.xlsx"), "--sheet=Ledger", "--sum=1"}, 2, "",
                "quorvane-cli: cannot read " + shown("ledger.xlsx") +
                    " as an xlsx workbook: no sheet is named \"Ledger\"; the sheets are \"Open items\", \"Payments\"\n"},
        KindRun{"NoSuchStatementColumn", {"--input=" + fixture("statement.mt940"), "--column=Betrag", "--sum=1"}, 2, "",
                "quorvane-cli: no column is named \"Betrag\"; the columns are \"amount\", \"date\", \"value_date\", "
                "\"reference\", \"name\", \"id\"\n"},
        KindRun{"StatementTextIsNoAmount",
                {"--input=" + fixture("statement_v1.ofx"), "--column=name", "--sum=1", "--records=2..2"}, 2, "",
                "quorvane-cli: row 2 \"Cyd Supplies & Sons\" not added: an amount holds only digits, \".\" and \"-\"\n"}),
    quorvane::testsupport::rowName<KindRun>);

// The sums file in a dialect of its own, and the messages that name it.
TEST(Issue32_SumsFile, HasItsOwnDelimiterDecimalAndEncoding) {
    Folder folder;
    // Latin-1: "Beträge" with the byte E4.
    const std::string sums = folder.write("payments.csv", "Ref;Betr\xE4ge\r\nR-1;200,75\r\nR-2;0,30\r\n");
    const ProgramRun run = runProgram({"--input=" + fixture("ledger.ods"), "--column=Amount", "--skip-rows=total",
                                       "--sums-input=" + sums, "--sums-delimiter=;", "--sums-decimal=,",
                                       "--sums-encoding=latin1", "--sums-column=Betr\xC3\xA4ge", "--format=json"});
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              lines({R"({"number":1,"sum":"200,75","sum_row":2,"status":"matched","rows":[4,5],"texts":["120.5","80.25"],)"
                     R"("values":["120.50","80.25"],"total":"200.75","collides_with":[],"candidates":1})",
                     R"({"number":2,"sum":"0,30","sum_row":3,"status":"matched","rows":[7,8],"texts":["0.1","0.2"],)"
                     R"("values":["0.10","0.20"],"total":"0.30","collides_with":[],"candidates":1})",
                     R"({"summary":true,"sums":2,"matched":2,"unused_rows":[10],"unused_texts":["45.1"],"proven":true,)"
                     R"("ambiguity_complete":true})"}));
    EXPECT_EQ(run.status, 0);
}

struct SumsFileCase {
    std::string name;
    std::string file;
    std::vector<std::string> args;
    std::string err;  // after "quorvane-cli: " and the file's path
};

void PrintTo(const SumsFileCase& c, std::ostream* os) { *os << c.name; }

class SumsFileMessage : public ::testing::TestWithParam<SumsFileCase> {};

TEST_P(SumsFileMessage, NamesTheFile) {
    const SumsFileCase& c = GetParam();
    Folder folder;
    const std::string path = folder.write("payments.csv", c.file);
    std::vector<std::string> args{"--input=" + fixture("ledger.ods"), "--column=Amount", "--skip-rows=total",
                                  "--sums-input=" + path};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProgramRun run = runProgram(args);
    EXPECT_EQ(run.err, "quorvane-cli: " + path + c.err + "\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.status, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Issue32_SumsFile, SumsFileMessage,
    ::testing::Values(
        SumsFileCase{"UnclosedQuote", "Paid\n200.75\n\"x\n", {"--sums-column=Paid"},
                     " row 3: not CSV: a quoted field has no closing quote, or a quote stands inside an unquoted field "
                     "or after a closing quote"},
        SumsFileCase{"NotCleaned", "Paid\n200.75\nabc\n", {"--sums-column=Paid", "--clean"},
                     " row 3 \"abc\" not read: not a number"},
        SumsFileCase{"NoSuchColumn", "Paid\n200.75\n", {"--sums-column=Bezahlt"},
                     ": no record has a cell \"Bezahlt\"; row 1, the record with the most cells, holds \"Paid\""},
        SumsFileCase{"LongLine", "1\n" + std::string(1100000, '1') + "\n", {},
                     " line 2: a line longer than 1 MiB is no sum"}),
    quorvane::testsupport::rowName<SumsFileCase>);

TEST(Issue32_SumsFile, ASumThatIsNoNumberIsNamedByItsRow) {
    Folder folder;
    const std::string path = folder.write("payments.csv", "Paid\n200.75\nabc\n");
    const ProgramRun run =
        runProgram({"--input=" + fixture("ledger.ods"), "--column=Amount", "--skip-rows=total", "--sums-input=" + path,
                    "--sums-column=Paid"});
    EXPECT_EQ(run.err, "quorvane-cli: " + path + " row 3 \"abc\": 'abc' is not a valid floating point value.\n");
    EXPECT_EQ(run.status, 2);
}

TEST(Issue32_Usage, OptionsOfFilesNeedTheirFiles) {
    for (const auto& [args, message] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"--sum=1", "--sheet=2"}, "\"--sheet\" is for a spreadsheet: it needs \"--input\""},
             {{"--sum=1", "--sums-decimal=,"}, "\"--sums-decimal\" is for the file of --sums-input: it needs \"--sums-input\""},
             {{"--sum=1", "--input-kind=xls"}, "\"--input-kind\" is lines, csv, xlsx, ods, camt, mt940 or ofx, not \"xls\""},
             {{"--sum=1", "--csv", "--input-kind=ods"}, "\"--csv\" and \"--input-kind=ods\" cannot be given together"},
         }) {
        const ProgramRun run = runProgram(args);
        EXPECT_EQ(run.err, "quorvane-cli: " + message +
                               "\nusage: quorvane-cli --sum=TEXT [--variance=TEXT] [--max=N] [--] [AMOUNT ...]\n"
                               "Try \"quorvane-cli --help\" for more.\n");
        EXPECT_EQ(run.status, 2);
    }
}

TEST(Issue32_Unreadable, OldWorkbookAndPdfSayWhatToDo) {
    Folder folder;
    const std::string xls = folder.write("old.xls", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0\xbe", 11));
    const std::string pdf = folder.write("statement.pdf", "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n");
    for (const auto& [path, args, what] : std::vector<std::tuple<std::string, std::vector<std::string>, std::string>>{
             {xls, {"--csv", "--column=Amount"},
              "an Excel 97-2003 workbook (.xls) or another Office 97-2003 file: save it as .xlsx, .ods or CSV"},
             {pdf, {}, "a PDF document: export the statement as camt, MT940, OFX or CSV"}}) {
        std::vector<std::string> all{"--input=" + path, "--sum=1"};
        all.insert(all.end(), args.begin(), args.end());
        const ProgramRun run = runProgram(all);
        EXPECT_EQ(run.err, "quorvane-cli: cannot read " + quorvane::cli::fileName(path) + ": it is " + what + "\n");
        EXPECT_EQ(run.status, 2);
    }
}

// A statement has no total rows: an entry whose text begins "Balance" or
// "Total" is an entry like any other.
TEST(Issue32_Statement, EntriesNamedLikeTotalsAreKept) {
    Folder folder;
    const std::string path = folder.write("statement.mt940", ":20:X\n:61:2403010301C10,00NTRFNONREF\n:86:Balance transfer\n"
                                                             ":61:2403010301D2,50NTRFNONREF\n:86:Total fee\n");
    const ProgramRun run = runProgram({"--input=" + path, "--sum=7.50", "--rows"});
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, lines({"1: 10.00", "2: -2.50", "-----"}) + summary("7.50", "7.50", "3 of 3", "Success"));
    EXPECT_EQ(run.status, 0);
}

TEST(Issue32_Lines, ColumnOfATextOfLinesNamesItsKind) {
    Folder folder;
    const std::string path = folder.write("amounts.txt", "12.50\n7\n");
    const ProgramRun run = runProgram({"--input=" + path, "--column=2", "--sum=1"});
    EXPECT_EQ(run.err, "quorvane-cli: \"--column\" needs \"--csv\": " + quorvane::cli::fileName(path) +
                           " is a text of one amount a line\n");
    EXPECT_EQ(run.status, 2);
}

}  // namespace

namespace {

// Standard input: a statement told by its content; a workbook's column
// needs the kind said (the options are checked before anything is read).
TEST(Issue32_StandardInput, IsToldByItsContent) {
    for (const auto& [file, args, out] : std::vector<std::tuple<std::string, std::vector<std::string>, std::string>>{
             {"ledger.xlsx", {"--input-kind=xlsx", "--column=Amount", "--skip-rows=total", "--sum=200.75", "--rows", "--max=1"},
              lines({"4: 120.50", "5: 80.25", "-----"}) + summary("246.15", "200.75", "28 of 31", "Success")},
             {"statement_v1.ofx", {"--sum=155.65", "--rows", "--max=1"},
              kRowsOneAndTwo + summary("201.05", "155.65", "12 of 15", "Success")},
             // Standard input read once, for the amounts and the sums.
             {"ledger.ods", {"--input-kind=ods", "--sheet=Payments", "--column=Paid", "--sums-column=Paid", "--rows"},
              kSameSheet}}) {
        quorvane::testing::ProgramSetup setup;
        setup.args = args;
        setup.inputPath = fixture(file);
        const ProgramRun run = runProgram(setup);
        EXPECT_EQ(run.err, "") << file;
        EXPECT_EQ(run.out, out) << file;
        EXPECT_EQ(run.status, 0) << file;
    }
}

}  // namespace
