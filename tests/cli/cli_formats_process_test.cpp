// quorvane-cli as a process on real exports: CSV input, cleaning, refused
// rows, the csv and json output read back against the text output, and the
// decimal separator under a German locale.
#include <csv.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/run_program.h"

namespace {

using quorvane::testing::lines;
using quorvane::testing::ProgramRun;
using quorvane::testing::runProgram;

using Case = quorvane::testing::ProcessCase;
using quorvane::testing::summary;

class CsvExport : public ::testing::TestWithParam<Case> {};

TEST_P(CsvExport, WritesExactlyThisAndExits) {
    quorvane::testing::expectRunAsCase(GetParam());
}

const std::string kBank = "\"Date\",\"Payee\",\"Amount\"\r\n"
                          "\"2024-01-02\",\"Rent, \"\"Main St\"\"\",\"$1,608.49\"\r\n"
                          "\"2024-01-03\",\"Fee\",\"$391.51\"\r\n"
                          "\"2024-01-04\",\"Refund\",\"($1,608.49)\"\r\n";

INSTANTIATE_TEST_SUITE_P(Issue11_Exports, CsvExport, ::testing::Values(
    Case{"QuotedBankExportByHeaderName", {"--csv", "--column=Amount", "--clean", "--rows", "--sum=2000"}, kBank, 0,
         lines({"2: 1608.49", "3: 391.51", "-----"}) + summary("391.51", "2000.00", "7 of 7", "Success"), ""},
    Case{"HeaderByNumberWithByteOrderMark", {"--csv", "--column=2", "--header", "--rows", "--sum=30"},
         "\xEF\xBB\xBF" "id,amount\n1,10\n2,20\n3,30\n", 0,
         lines({"4: 30.00", "-----", "2: 10.00", "3: 20.00", "-----"}) + summary("60.00", "30.00", "7 of 7", "Success"), ""},
    Case{"SemicolonsAndGermanThousands", {"--csv", "--delimiter=;", "--column=Betrag", "--clean", "--decimal=,",
                                          "--rows", "--sum=2000"},
         "Buchung;Betrag\n1;1.608,49 €\n2;391,51 EUR\n", 0,
         lines({"2: 1608,49", "3: 391,51", "-----"}) + summary("2000,00", "2000,00", "3 of 3", "Success"), ""},
    Case{"ParenthesesTrailingSignAndSpaces", {"--csv", "--clean", "--rows", "--sum=0"},
         "(12.50)\n 12.50 \n7.25-\n\"USD 7.25\"\n", 0,
         lines({"1: -12.50", "2: 12.50", "3: -7.25", "4: 7.25", "-----", "3: -7.25", "4: 7.25", "-----",
                "1: -12.50", "2: 12.50", "-----"}) + summary("0.00", "0.00", "15 of 15", "Success"), ""},
    Case{"ThousandsWithApostrophesAndSpaces", {"--csv", "--clean", "--sum=2000000"}, "1'000'000\n\"1 000 000.00\"\n", 0,
         lines({"1000000.00", "1000000.00", "-----"}) + summary("2000000.00", "2000000.00", "3 of 3", "Success"), ""},
    Case{"EmptyCellsAndBlankLinesAreSkipped", {"--csv", "--column=2", "--rows", "--sum=5"}, "a,5\r\n\r\nb,\r\nc,\"\"\r\n", 0,
         lines({"1: 5.00", "-----"}) + summary("5.00", "5.00", "1 of 1", "Success"), ""},
    Case{"RefusedRowStopsTheCommand", {"--csv", "--column=Amount", "--sum=2000"}, kBank, 2, "",
         lines({"quorvane-cli: row 2 \"$1,608.49\" not added: an amount holds only digits, \".\" and \"-\" "
                "(with --clean \"$1,608.49\" is read as 1608.49)"})},
    Case{"SkipInvalidReportsEachRefusedRowAndSearchesTheRest", {"--csv", "--clean", "--skip-invalid", "--rows", "--sum=3"},
         "1\nabc\n0\n\"1,60\"\n2\n1e3\n", 0,
         lines({"1: 1.00", "5: 2.00", "-----"}) + summary("3.00", "3.00", "3 of 3", "Success"),
         lines({"quorvane-cli: row 2 \"abc\" not added: not a number",
                "quorvane-cli: row 3 \"0\" not added: \"0\" is not accepted as an amount",
                "quorvane-cli: row 4 \"1,60\" not added: the thousands separators do not group the digits in threes "
                "(the decimal separator in force is \".\"; with --decimal=, \"1,60\" is read as a number)",
                "quorvane-cli: row 6 \"1e3\" not added: not a number"})},
    Case{"SkipInvalidWithoutCleaningReportsANumberTheRunCannotRead", {"--skip-invalid", "--sum=3", "1", "-", "2",
                                                                      std::string(1, '1').append(39, '0')}, "", 0,
         lines({"1.00", "2.00", "-----"}) + summary("3.00", "3.00", "3 of 3", "Success"),
         lines({"quorvane-cli: amount 2 \"-\" not added: '-' is not a valid floating point value.",
                std::string("quorvane-cli: amount 4 \"1").append(39, '0').append("\" not added: Floating point overflow.")})},
    Case{"UnterminatedQuote", {"--csv", "--sum=1"}, "1\n\"2\n", 2, "",
         lines({"quorvane-cli: row 2: not CSV: a quoted field has no closing quote, or a quote stands inside an "
                "unquoted field or after a closing quote"})},
    Case{"ColumnThatDoesNotExist", {"--csv", "--column=4", "--sum=1"}, "1,2\n", 2, "",
         lines({"quorvane-cli: column 4 does not exist: no record has more than 2 fields"})},
    Case{"HeaderNameGivenTwice", {"--csv", "--column=Amount", "--sum=1"}, "Amount,Amount\n1,2\n", 2, "",
         lines({"quorvane-cli: row 1: the header names \"Amount\" twice (columns 1 and 2)"})},
    Case{"NotUtf8", {"--csv", "--sum=1"}, "1\n\xff\n", 2, "",
         lines({"quorvane-cli: row 2, column 1: the byte \\xff is not UTF-8 text (save the export as UTF-8, or name its encoding: --encoding=latin1, "
                "--encoding=cp1252, ...)"})},
    Case{"CsvWithAmountArgumentsIsAUsageError", {"--csv", "--sum=1", "5"}, "", 2, "",
         lines({"quorvane-cli: \"--csv\" reads the amounts, so none may be given as arguments",
                "usage: quorvane-cli --sum=TEXT [--variance=TEXT] [--max=N] [--] [AMOUNT ...]",
                "Try \"quorvane-cli --help\" for more."})},
    Case{"RowsOfLinesAndArguments", {"--rows", "--sum=3", "2", "5", "1"}, "", 0,
         lines({"1: 2.00", "3: 1.00", "-----"}) + summary("8.00", "3.00", "7 of 7", "Success"), ""},
    Case{"RowsOfStandardInputAreLineNumbers", {"--rows", "--sum=3"}, "2\n\n5\n1\n", 0,
         lines({"1: 2.00", "4: 1.00", "-----"}) + summary("8.00", "3.00", "7 of 7", "Success"), ""}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- csv and json read back against the text of the same search -------------

// The text output with --rows, as matches of "row: value" lines and the four summary values.
struct TextResult {
    std::vector<std::vector<std::pair<long, std::string>>> matches;
    std::vector<std::string> summary;
};

TextResult parseText(const std::string& out) {
    TextResult result;
    std::istringstream in(out);
    std::vector<std::pair<long, std::string>> current;
    for (std::string line; std::getline(in, line);) {
        if (line == "-----") {
            result.matches.push_back(current);
            current.clear();
        } else if (std::size_t colon = line.find(": "); line.rfind("Total: ", 0) == 0 ||
                                                       line.rfind("Combination", 0) == 0 ||
                                                       line.rfind("Status: ", 0) == 0) {
            result.summary.push_back(line.substr(colon + 2));
        } else {
            current.emplace_back(std::stol(line.substr(0, colon)), line.substr(colon + 2));
        }
    }
    return result;
}

std::vector<std::string> split(const std::string& text, char by) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, by)) parts.push_back(part);
    return parts;
}

// A CSV text as records of fields, by libcsv.
std::vector<std::vector<std::string>> parseCsv(const std::string& text) {
    struct Sink {
        std::vector<std::vector<std::string>> records{{}};
    } sink;
    csv_parser parser;
    csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI);
    auto field = [](void* data, std::size_t size, void* self) {
        static_cast<Sink*>(self)->records.back().emplace_back(static_cast<const char*>(data), size);
    };
    auto record = [](int, void* self) { static_cast<Sink*>(self)->records.emplace_back(); };
    EXPECT_EQ(csv_parse(&parser, text.data(), text.size(), field, record, &sink), text.size());
    EXPECT_EQ(csv_fini(&parser, field, record, &sink), 0);
    csv_free(&parser);
    sink.records.pop_back();
    return sink.records;
}

// A ledger with repeated amounts, so only the rows tell the matches apart,
// and texts that need cleaning and quoting.
const std::string kLedger = "Ref;Amount\n"
                            "A;\"$1,000.00\"\n"
                            "B;250.00\n"
                            "C;\" 250.00 \"\n"
                            "D;(250.00)\n"
                            "E;\"EUR 1'250.00\"\n"
                            "F;500.00-\n";
const std::map<long, std::string> kLedgerTexts = {{2, "$1,000.00"}, {3, "250.00"}, {4, " 250.00 "},
                                                  {5, "(250.00)"},  {6, "EUR 1'250.00"}, {7, "500.00-"}};
const std::vector<std::string> kLedgerArgs = {"--csv", "--delimiter=;", "--column=Amount", "--clean", "--sum=1250"};

std::vector<std::string> withFormat(std::vector<std::string> args, const std::string& option) {
    args.push_back(option);
    return args;
}

// Row r of the ledger is entry r - 2 of the list: its bit in K.
std::int64_t combinationOfRows(const std::vector<long>& rows) {
    std::int64_t k = 0;
    for (long row : rows) k |= std::int64_t{1} << (row - 2);
    return k;
}

TEST(Issue11_MachineOutput, JsonLinesAgreeFieldByFieldWithTheText) {
    ProgramRun text = runProgram(withFormat(kLedgerArgs, "--rows"), kLedger);
    ProgramRun json = runProgram(withFormat(kLedgerArgs, "--format=json"), kLedger);
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(json.status, text.status);
    EXPECT_EQ(json.err, "");
    TextResult expected = parseText(text.out);
    ASSERT_GT(expected.matches.size(), 3u);

    std::vector<std::string> objects = split(json.out, '\n');
    ASSERT_EQ(objects.size(), expected.matches.size() + 1);
    for (std::size_t m = 0; m < expected.matches.size(); ++m) {
        SCOPED_TRACE("match " + std::to_string(m + 1));
        nlohmann::json got = nlohmann::json::parse(objects[m]);
        EXPECT_EQ(got["match"], m + 1);
        std::vector<long> rows;
        for (std::size_t e = 0; e < expected.matches[m].size(); ++e) {
            const auto& [row, value] = expected.matches[m][e];
            EXPECT_EQ(got["rows"][e], row);
            EXPECT_EQ(got["values"][e], value);
            EXPECT_EQ(got["texts"][e], kLedgerTexts.at(row));
            rows.push_back(row);
        }
        EXPECT_EQ(got["rows"].size(), expected.matches[m].size());
        EXPECT_EQ(got["combination"], combinationOfRows(rows));
        if (m + 1 == expected.matches.size()) EXPECT_EQ(got["total"], expected.summary[1]);
        else EXPECT_EQ(got["total"], "1250.00");
    }
    nlohmann::json last = nlohmann::json::parse(objects.back());
    EXPECT_EQ(last["summary"], true);
    EXPECT_EQ(last["total"], expected.summary[0]);
    EXPECT_EQ(last["combination_total"], expected.summary[1]);
    EXPECT_EQ(last["combination"], expected.summary[2]);
    EXPECT_EQ(last["status"], expected.summary[3]);
    EXPECT_EQ(last["matches"], expected.matches.size());
}

TEST(Issue11_MachineOutput, CsvAgreesFieldByFieldWithTheText) {
    ProgramRun text = runProgram(withFormat(kLedgerArgs, "--rows"), kLedger);
    ProgramRun csv = runProgram(withFormat(kLedgerArgs, "--format=csv"), kLedger);
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(csv.status, text.status);
    EXPECT_EQ(csv.err, "");
    TextResult expected = parseText(text.out);

    std::vector<std::vector<std::string>> records = parseCsv(csv.out);
    ASSERT_EQ(records.size(), expected.matches.size() + 1);
    EXPECT_EQ(records[0], (std::vector<std::string>{"match", "combination", "rows", "texts", "values", "total"}));
    for (std::size_t m = 0; m < expected.matches.size(); ++m) {
        SCOPED_TRACE("match " + std::to_string(m + 1));
        const std::vector<std::string>& got = records[m + 1];
        ASSERT_EQ(got.size(), 6u);
        EXPECT_EQ(got[0], std::to_string(m + 1));
        std::vector<std::string> rows = split(got[2], ';'), texts = split(got[3], ';'), values = split(got[4], ';');
        ASSERT_EQ(rows.size(), expected.matches[m].size());
        ASSERT_EQ(texts.size(), rows.size());
        ASSERT_EQ(values.size(), rows.size());
        std::vector<long> rowNumbers;
        for (std::size_t e = 0; e < rows.size(); ++e) {
            EXPECT_EQ(std::stol(rows[e]), expected.matches[m][e].first);
            EXPECT_EQ(values[e], expected.matches[m][e].second);
            EXPECT_EQ(texts[e], kLedgerTexts.at(expected.matches[m][e].first));
            rowNumbers.push_back(std::stol(rows[e]));
        }
        EXPECT_EQ(got[1], std::to_string(combinationOfRows(rowNumbers)));
    }
    EXPECT_EQ(records.back()[5], expected.summary[1]);
}

// ---- The decimal separator under a German locale ----------------------------

// A German locale built for these tests alone (localedef into a temporary
// folder, found through LOCPATH); the system's settings stay as they are.
class Issue11_GermanLocale : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // A folder of this process's own: CTest runs each case as a process, in parallel.
        std::string pattern = (std::filesystem::path(::testing::TempDir()) / "quorvane-cli-locales-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) return;
        dir_ = pattern;
        const std::string command =
            "localedef -i de_DE -f UTF-8 '" + (dir_ / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
        built_ = std::system(command.c_str()) == 0;
    }
    static void TearDownTestSuite() {
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    void SetUp() override {
        if (!built_) GTEST_SKIP() << "localedef or the de_DE locale source is not installed";
    }
    static ProgramRun runGerman(const std::vector<std::string>& args, const std::string& input = "") {
        return runProgram(args, input, {"LOCPATH=" + dir_.string(), "LANG=de_DE.UTF-8"});
    }

    static inline std::filesystem::path dir_;
    static inline bool built_ = false;
};

TEST_F(Issue11_GermanLocale, TheLocalesCommaByDefault) {
    ProgramRun run = runGerman({"--sum=30,5", "10", "20,5"});
    EXPECT_EQ(run.out, lines({"10,00", "20,50", "-----"}) + summary("30,50", "30,50", "3 of 3", "Success"));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

// The script's point fails under the locale, and the message says how to fix it.
TEST_F(Issue11_GermanLocale, APointWithoutDecimalFailsWithTheWayOut) {
    ProgramRun run = runGerman({"--sum=30.5", "10", "20"});
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, lines({"quorvane-cli: --sum \"30.5\": '30.5' is not a valid floating point value.",
                              "quorvane-cli: the decimal separator in force is \",\"; with --decimal=. \"30.5\" "
                              "is read as a number"}));
    EXPECT_EQ(run.status, 2);
}

TEST_F(Issue11_GermanLocale, DecimalPointOverridesTheLocale) {
    ProgramRun run = runGerman({"--decimal=.", "--sum=30.5", "10", "20.5"});
    EXPECT_EQ(run.out, lines({"10.00", "20.50", "-----"}) + summary("30.50", "30.50", "3 of 3", "Success"));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

// Programs read json and csv: their numbers have the decimal point under
// any locale, the texts stay as given, and the text format keeps the comma.
TEST_F(Issue11_GermanLocale, Issue32_JsonValuesHaveTheDecimalPoint) {
    ProgramRun run = runGerman({"--format=json", "--sum=30,5", "10", "20,5"});
    EXPECT_EQ(run.out, lines({R"({"match":1,"combination":3,"rows":[1,2],"texts":["10","20,5"],)"
                              R"("values":["10.00","20.50"],"total":"30.50"})",
                              R"({"summary":true,"total":"30.50","combination_total":"30.50","combination":"3 of 3",)"
                              R"("status":"Success","matches":1})"}));
    EXPECT_EQ(run.status, 0);
}

TEST_F(Issue11_GermanLocale, Issue32_CsvNearestAndStatementHaveTheDecimalPoint) {
    EXPECT_EQ(runGerman({"--format=csv", "--nearest=1", "--sum=30,5", "10", "20,25"}).out,
              lines({"nearest,combination,rows,texts,values,total,difference,matches",
                     R"("1","3","1;2","10;20,25","10.00;20.25","30.25","-0.25","no")"}));
    EXPECT_EQ(runGerman({"--format=csv", "--sums=30,5", "10", "20,5"}).out,
              lines({"number,sum,sum_row,status,rows,texts,values,total,collides_with,candidates",
                     R"("1","30,5","1","matched","1;2","10;20,5","10.00;20.50","30.50","","1")"}));
}

// jq, as a script would read the output.
TEST_F(Issue11_GermanLocale, Issue32_JqReadsTheJsonNumbers) {
    if (std::system("command -v jq >/dev/null 2>&1") != 0) GTEST_SKIP() << "jq is not installed";
    const std::string file = ::testing::TempDir() + "/quorvane-cli-jq-" + std::to_string(getpid()) + ".json";
    {
        std::ofstream(file) << runGerman({"--format=json", "--sum=30,5", "10", "20,5"}).out;
    }
    FILE* pipe = popen(("jq -r 'select(.match) | [.values[] | tonumber] | add' '" + file + "'").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char line[64] = {};
    const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
    const int status = pclose(pipe);
    std::remove(file.c_str());
    ASSERT_TRUE(read);
    EXPECT_EQ(std::string(line), "30.5\n");
    EXPECT_EQ(status, 0);
}

TEST(Issue11_Decimal, CommaWithoutALocale) {
    ProgramRun run = runProgram({"--decimal=,", "--sum=30,5", "10", "20,5"});
    EXPECT_EQ(run.out, lines({"10,00", "20,50", "-----"}) + summary("30,50", "30,50", "3 of 3", "Success"));
    EXPECT_EQ(run.status, 0);
}

}  // namespace
