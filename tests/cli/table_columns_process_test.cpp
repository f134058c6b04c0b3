// quorvane-cli as a process: the columns beside the amount (a label, a
// customer, a date, a payment's reference) read from a spreadsheet or a
// bank statement as from a CSV text, for the amounts and for the sums.
// The ledger bookkeeper.xlsx against the statement of its payments
// (tests/fixtures/readers/make_spreadsheets.py and bookkeeper_*).
#include <gtest/gtest.h>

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

struct ColumnsRun {
    std::string name;
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;
};

class TableColumnsRun : public ::testing::TestWithParam<ColumnsRun> {};

TEST_P(TableColumnsRun, WritesExactlyThisAndExits) {
    const ColumnsRun& c = GetParam();
    const ProgramRun run = runProgram(c.args);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.status, c.status);
}

// The ledger's invoices by number, customer and date.
std::vector<std::string> ledger(std::vector<std::string> more) {
    std::vector<std::string> args{"--input=" + fixture("bookkeeper.xlsx"), "--column=Amount", "--label-column=Invoice",
                                  "--date-column=Date"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// A statement's payments as the sums, by date, reference, entry id and payer.
ColumnsRun paymentsRun(const std::string& name, const std::string& statement) {
    return {name,
            ledger({"--group-column=Customer", "--sums-input=" + fixture(statement), "--sums-column=amount",
                    "--sums-date-column=date", "--sums-reference-column=reference", "--sums-label-column=id",
                    "--sums-group-column=name", "--rows"}),
            1,
            // Acme's payment names its invoices; Borg & Co's is its own
            // two (Acme's INV-201 and INV-203 add up to 200.00 as well);
            // Acme's 50.00 is the invoice issued before it; the bank's
            // charge settles nothing.
            lines({"Sum 1 (row 1): 200.00  BANK-1001", "2: 120.00  INV-201", "4: 80.00  INV-203", "Status: matched",
                   "-----", "Sum 2 (row 2): 200.00  BANK-1002", "3: 80.00  INV-202", "5: 120.00  INV-204",
                   "Status: matched", "-----", "Sum 3 (row 3): -4.90  BANK-1003", "Status: no match", "-----",
                   "Sum 4 (row 4): 50.00  BANK-1004", "6: 50.00  INV-205", "Status: matched", "-----", "Unused:",
                   "7: 70.00  INV-206", "-----", "Sums matched: 3 of 4", "Assignment: best"}),
            ""};
}

INSTANTIATE_TEST_SUITE_P(
    Issue32_TableColumns, TableColumnsRun,
    ::testing::Values(
        paymentsRun("LedgerAgainstCamt053", "bookkeeper_camt053.xml"),
        paymentsRun("LedgerAgainstMt940", "bookkeeper.mt940"),
        paymentsRun("LedgerAgainstOfx", "bookkeeper.ofx"),
        // Json carries the labels of the amounts and the sums alike.
        ColumnsRun{"LedgerAgainstCamt053AsJson",
                   ledger({"--group-column=Customer", "--sums-input=" + fixture("bookkeeper_camt053.xml"),
                           "--sums-date-column=date", "--sums-label-column=id", "--sums-group-column=name",
                           "--format=json"}),
                   1,
                   lines({"{\"number\":1,\"sum\":\"200.00\",\"sum_label\":\"BANK-1001\",\"sum_row\":1,\"status\":"
                          "\"matched\",\"rows\":[2,4],\"texts\":[\"120\",\"80\"],\"values\":[\"120.00\",\"80.00\"],"
                          "\"labels\":[\"INV-201\",\"INV-203\"],\"total\":\"200.00\",\"collides_with\":[],\"candidates\":1}",
                          "{\"number\":2,\"sum\":\"200.00\",\"sum_label\":\"BANK-1002\",\"sum_row\":2,\"status\":"
                          "\"matched\",\"rows\":[3,5],\"texts\":[\"80\",\"120\"],\"values\":[\"80.00\",\"120.00\"],"
                          "\"labels\":[\"INV-202\",\"INV-204\"],\"total\":\"200.00\",\"collides_with\":[],\"candidates\":1}",
                          "{\"number\":3,\"sum\":\"-4.90\",\"sum_label\":\"BANK-1003\",\"sum_row\":3,\"status\":"
                          "\"no match\",\"rows\":[],\"texts\":[],\"values\":[],\"labels\":[],\"total\":\"\","
                          "\"collides_with\":[],\"candidates\":0}",
                          "{\"number\":4,\"sum\":\"50.00\",\"sum_label\":\"BANK-1004\",\"sum_row\":4,\"status\":"
                          "\"matched\",\"rows\":[6],\"texts\":[\"50\"],\"values\":[\"50.00\"],\"labels\":[\"INV-205\"],"
                          "\"total\":\"50.00\",\"collides_with\":[],\"candidates\":1}",
                          "{\"summary\":true,\"sums\":4,\"matched\":3,\"unused_rows\":[7],\"unused_texts\":[\"70\"],"
                          "\"unused_labels\":[\"INV-206\"],\"proven\":true,\"ambiguity_complete\":true}"}),
                   ""},
        // A statement's own columns beside its amounts, for one sum.
        ColumnsRun{"StatementsIdsAsLabels",
                   {"--input=" + fixture("bookkeeper_camt053.xml"), "--label-column=id", "--sum=250", "--rows"}, 0,
                   lines({"2: 200.00  BANK-1002", "4: 50.00  BANK-1004", "-----", "1: 200.00  BANK-1001",
                          "4: 50.00  BANK-1004", "-----"}) +
                       summary("445.10", "250.00", "15 of 15", "Success"),
                   ""},
        // A statement's sums with their labels, against amounts given as arguments.
        ColumnsRun{"StatementsSumsOverArguments",
                   {"--sums-input=" + fixture("bookkeeper_camt053.xml"), "--sums-label-column=id", "120", "80", "50"},
                   1,
                   lines({"Sum 1: 200.00  BANK-1001", "120.00", "80.00", "Status: ambiguous", "Alternative: none",
                          "-----", "Sum 2: 200.00  BANK-1002", "Status: conflict", "Collides with: sum 1", "-----",
                          "Sum 3: -4.90  BANK-1003", "Status: no match", "-----", "Sum 4: 50.00  BANK-1004", "50.00",
                          "Status: matched", "-----", "Unused:", "-----", "Sums matched: 2 of 4",
                          "Assignment: best"}),
                   ""},
        // The sums in the amounts' own sheet, each with its label.
        ColumnsRun{"SumsOfTheSameSheet",
                   {"--input=" + fixture("ledger.xlsx"), "--sheet=Payments", "--column=Paid", "--sums-column=Paid",
                    "--label-column=Ref", "--sums-label-column=Ref", "--rows"},
                   0,
                   lines({"Sum 1 (row 2): 200.75  R-1", "2: 200.75  R-1", "Status: matched", "-----",
                          "Sum 2 (row 3): 0.3  R-2", "3: 0.30  R-2", "Status: matched", "-----", "Unused:", "-----",
                          "Sums matched: 2 of 2", "Assignment: best"}),
                   ""},
        // A column beside the amount that the table lacks names the file and the column.
        ColumnsRun{"LedgerLacksTheColumn",
                   {"--input=" + fixture("bookkeeper.xlsx"), "--column=Amount", "--label-column=Kunde", "--sum=1"}, 2,
                   "", "quorvane-cli: " + shown("bookkeeper.xlsx") +
                           ", row 1: no header cell is \"Kunde\"; the header holds \"Invoice\", \"Customer\", "
                           "\"Date\", \"Amount\"\n"},
        ColumnsRun{"LedgerLacksTheNumberedColumn",
                   {"--input=" + fixture("bookkeeper.xlsx"), "--column=Amount", "--label-column=9", "--sum=1"}, 2, "",
                   "quorvane-cli: " + shown("bookkeeper.xlsx") + ": column 9 does not exist: no row has more than 4 "
                                                                  "cells\n"},
        ColumnsRun{"StatementLacksTheColumn",
                   ledger({"--sums-input=" + fixture("bookkeeper_camt053.xml"), "--sums-date-column=booked"}), 2, "",
                   "quorvane-cli: " + fixture("bookkeeper_camt053.xml") +
                       ": no column is named \"booked\"; the columns are \"amount\", \"date\", \"value_date\", "
                       "\"reference\", \"name\", \"id\"\n"}),
    quorvane::testsupport::rowName<ColumnsRun>);

}  // namespace
