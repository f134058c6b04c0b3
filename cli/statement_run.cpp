#include "cli/statement_run.h"

#include <algorithm>
#include <memory>

#include "amount/errors.h"
#include "amount/real48.h"
#include "amount/text.h"
#include "core/amount_cleaner.h"
#include "engine/long/reachable.h"
#include "cli/terminal_text.h"
#include "cli/amount_feeder.h"
#include "cli/file_input.h"
#include "cli/table_column.h"
#include "cli/interrupt.h"
#include "cli/line_reader.h"
#include "cli/long_run.h"
#include "cli/messages.h"
#include "cli/text_sniffer.h"
#include "statement/assignment.h"
#include "statement/discount_candidates.h"
#include "statement/fee.h"
#include "statement/full_assignment.h"
#include "statement/scoped_candidates.h"
#include "cli/candidate_budget.h"
#include "statement/parallel_candidates.h"
#include "statement/search_candidates.h"

namespace quorvane::cli {
namespace {

bool isBlank(const std::string& line) { return line.find_first_not_of(" \t") == std::string::npos; }

StatementAmount amountAt(const StatementRequest& request, std::size_t entry) {
    const ListedAmount& a = request.amounts[entry];
    StatementAmount amount{a.row, a.text, formatAmount(parseAmount(a.listed))};
    if (entry < request.amountFacts.size()) amount.label = request.amountFacts[entry].label;
    return amount;
}

std::vector<StatementAmount> amountsOf(const StatementRequest& request, const statement::Combination& combination) {
    std::vector<StatementAmount> amounts;
    for (int entry : combination) amounts.push_back(amountAt(request, static_cast<std::size_t>(entry)));
    return amounts;
}

StatementSum sumOutcome(const StatementRequest& request, const statement::Assignment& assignment, std::size_t s,
                        std::size_t candidates) {
    const statement::SumOutcome& outcome = assignment.sums[s];
    StatementSum sum;
    sum.number = static_cast<int>(s + 1);
    sum.row = request.sums[s].row;
    sum.text = request.sums[s].text;
    if (s < request.sumFacts.size()) sum.label = request.sumFacts[s].label;
    sum.status = statement::statusName(outcome.status);
    sum.candidates = candidates;
    if (outcome.candidate >= 0) {
        Real48 total;
        for (int entry : outcome.combination) {
            total = total + parseAmount(request.amounts[static_cast<std::size_t>(entry)].listed);
        }
        sum.amounts = amountsOf(request, outcome.combination);
        sum.total = formatAmount(total);
        if (request.fee) {
            std::vector<std::string> texts;
            for (int entry : outcome.combination) texts.push_back(request.amounts[static_cast<std::size_t>(entry)].listed);
            sum.fee = statement::feeOf(texts, request.sums[s].plain, decimalSeparator());
        }
    }
    if (outcome.alternative) {
        sum.hasAlternative = true;
        sum.alternative = amountsOf(request, outcome.alternativeCombination);
    }
    for (int t : outcome.collidesWith) sum.collidesWith.push_back(t + 1);
    return sum;
}

// The discounted amounts of a sum's match and of its alternative marked,
// and the match's total the reading's exact one.
void markDiscounts(StatementSum& sum, const statement::DiscountCandidates& discounts,
                   const statement::SumOutcome& outcome, int s) {
    const auto mark = [&](std::vector<StatementAmount>& amounts, const statement::Combination& combination) {
        const std::vector<int> discounted = discounts.discountedOf(s, combination);
        for (std::size_t i = 0, next = 0; i < combination.size() && i < amounts.size(); ++i) {
            if (next < discounted.size() && discounted[next] == combination[i]) {
                amounts[i].discounted = discounts.discountedValueOf(combination[i]);
                ++next;
            }
        }
    };
    if (outcome.candidate >= 0) {
        mark(sum.amounts, outcome.combination);
        sum.total = discounts.totalOf(s, outcome.combination);
    }
    if (outcome.alternative) mark(sum.alternative, outcome.alternativeCombination);
}

}  // namespace

std::vector<SumText> sumsOfList(const std::vector<std::string>& texts) {
    std::vector<SumText> sums;
    for (std::size_t i = 0; i < texts.size(); ++i) sums.push_back({static_cast<long>(i + 1), texts[i], texts[i], {}, ""});
    return sums;
}

std::vector<SumText> sumsOfLines(ByteSource& source) {
    std::vector<SumText> sums;
    LineReader reader(source);
    for (Line line; reader.next(line);) {
        if (line.tooLong) {
            throw SumsError("sums line " + std::to_string(line.number) + ": a line longer than 1 MiB is no sum");
        }
        if (!isBlank(line.text)) sums.push_back({line.number, line.text, line.text, {}, ""});
    }
    return sums;
}

namespace {

// A sum's cells beside it, its date checked: a date that is no date throws
// SumsError naming the sum's row.
RowCells sumCellsOf(const CsvCell& cell, const BesideColumns* beside, const CliOptions* options) {
    RowCells cells = beside ? beside->cellsOf(cell.beside) : RowCells{};
    if (beside && options && beside->date >= 0) {
        if (auto problem = dateProblem(datePlace(*beside), cells.date, *options)) {
            throw SumsError("sum row " + std::to_string(cell.row) + " " + quotedText(cell.text) + ": " + *problem);
        }
    }
    return cells;
}

}  // namespace

std::vector<SumText> sumsOfCsv(ByteSource& source, const CsvSettings& settings, bool keepTotalRows,
                               const BesideColumns* beside, const CliOptions* options) {
    std::vector<SumText> sums;
    readCsvColumn(source, settings, [&](const CsvCell& cell) {
        if (!cell.totalLabel.empty() && !keepTotalRows) return true;
        sums.push_back({cell.row, cell.text, cell.text, sumCellsOf(cell, beside, options), ""});
        return true;
    });
    return sums;
}

std::size_t TextSource::read(char* buffer, std::size_t size) {
    const std::size_t n = std::min(size, text_.size() - at_);
    std::copy_n(text_.data() + at_, n, buffer);
    at_ += n;
    return n;
}

std::string readAll(ByteSource& source) {
    std::string all;
    std::vector<char> buffer(std::size_t{1} << 16);
    for (std::size_t got; (got = source.read(buffer.data(), buffer.size())) > 0;) all.append(buffer.data(), got);
    return all;
}

bool sumsShareTheAmountsText(const CliOptions& options) {
    return options.sumsColumn && !options.sumsInput && !options.inputFile();
}

namespace {

CsvSettings csvSettings(const CliOptions& options, const std::optional<std::string>& column, char delimiter) {
    CsvSettings settings;
    settings.delimiter = delimiter;
    settings.header = options.header;
    if (column) {
        if (auto number = parseMaxMatches(*column)) settings.columnNumber = static_cast<std::size_t>(*number);
        else settings.columnName = *column;
    }
    return settings;
}

}  // namespace

namespace {

// A job's sums with the cells its lists give them; a date that is no date
// throws SumsError.
std::vector<SumText> jobSums(const CliOptions& options) {
    std::vector<SumText> sums = sumsOfList(options.sums);
    for (std::size_t i = 0; i < sums.size(); ++i) {
        sums[i].cells = jobSumCells(options, i);
        if (!options.jobCells.sumDates) continue;
        if (auto problem = dateProblem("its date", sums[i].cells.date, options)) {
            throw SumsError("sum " + std::to_string(i + 1) + " " + quotedText(sums[i].text) + ": " + *problem);
        }
    }
    return sums;
}

// "1.234,50" <-> "1,234.50": a sums file written with the other decimal
// separator, in the form the search reads (and --clean cleans).
std::string otherSeparators(std::string text) {
    for (char& c : text) c = c == '.' ? ',' : c == ',' ? '.' : c;
    return text;
}

// How the sums text of an opened input is read: its separator (none: the
// amounts', or the one the text shows), and whether its decimal separator
// is not the one in force.
struct SumsDialect {
    std::optional<char> delimiter;
    bool swap = false;
};

// A spreadsheet's total rows are left out as a CSV text's are; a statement
// has none (its balances are no entries).
std::vector<SumText> sumsOfTable(const OpenedInput& input, const CliOptions& options, bool swap) {
    CsvSettings settings = csvSettings(options, options.sumsColumn, ',');
    const bool statement = readers::isStatement(input.kind);
    if (statement && settings.columnName.empty() && !settings.columnNumber) settings.columnName = "amount";
    const BesideColumns beside = sumColumns(options);
    settings.beside = beside.columns;  // its messages are named by the file as the sums' all are
    std::vector<SumText> sums;
    readTableColumn(input.table, settings, decimalSeparator(), [&](const TableCell& cell) {
        if (!statement && !cell.totalLabel.empty() && !options.keepTotalRows) return true;
        sums.push_back({cell.row, cell.text, cell.numeric || !swap ? cell.text : otherSeparators(cell.text),
                        sumCellsOf(cell, &beside, &options), ""});
        return true;
    });
    return sums;
}

// The sums of an opened input: a table's column, a CSV text's column, or
// its lines.
std::vector<SumText> sumsOfOpened(OpenedInput& input, const CliOptions& options, const SumsDialect& dialect,
                                  const std::string& name) {
    if (readers::isTable(input.kind)) return sumsOfTable(input, options, dialect.swap);
    std::vector<SumText> sums;
    if (input.kind == readers::FileKind::Csv) {
        PeekedSource source(*input.text);
        const char delimiter = dialect.delimiter ? *dialect.delimiter : csvDelimiter(options, source);
        const BesideColumns beside = sumColumns(options);
        CsvSettings settings = csvSettings(options, options.sumsColumn, delimiter);
        settings.beside = beside.columns;  // its messages are named by the file as the sums' all are
        sums = sumsOfCsv(source, settings, options.keepTotalRows, &beside, &options);
    } else {
        for (auto [given, option] : {std::pair{options.sumsColumn.has_value(), "--sums-column"},
                                     {options.sumsLabelColumn.has_value(), "--sums-label-column"},
                                     {options.sumsGroupColumn.has_value(), "--sums-group-column"},
                                     {options.sumsDateColumn.has_value(), "--sums-date-column"},
                                     {options.sumsReferenceColumn.has_value(), "--sums-reference-column"}}) {
            if (given) {
                throw ReadError(std::string("\"") + option + "\" needs \"--csv\": " + name + " is " +
                                readers::kindDescription(input.kind));
            }
        }
        sums = sumsOfLines(*input.text);
    }
    if (dialect.swap) {
        for (SumText& sum : sums) sum.plain = otherSeparators(sum.text);
    }
    return sums;
}

// A message of the sums file's reading, naming the file:
// "row 3: ..." -> "payments.csv row 3: ...", "sums line 2: ..." ->
// "sums.txt line 2: ...", "no record ..." -> "payments.csv: no record ...".
std::string namedByFile(const std::string& path, std::string message) {
    if (message.starts_with("sums line ")) return path + message.substr(4);
    if (message.starts_with("row ")) return path + " " + message;
    return path + ": " + message;
}

// The sums of --sums-input in the file's own dialect (each part the
// amounts' unless given), each sum named by the file and its row or line.
std::vector<SumText> sumsOfFile(const CliOptions& options) {
    const std::string& path = *options.sumsInput;
    InputDialect dialect;
    // A column or a separator of the sums file makes its text CSV.
    dialect.csv = options.readsCsv() || options.sumsColumn || options.sumsDelimiter;
    dialect.encoding = options.sumsEncodingShown.empty() ? options.encoding : options.sumsEncoding;
    dialect.encodingShown = options.sumsEncodingShown.empty() ? options.encodingShown : options.sumsEncodingShown;
    dialect.sheet = options.sumsSheet.value_or(options.sheet.value_or(""));
    const SumsDialect sums{options.sumsDelimiter, options.sumsDecimal && *options.sumsDecimal != decimalSeparator()};
    std::vector<SumText> read;
    bool lines = false;
    try {
        OpenedInput input = openInput(openFileSource(path), dialect, fileName(path), true);
        lines = input.kind == readers::FileKind::Lines;
        read = sumsOfOpened(input, options, sums, fileName(path));
    } catch (const CsvError& error) {
        throw CsvError(namedByFile(path, error.what()));
    } catch (const SumsError& error) {
        throw SumsError(namedByFile(path, error.what()));
    }
    for (SumText& sum : read) sum.where = path + (lines ? " line " : " row ") + std::to_string(sum.row);
    return read;
}

}  // namespace

std::vector<SumText> readSums(const CliOptions& options, const std::string* shared) {
    if (!options.sums.empty()) return jobSums(options);
    if (options.sumsInput) return sumsOfFile(options);
    // A column of the amounts' input: its bytes kept from standard input, or
    // its file again.
    std::unique_ptr<ByteSource> raw;
    if (shared) raw = std::make_unique<TextSource>(*shared);
    else raw = openFileSource(options.inputFile().value_or(""));
    const std::string name = options.inputFile() ? fileName(*options.inputFile()) : "standard input";
    OpenedInput input = openInput(std::move(raw), amountsDialect(options), name, true);
    return sumsOfOpened(input, options, {}, name);
}

namespace {

// After a first sum of a file or a column that is no number but holds a
// letter: the header it likely is, and the option that reads below it.
std::string headerHint(const SumText& sum, const CliOptions& options, bool first) {
    const bool fromText = options.sums.empty();
    const bool letter = std::any_of(sum.text.begin(), sum.text.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
    if (!fromText || !first || !letter) return "";
    return std::string(" (a header? ") + (options.csv ? "" : "--csv ") + "--sums-column=" +
           shortened(sum.text, kShownTextLength) + " reads the sums below it)";
}

}  // namespace

std::optional<std::string> cleanSums(std::vector<SumText>& sums, const CliOptions& options) {
    for (std::size_t i = 0; i < sums.size(); ++i) {
        SumText& sum = sums[i];
        const std::string named =
            (sum.where.empty() ? "sum " + std::to_string(sum.row) : sum.where) + " " + quotedText(sum.text);
        if (options.clean) {
            // The plain text: a sums file's other decimal separator already turned.
            CleanedAmount cleaned = cleanAmount(sum.plain, decimalSeparator());
            if (!cleaned.problem.empty()) {
                return named + " not read: " + cleaned.problem + headerHint(sum, options, i == 0);
            }
            sum.plain = cleaned.text;
        }
        // Read before any search, so that the message names the sum, not
        // the search that met it.
        try {
            (void)parseAmount(sum.plain);
        } catch (const AmountError& error) {
            return named + ": " + shownMessage(error) + headerHint(sum, options, i == 0);
        }
    }
    return std::nullopt;
}

namespace {

// "sum 2", or "sum 2 (payments.csv row 3)" for a sum of a file.
std::string sumName(const SumText& sum, std::size_t index) {
    const std::string name = "sum " + std::to_string(index + 1);
    return sum.where.empty() ? name : name + " (" + sum.where + ")";
}

// How many matches a search again over the free amounts gives a sum: the
// first in the run's order, the fewest amounts of them first.
constexpr std::int64_t kFreeMatches = 20;

statement::MatchTests testsOf(const StatementRequest& request) {
    return request.binaryOnly ? statement::MatchTests::BinaryOnly : statement::MatchTests::Exact;
}

bool narrows(const statement::Narrowing& n) { return n.byGroup || n.byDate || n.byReference; }

// One sum's search, its failures told as the sum's: an amount error after
// `say` has named the sum, a span too wide as SumsError.
template <typename Search>
std::vector<statement::Combination> searchOfSum(const StatementRequest& request, std::size_t s,
                                                const std::function<void(const std::string&)>& say, Search search) {
    try {
        return search();
    } catch (const AmountError&) {
        say("in the search for " + sumName(request.sums[s], s) + " \"" + request.sums[s].text + "\":");
        throw;
    } catch (const statement::SearchStopped&) {
        throw Interrupted();
    } catch (const engine::SpanRefusal& refusal) {
        throw SumsError(sumName(request.sums[s], s) + " \"" + shortened(request.sums[s].text, 64) +
                        "\" cannot be searched: " + refusal.what());
    }
}

}  // namespace

StatementResult runStatement(const StatementRequest& request, const std::function<void(const std::string&)>& say) {
    if (request.binaryOnly && request.amounts.size() > static_cast<std::size_t>(engine::kSplitEntryLimit)) {
        throw SumsError(kBinaryOnlyPastFortyRefusal);
    }
    const int amounts = static_cast<int>(request.amounts.size());
    if (auto refusal = candidateBudgetRefusal(static_cast<std::int64_t>(request.sums.size()), request.candidates, amounts,
                                              std::min(amounts, request.items.second))) {
        throw SumsError(*refusal);
    }
    statement::SearchInput input;
    for (const ListedAmount& a : request.amounts) input.amounts.push_back(a.listed);
    for (const SumText& s : request.sums) input.sums.push_back(s.plain);
    input.variance = request.variance;
    input.items = request.items;
    if (request.fee) {
        for (std::string& sum : input.sums) {
            if (auto window = statement::feeWindow(sum, request.variance, *request.fee, decimalSeparator())) {
                sum = window->target;
            }
        }
        if (auto window = statement::feeWindow("0", request.variance, *request.fee, decimalSeparator())) {
            input.variance = window->variance;
        }
    }
    std::vector<statement::SumScope> scopes;
    if (narrows(request.narrowing)) scopes = statement::scopesOf(request.amountFacts, request.sumFacts, request.narrowing);
    // --discount: each sum's readings (statement/discount_candidates.h) in place of the search's matches.
    std::optional<statement::DiscountCandidates> discounts;
    if (request.discount) {
        discounts.emplace(input.amounts, input.sums, input.variance, request.discount->percent, scopes, request.stop);
    }
    // Where every sum takes the whole list (nothing narrows them) of up to 40
    // amounts, the sums are searched side by side, each thread with a source
    // of its own over the same input (statement/parallel_candidates.h); past
    // 40 the sums share rows worked out as they are walked, and a narrowed
    // statement's sums share sources of their parts: one thread.
    std::vector<statement::SumCandidates> searched;
    const bool sideBySide = !discounts && scopes.empty() && request.threads > 1 &&
                            request.amounts.size() <= static_cast<std::size_t>(engine::kSplitEntryLimit);
    if (sideBySide) {
        searched = statement::candidatesOfEverySum(
            [&] { return statement::searchCandidates(input, request.stop, testsOf(request)); }, request.sums.size(),
            request.candidates, request.threads);
    }
    statement::ScopedCandidates source(std::move(input), std::move(scopes), request.stop, testsOf(request));
    const auto firstOf = [&](int s, std::int64_t most) {
        return discounts ? discounts->candidates(s, most) : source.candidates(s, most);
    };
    const auto freeOf = [&](int s, const std::vector<bool>& taken, std::int64_t most) {
        return discounts ? discounts->freeCandidates(s, taken, most) : source.freeCandidates(s, taken, most);
    };
    std::vector<statement::AmountFacts> facts = request.amountFacts;
    facts.resize(request.amounts.size());

    statement::Statement statement;
    statement.entryCount = static_cast<int>(request.amounts.size());
    std::vector<bool> complete;
    for (std::size_t s = 0; s < request.sums.size(); ++s) {
        std::vector<statement::Combination> found = searchOfSum(request, s, say, [&] {
            if (!sideBySide) return firstOf(static_cast<int>(s), request.candidates);
            if (searched[s].error) std::rethrow_exception(searched[s].error);
            return std::move(searched[s].candidates);
        });
        complete.push_back(static_cast<std::int64_t>(found.size()) < request.candidates);
        statement::reorder(found, request.preference, facts);
        statement.candidates.push_back(std::move(found));
    }
    const statement::FreeSearch free = [&](int s, const std::vector<bool>& taken) {
        std::vector<statement::Combination> found = searchOfSum(
            request, static_cast<std::size_t>(s), say, [&] { return freeOf(s, taken, kFreeMatches); });
        const bool byRun = request.preference == statement::Preference::Run;
        statement::reorder(found, byRun ? statement::Preference::Fewest : request.preference, facts);
        return found;
    };
    const statement::FullAssignment full = statement::assignFully(statement, complete, free, request.work);
    const statement::Assignment& assignment = full.assignment;

    StatementResult result;
    for (std::size_t s = 0; s < request.sums.size(); ++s) {
        result.sums.push_back(sumOutcome(request, assignment, s, statement.candidates[s].size()));
        if (discounts) markDiscounts(result.sums.back(), *discounts, assignment.sums[s], static_cast<int>(s));
        result.sums.back().notices = source.notices(static_cast<int>(s));
    }
    result.summary.sums = static_cast<int>(request.sums.size());
    result.summary.matched = assignment.matched;
    for (int e : assignment.unused) result.summary.unused.push_back(amountAt(request, static_cast<std::size_t>(e)));
    result.summary.proven = full.proven;
    result.summary.ambiguityComplete = assignment.ambiguityComplete;
    result.rounds = full.rounds;
    return result;
}

}  // namespace quorvane::cli
