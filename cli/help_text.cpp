// The text of --help, --version and the usage line.
#include <string>

#include "cli/arguments.h"
#include "cli/option_table.h"

#ifndef QUORVANE_VERSION
#define QUORVANE_VERSION "unknown"
#endif

namespace quorvane::cli {
namespace {

// "  --sum=TEXT       the sum sought (required)": the help's column of
// explanations starts at 19; a name as long as that gets a line of its own.
// Each group begins with its heading, after a blank line but for the first;
// the last group (--help, --version) has none.
std::string optionHelp() {
    constexpr std::size_t kColumn = 19;
    std::string all;
    bool first = true;
    for (const options::OptionGroup& group : options::optionGroups()) {
        if (!first) all += "\n";
        first = false;
        if (!group.heading.empty()) all += std::string(group.heading) + "\n";
        for (const options::OptionRow& row : group.rows) {
            std::string line = "  " + std::string(row.shown);
            if (line.size() + 1 > kColumn) {
                all += line + "\n";
                line.clear();
            }
            std::string_view help = row.help;
            for (std::size_t start = 0; start <= help.size();) {
                std::size_t end = std::min(help.find('\n', start), help.size());
                line.resize(kColumn, ' ');
                all += line + std::string(help.substr(start, end - start)) + "\n";
                line.clear();
                start = end + 1;
            }
        }
    }
    return all;
}

}  // namespace

std::string usageLine() {
    return std::string("usage: ") + kProgramName +
           " --sum=TEXT [--variance=TEXT] [--max=N] [--] [AMOUNT ...]";
}

std::string helpText() {
    return usageLine() + "\n" +
           "\n"
           "Finds the combinations of the amounts whose total equals the sum, or lies\n"
           "within the variance of it, testing the combination of all amounts first.\n"
           "A combination matches when its total does so exactly, as the amounts are\n"
           "written (10.10 + 20.20 is 30.30), and only then: 1000000000000.49 is no\n"
           "match for 1000000000000.00, though the totals shown, those of the 48-bit\n"
           "arithmetic of the search, show both as 1E12 (--binary-only: the 48-bit\n"
           "test alone).\n"
           "\n" +
           optionHelp() +
           "\n"
           "Up to 30 amounts (N with --limit=N), each of digits, \".\" and \"-\" only\n"
           "(not \"0\"), as arguments or, when none is given, one per line on\n"
           "standard input (blank lines are skipped). Arguments after \"--\" and\n"
           "arguments not beginning with \"--\" are amounts: -3 is an amount (but\n"
           "\"-\" alone is standard input, -h is --help and -V --version). Where the\n"
           "regional settings name another decimal separator (such as \",\"), amounts\n"
           "are written with it, and the totals are shown with it. The regional\n"
           "setting is the first of LC_ALL, LC_NUMERIC and LANG that is set;\n"
           "--decimal=. or --decimal=, fixes the separator instead, as a script\n"
           "should (under LANG=de_DE.UTF-8, --sum=30.5 is no number). The numbers\n"
           "of csv and json always have the decimal point \".\" (the texts as given).\n"
           "\n"
           "With --csv the amounts are the cells of one column of a CSV text (RFC 4180:\n"
           "quoted fields, CRLF, a byte-order mark); empty cells, and cells of spaces\n"
           "only, are skipped. Without --delimiter, a text whose records all split on\n"
           "\";\" (or tab) and not all on \",\" is read with that separator, and a note\n"
           "says so. A row whose other cells read \"Total\", \"Grand Total\",\n"
           "\"Subtotal\", \"Summe\", \"Saldo\", \"Balance\", \"Opening balance\" or\n"
           "\"Closing balance\" is left out with a note (--keep-total-rows keeps it).\n"
           "A UTF-8 or UTF-16 text with its byte-order mark needs no --encoding.\n"
           "A row is where a user finds an amount: the record\n"
           "number as a spreadsheet shows it (the first record is row 1), the line\n"
           "number of standard input or FILE (lines end in LF, CRLF or CR), or the\n"
           "position among the amount arguments. Every message about an amount names\n"
           "its row and its text; the sum and the variance are named by their option.\n"
           "\n"
           "A file is read as its content shows it is (--input-kind says otherwise):\n"
           "an xlsx or ods spreadsheet (its first sheet, or --sheet; its cells as it\n"
           "holds them, a date as YYYY-MM-DD; rows numbered as it shows them), a camt,\n"
           "MT940 or OFX bank statement (each booked entry a row, numbered by its\n"
           "position, with the columns amount, date, value_date, reference, name and\n"
           "id; --column=amount is the default), else a text: lines, or CSV (--csv).\n"
           "\n"
           "Each match is printed as it is found: its amounts, then \"-----\". After the\n"
           "search: \"Total: \" (of all amounts), \"Combination total: \" (of the last match),\n"
           "\"Combination: \" (combinations passed over \"of\" all of them, or only the\n"
           "number of all when nothing matched) and \"Status: \" lines.\n"
           "With --count nothing is listed: \"Matches: \" (how many matches a search\n"
           "answering every match with Yes lists: \"Matches: 2\" for the example below)\n"
           "and \"Status: \" are the only lines.\n"
           "\n"
           "With several sums (--sums=30;45.10, a file of sums, or a column of the\n"
           "amounts' CSV text: --csv --column=Open --sums-column=Paid) each sum is\n"
           "given at most one combination of its first N matches (--candidates), no\n"
           "amount in two, as many sums as can be; of equally good ones, the sums in\n"
           "order take the earliest matches. \";\" separates the sums whatever the\n"
           "decimal separator, and --variance holds for every sum. Each sum is\n"
           "written with its amounts and \"Status: \" matched (no other best\n"
           "assignment gives it other amounts), ambiguous (one does: look at it),\n"
           "conflict (its matches all need amounts of the sums named by \"Collides\n"
           "with: \") or no match; an ambiguous sum shows another best assignment's\n"
           "amounts for it after \"Alternative:\" (\"Alternative: none\" where that one\n"
           "leaves it unmatched). Then \"Unused:\" and the amounts left, \"Sums\n"
           "matched: M of N\" and \"Assignment: best\" where that is proven (every sum\n"
           "matched, or all matches of every sum weighed and the search not cut\n"
           "short), else \"best found\". A sum the best assignment leaves unmatched is\n"
           "searched again over the amounts left free while that gains a sum. Exit\n"
           "status 0 when every sum is matched, 1 when one is not.\n"
           "\n"
           "A ledger's other columns narrow each sum: with --group-column and\n"
           "--sums-group-column a sum takes its own customer's amounts only; with\n"
           "--date-column and --sums-date-column amounts dated on or before its date\n"
           "(2026-03-01, 01.03.2026; --days=N: at most N days before); with\n"
           "--sums-reference-column the amounts whose --label-column labels its\n"
           "reference names are in its match. Each sum is then searched over the\n"
           "amounts it may take. The columns are read from a spreadsheet or a bank\n"
           "statement (its date, reference, name, id) as from a CSV text.\n"
           "\n"
           "With --discount=2 each amount of a match may be paid 2% less, rounded half\n"
           "up to the cent (a credit note's mirror image): each matching reading is\n"
           "listed (\"1337.30 -2% 1310.55\"), by the exact test, the combinations in the\n"
           "search's order and of each the reading without discount first, then the\n"
           "discounted amounts' set as a combination number, smallest first. --max and\n"
           "--count count readings (--count up to 40 amounts). With several sums each\n"
           "sum weighs the combinations some reading of which matches it, shown with\n"
           "the first such reading. Not with --nearest, --fee, --items, --binary-only\n"
           "or --sums-reference-column.\n"
           "\n"
           "With --jobs each line of standard input is a job, a JSON object such as\n"
           "{\"amounts\": [\"10\", \"20\", \"30\"], \"sum\": \"30\", \"max\": 1} (\"sums\": a\n"
           "list; amounts, sums and variance as texts; \"id\", copied; the search\n"
           "options max, limit, nearest, candidates, work, items, records, skip-rows,\n"
           "decimal, and as true or false count, binary-only, clean, skip-invalid;\n"
           "\"labels\", \"groups\", \"dates\" beside the amounts, \"sums\" as objects\n"
           "{\"sum\", \"label\", \"group\", \"date\", \"reference\"}, group, days, prefer, fee, discount),\n"
           "and each gives one line of JSON: \"job\" (the line), \"exit\", then\n"
           "\"matches\" or \"sums\" and \"summary\" as --format=json writes them, or\n"
           "\"error\" when the job fails: any other key (those naming files, such as\n"
           "input, too), a key given twice, a line nested deeper than 64 levels. A job\n"
           "holds at most 64 MiB of its result; each line is written when its job\n"
           "ends. Exit status 0 when no job failed.\n"
           "\n"
           "Past 40 amounts (--limit=41 to 10000) a combination matches only when\n"
           "the exact total of its amounts, as written, equals the sum or differs\n"
           "from it by at most the variance: the 48-bit total of each combination\n"
           "cannot be searched there. The order, the output and --max are the same;\n"
           "the combination numbers keep all their digits (\"Combination: \" has two\n"
           "numbers of up to 302 digits for 1,000 amounts). The search keeps the\n"
           "totals each first part of the list can reach; where they span more units\n"
           "of the amounts' smallest decimal than 512 MiB can hold it is refused\n"
           "(status 2) before searching, and so are --items ranges and counts too\n"
           "costly to keep (each entry count of --items multiplies the memory;\n"
           "--count counts up to 200000 matches one by one, more by their totals\n"
           "where that takes at most 2E9 additions).\n"
           "\n"
           "Exit status: 0 a match was found, 1 none was found, 2 a usage error, an\n"
           "amount that cannot be added, a missing sum, or an amount that is not a\n"
           "number or out of range, an input that cannot be read or from which no\n"
           "amount was read, or an output that cannot be written (the message is on\n"
           "standard error); 129 hung up\n"
           "(SIGHUP), 130 interrupted (SIGINT), 143 terminated (SIGTERM).\n"
           "\n"
           "Example:\n"
           "  $ " + kProgramName + " --sum=30 --max=1 10 20 30\n"
           "  30.00\n"
           "  -----\n"
           "  Total: 60.00\n"
           "  Combination total: 30.00\n"
           "  Combination: 3 of 7\n"
           "  Status: Success\n"
           "\n"
           "See man quorvane-cli\n";
}

std::string versionText() { return std::string(kProgramName) + " " + QUORVANE_VERSION + "\n"; }

}  // namespace quorvane::cli
