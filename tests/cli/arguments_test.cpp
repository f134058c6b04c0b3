// The command line parser and the terminal's answers to the continue question.
#include "cli/arguments.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <chrono>
#include <sstream>

#include "cli/terminal_window.h"

namespace {

using quorvane::Answer;
using quorvane::cli::Action;
using quorvane::cli::parseArguments;
using quorvane::cli::parseMaxMatches;
using quorvane::cli::ParsedArguments;

ParsedArguments parse(std::initializer_list<std::string_view> args) {
    std::vector<std::string_view> all(args);
    return parseArguments(all);
}

TEST(Issue5_Arguments, HeaderExamples) {
    ParsedArguments a = parse({"--sum=30", "10", "20"});
    EXPECT_EQ(a.action, Action::Run);
    EXPECT_EQ(a.options.sum, "30");
    EXPECT_EQ(a.options.amounts, (std::vector<std::string>{"10", "20"}));
    EXPECT_FALSE(a.options.variance.has_value());
    EXPECT_FALSE(a.options.maxMatches.has_value());

    ParsedArguments b = parse({"--sum", "-30", "-3"});
    EXPECT_EQ(b.action, Action::Run);
    EXPECT_EQ(b.options.sum, "-30");
    EXPECT_EQ(b.options.amounts, (std::vector<std::string>{"-3"}));

    ParsedArguments c = parse({"--sum=1", "--", "--max=2"});
    EXPECT_EQ(c.action, Action::Run);
    EXPECT_EQ(c.options.amounts, (std::vector<std::string>{"--max=2"}));
    EXPECT_FALSE(c.options.maxMatches.has_value());

    ParsedArguments d = parse({"--max=99999999999999999999"});
    EXPECT_EQ(d.action, Action::Run);
    EXPECT_EQ(d.options.maxMatches, std::numeric_limits<std::int64_t>::max());

    EXPECT_EQ(parse({"--max=0"}).action, Action::UsageError);
    EXPECT_EQ(parse({"--max=1.5"}).action, Action::UsageError);
    EXPECT_EQ(parse({"--sum"}).error, "\"--sum\" needs a value");
    EXPECT_EQ(parse({"--sum", "--max=1"}).error, "\"--sum\" needs a value");
    EXPECT_EQ(parse({"--sum=1", "--sum=2"}).error, "\"--sum\" given twice");
    EXPECT_EQ(parse({"--frob"}).error, "unknown option \"--frob\"");
    EXPECT_EQ(parse({"--help=x"}).error, "unknown option \"--help=x\"");
}

TEST(Issue5_Arguments, VarianceAndMaxInBothForms) {
    ParsedArguments a = parse({"--variance", "0.05", "--max", "3", "--sum=", "7"});
    EXPECT_EQ(a.action, Action::Run);
    EXPECT_EQ(a.options.variance, "0.05");
    EXPECT_EQ(a.options.maxMatches, 3);
    EXPECT_EQ(a.options.sum, "");  // given, and empty: the run asks for a sum
    EXPECT_EQ(a.options.amounts, (std::vector<std::string>{"7"}));
}

TEST(Issue5_Arguments, FirstOfHelpVersionOrMistakeDecides) {
    EXPECT_EQ(parse({"--version", "--help"}).action, Action::Version);
    EXPECT_EQ(parse({"--help", "--frob"}).action, Action::Help);
    EXPECT_EQ(parse({"--frob", "--help"}).action, Action::UsageError);
}

TEST(Issue5_MaxMatches, HeaderExamples) {
    EXPECT_EQ(parseMaxMatches("1"), 1);
    EXPECT_EQ(parseMaxMatches("007"), 7);
    EXPECT_EQ(parseMaxMatches("0"), std::nullopt);
    EXPECT_EQ(parseMaxMatches(""), std::nullopt);
    EXPECT_EQ(parseMaxMatches("+1"), std::nullopt);
    EXPECT_EQ(parseMaxMatches("1e3"), std::nullopt);
}

TEST(Issue5_MaxMatches, SaturatesAtTheLargestCount) {
    EXPECT_EQ(parseMaxMatches("9223372036854775807"), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(parseMaxMatches("9223372036854775808"), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(parseMaxMatches("922337203685477580"), 922337203685477580);
}

// ---- The options of CSV input and machine-readable output ------------------

struct OptionCase {
    const char* name;
    std::vector<std::string_view> args;
    std::string error;  // empty: a Run
};

void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.name; }

class Issue11_Options : public ::testing::TestWithParam<OptionCase> {};

TEST_P(Issue11_Options, AreCheckedAloneAndTogether) {
    ParsedArguments a = parseArguments(GetParam().args);
    EXPECT_EQ(a.error, GetParam().error);
    EXPECT_EQ(a.action, GetParam().error.empty() ? Action::Run : Action::UsageError);
}

INSTANTIATE_TEST_SUITE_P(Rows, Issue11_Options, ::testing::Values(
    OptionCase{"CsvWithEverything", {"--csv", "--input", "x.csv", "--column=Amount", "--delimiter=;", "--header",
                                     "--clean", "--skip-invalid", "--decimal=,", "--format=json"}, ""},
    OptionCase{"RowsWithText", {"--rows", "--format=text", "1"}, ""},
    OptionCase{"InputWithoutCsvReadsLines", {"--input=amounts.txt"}, ""},
    OptionCase{"ColumnWithoutCsv", {"--column=2"}, "\"--column\" needs \"--csv\""},
    OptionCase{"DelimiterWithoutCsv", {"--delimiter=;"}, "\"--delimiter\" needs \"--csv\""},
    OptionCase{"HeaderWithoutCsv", {"--header"}, "\"--header\" needs \"--csv\""},
    OptionCase{"CsvAndAmounts", {"--csv", "5"}, "\"--csv\" reads the amounts, so none may be given as arguments"},
    OptionCase{"InputAndAmounts", {"--input=a", "5"},
               "\"--input\" reads the amounts, so none may be given as arguments"},
    OptionCase{"RowsWithJson", {"--rows", "--format=json"},
               "\"--rows\" is for the text format: csv and json always carry the rows"},
    OptionCase{"ColumnZero", {"--csv", "--column=0"}, "\"--column\" counts from 1, not \"0\""},
    OptionCase{"ColumnEmpty", {"--csv", "--column="}, "\"--column\" needs a number from 1 up or a header's text"},
    OptionCase{"TwoCharacterDelimiter", {"--csv", "--delimiter=;;"},
               "\"--delimiter\" needs one character (or \"tab\"), not \";;\""},
    OptionCase{"QuoteAsDelimiter", {"--csv", "--delimiter=\""},
               "\"--delimiter\" needs one character (or \"tab\"), not \"\"\""},
    OptionCase{"DecimalSemicolon", {"--decimal=;"}, "\"--decimal\" is \".\" or \",\", not \";\""},
    OptionCase{"FormatXml", {"--format=xml"}, "\"--format\" is text, csv or json, not \"xml\""},
    OptionCase{"FlagTwice", {"--csv", "--csv"}, "\"--csv\" given twice"},
    OptionCase{"FlagWithValue", {"--clean=yes"}, "unknown option \"--clean=yes\""},
    OptionCase{"InputEmpty", {"--input="}, "\"--input\" needs a file name"},
    OptionCase{"Issue23_TwoColumns", {"--csv", "--column=Debit,Credit", "--records=2..", "--skip-rows=Total",
                                      "--encoding=cp1252"}, ""},
    OptionCase{"Issue23_ColumnWithAnEmptySide", {"--csv", "--column=Debit,"},
               "\"--column\" needs two columns around the \",\", not \"Debit,\""},
    OptionCase{"Issue23_ThreeColumns", {"--csv", "--column=a,b,c"},
               "\"--column\" takes one or two columns joined by \",\", not \"a,b,c\""},
    OptionCase{"Issue23_SecondColumnZero", {"--csv", "--column=3,0"}, "\"--column\" counts from 1, not \"3,0\""},
    OptionCase{"Issue23_RecordsBackwards", {"--records=10..3"}, "\"--records\" needs FROM at most TO, not \"10..3\""},
    OptionCase{"Issue23_RecordsFromZero", {"--records=0..3"},
               "\"--records\" needs FROM..TO, row numbers from 1 (either may be left out), not \"0..3\""},
    OptionCase{"Issue23_RecordsOneNumber", {"--records=3"},
               "\"--records\" needs FROM..TO, row numbers from 1 (either may be left out), not \"3\""},
    OptionCase{"Issue23_SkipRowsBlank", {"--skip-rows= "}, "\"--skip-rows\" needs a text"},
    OptionCase{"Issue23_UnknownEncoding", {"--encoding=klingon"},
               "\"--encoding\" names no encoding iconv knows (utf-8, latin1, cp1252, utf-16, ...), not \"klingon\""},
    OptionCase{"Issue23_EncodingOfArguments", {"--encoding=latin1", "5"},
               "\"--encoding\" is for a text read, so no amounts may be given as arguments"},
    OptionCase{"Issue31_EncodingEmpty", {"--encoding="},
               "\"--encoding\" needs the plain name of an encoding (utf-8, latin1, cp1252, utf-16, ...), not \"\""},
    OptionCase{"Issue31_EncodingSuffixAlone", {"--encoding=//TRANSLIT"},
               "\"--encoding\" needs the plain name of an encoding (utf-8, latin1, cp1252, utf-16, ...), not "
               "\"//TRANSLIT\""},
    OptionCase{"Issue31_EncodingWithSuffix", {"--encoding=utf-8//IGNORE"},
               "\"--encoding\" needs the plain name of an encoding (utf-8, latin1, cp1252, utf-16, ...), not "
               "\"utf-8//IGNORE\""},
    OptionCase{"Issue31_WorkAtItsMost", {"--sums=1;2", "--work=1000000000000"}, ""},
    OptionCase{"Issue31_WorkPastItsMost", {"--sums=1;2", "--work=1000000000001"},
               "\"--work\" needs a whole number from 1 to 1000000000000, not \"1000000000001\""},
    OptionCase{"Issue31_WorkPastEveryInteger", {"--sums=1;2", "--work=99999999999999999999"},
               "\"--work\" needs a whole number from 1 to 1000000000000, not \"99999999999999999999\""}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(Issue23_Options, RecordsEncodingAndColumns) {
    const auto parsed = [](std::vector<std::string_view> args) { return quorvane::cli::parseArguments(args).options; };
    EXPECT_EQ(parsed({"--records=3..10"}).records, (std::pair<long, long>{3, 10}));
    EXPECT_EQ(parsed({"--records=..10"}).records, (std::pair<long, long>{1, 10}));
    EXPECT_EQ(parsed({"--records=3.."}).records, (std::pair<long, long>{3, std::numeric_limits<long>::max()}));
    EXPECT_EQ(parsed({"--encoding=Latin-1"}).encoding, "ISO-8859-1");
    EXPECT_EQ(parsed({"--encoding=windows-1252"}).encoding, "CP1252");
    EXPECT_EQ(parsed({"--encoding=utf-16"}).encoding, "UTF-16");
    EXPECT_EQ(parsed({"--encoding=ISO-8859-15"}).encoding, "ISO-8859-15");
    EXPECT_EQ(parsed({"--encoding=UTF8"}).encoding, std::nullopt);
    EXPECT_EQ(quorvane::cli::splitColumns("Debit,Credit"), (std::pair<std::string, std::string>{"Debit", "Credit"}));
    EXPECT_EQ(quorvane::cli::splitColumns("Amount"), std::nullopt);
}

TEST(Issue11_Options, DelimiterValues) {
    using quorvane::cli::parseDelimiter;
    EXPECT_EQ(parseDelimiter(","), ',');
    EXPECT_EQ(parseDelimiter(";"), ';');
    EXPECT_EQ(parseDelimiter("\t"), '\t');
    EXPECT_EQ(parseDelimiter("tab"), '\t');
    EXPECT_EQ(parseDelimiter("\\t"), '\t');
    EXPECT_EQ(parseDelimiter(""), std::nullopt);
    EXPECT_EQ(parseDelimiter(";;"), std::nullopt);
    EXPECT_EQ(parseDelimiter("\""), std::nullopt);
    EXPECT_EQ(parseDelimiter("\n"), std::nullopt);
}

// Every option of the table has its line in --help.
TEST(Issue11_Options, HelpNamesEveryOption) {
    const std::string help = quorvane::cli::helpText();
    for (const std::string& name : quorvane::cli::optionNames()) {
        std::string bare = name.back() == '=' ? name.substr(0, name.size() - 1) : name;
        EXPECT_NE(help.find("  " + bare), std::string::npos) << bare;
    }
}

// ---- The continue question ------------------------------------------------

std::vector<Answer> answersOf(std::optional<std::int64_t> maxMatches, int questions) {
    std::ostringstream out, err;
    quorvane::cli::ProgressLine progress(err, false);
    quorvane::cli::TerminalWindow window(out, progress, maxMatches);
    std::vector<Answer> answers;
    for (int i = 0; i < questions; ++i) answers.push_back(window.confirm("Success..Continue Searching?"));
    return answers;
}

TEST(Issue5_ContinueQuestion, YesUntilTheMaxThMatch) {
    using enum Answer;
    EXPECT_EQ(answersOf(std::nullopt, 4), (std::vector<Answer>{Yes, Yes, Yes, Yes}));
    EXPECT_EQ(answersOf(1, 1), (std::vector<Answer>{No}));
    EXPECT_EQ(answersOf(3, 3), (std::vector<Answer>{Yes, Yes, No}));
}

// A stream buffer that shows what has been flushed so far.
class FlushedText : public std::stringbuf {
public:
    std::string flushed;

protected:
    int sync() override {
        flushed = str();
        return 0;
    }
};

// A script reading the output of a long search sees each match when its
// question comes, not when the search ends.
TEST(Issue5_ContinueQuestion, TheLinesOfAMatchAreFlushedBeforeTheAnswer) {
    FlushedText sink;
    std::ostream out(&sink);
    std::ostringstream err;
    quorvane::cli::ProgressLine progress(err, false);
    quorvane::cli::TerminalWindow window(out, progress, std::nullopt);
    window.resultsAppend("30.00");
    window.resultsAppend("-----");
    window.confirm("Success..Continue Searching?");
    EXPECT_EQ(sink.flushed, "30.00\n-----\n");
}


// Away from a terminal the matches go out in large blocks: the first at its
// question, later ones when 100 ms have passed since the last flush, at a
// question or at an event pause.
TEST(Issue12_OutputPace, FlushedAtMostEveryTenthOfASecond) {
    using namespace std::chrono_literals;
    FlushedText sink;
    std::ostream out(&sink);
    std::ostringstream err;
    quorvane::cli::ProgressLine progress(err, false);
    quorvane::cli::TerminalWindow window(out, progress, std::nullopt);
    std::chrono::steady_clock::time_point now{};
    window.flushEvery100ms([&] { return now; });
    auto match = [&](const char* value) {
        window.resultsAppend(value);
        window.resultsAppend("-----");
        window.confirm("Success..Continue Searching?");
    };
    match("1.00");
    EXPECT_EQ(sink.flushed, "1.00\n-----\n");
    now += 10ms;
    match("2.00");
    window.processEvents();
    EXPECT_EQ(sink.flushed, "1.00\n-----\n");
    now += 90ms;
    window.processEvents();  // a pause 100 ms after the last flush
    EXPECT_EQ(sink.flushed, "1.00\n-----\n2.00\n-----\n");
    now += 150ms;
    match("3.00");
    EXPECT_EQ(sink.flushed, "1.00\n-----\n2.00\n-----\n3.00\n-----\n");
}

// A stream buffer whose every write fails, as /dev/full does.
class FailingText : public std::streambuf {
protected:
    int_type overflow(int_type) override { return traits_type::eof(); }
    int sync() override { return -1; }
};

// Once the output has failed the search ends: No at the next question, Stop
// at the next event pause.
TEST(Issue15_OutputFailure, EndsTheSearchAtTheNextQuestionOrPause) {
    FailingText sink;
    std::ostream out(&sink);
    std::ostringstream err;
    quorvane::cli::ProgressLine progress(err, false);
    quorvane::cli::TerminalWindow window(out, progress, std::nullopt);
    quorvane::ReconcileState state;
    window.stopSearchWhen(state, [] { return false; });
    window.processEvents();
    EXPECT_FALSE(state.StopRequested);
    window.resultsAppend("1.00");
    window.resultsAppend("-----");
    EXPECT_EQ(window.confirm("Success..Continue Searching?"), Answer::No);
    window.processEvents();
    EXPECT_TRUE(state.StopRequested);
}

// A signal (stopWhen) ends it the same way.
TEST(Issue15_Interrupted, StopWhenEndsTheSearchAtTheNextPause) {
    std::ostringstream out, err;
    quorvane::cli::ProgressLine progress(err, false);
    quorvane::cli::TerminalWindow window(out, progress, std::nullopt);
    quorvane::ReconcileState state;
    bool signalled = false;
    window.stopSearchWhen(state, [&] { return signalled; });
    EXPECT_EQ(window.confirm("Success..Continue Searching?"), Answer::Yes);
    signalled = true;
    window.processEvents();
    EXPECT_TRUE(state.StopRequested);
    EXPECT_EQ(window.confirm("Success..Continue Searching?"), Answer::No);
}

}  // namespace

namespace {

// The header's examples of the file kinds and the sums file's dialect.
TEST(Issue32_Arguments, FileKindsAndTheSumsDialect) {
    ParsedArguments a = parse({"--sum=1", "--input=a.xlsx", "--column=Amount", "--sheet=2"});
    EXPECT_EQ(a.action, Action::Run) << a.error;
    EXPECT_EQ(a.options.column, "Amount");
    EXPECT_EQ(a.options.sheet, "2");
    ParsedArguments b = parse({"--sum=1", "--input-kind=csv", "--delimiter=;"});
    EXPECT_EQ(b.action, Action::Run) << b.error;
    EXPECT_TRUE(b.options.readsCsv());
    ParsedArguments c = parse({"--sums-input=p.csv", "--sums-delimiter=tab", "--sums-encoding=latin1",
                               "--sums-decimal=,", "--sums-sheet=Paid", "--sums-column=2", "--input=a.ods"});
    EXPECT_EQ(c.action, Action::Run) << c.error;
    EXPECT_EQ(c.options.sumsDelimiter, '\t');
    EXPECT_EQ(c.options.sumsEncoding, "ISO-8859-1");
    EXPECT_EQ(c.options.sumsDecimal, ",");
    EXPECT_EQ(c.options.sumsSheet, "Paid");
    for (auto args : {std::vector<std::string_view>{"--sum=1", "--input-kind=xls"},
                      {"--sum=1", "--csv", "--input-kind=ods"},
                      {"--sum=1", "--sheet=2"},
                      {"--sum=1", "--input=a.ods", "--sheet=0"},
                      {"--sum=1", "--input=a.ods", "--delimiter=;"},
                      {"--sum=1", "--input-kind=lines", "--column=2"},
                      {"--sum=1", "--sums-decimal=,"},
                      {"--sums-input=p.csv", "--sums-decimal=;"},
                      {"--sums-input=p.csv", "--sums-encoding=klingon"}}) {
        EXPECT_EQ(parseArguments(args).action, Action::UsageError) << args[1];
    }
}

}  // namespace
