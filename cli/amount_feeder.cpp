#include "cli/amount_feeder.h"

#include <algorithm>
#include <utility>

#include "amount/errors.h"
#include "amount/real48.h"
#include "amount/text.h"
#include "cli/amount_hints.h"
#include "cli/csv_reader.h"
#include "cli/file_input.h"
#include "cli/line_reader.h"
#include "cli/statement_run.h"
#include "cli/table_column.h"
#include "cli/terminal_text.h"
#include "cli/text_sniffer.h"
#include "cli/total_rows.h"
#include "core/amount_cleaner.h"
#include "core/number_list.h"

namespace quorvane::cli {
namespace {

std::string quoted(const std::string& text) { return quotedText(text); }

bool isBlank(const std::string& line) { return line.find_first_not_of(" \t") == std::string::npos; }

// Why Add left `text` out of the list although it showed no message, and
// the option that reads it where one does.
std::string discardReason(const std::string& text, const CliOptions& options) {
    if (text.empty() || text == " ") return "an amount cannot be empty";
    if (text == "0") return "\"0\" is not accepted as an amount";
    if (!IsNumberText(text)) {
        std::string separator = decimalSeparator() == "." ? "" : ", " + quoted(decimalSeparator());
        std::string reason = "an amount holds only digits, \".\"" + separator + " and \"-\"";
        bool looksLikeOption = text.size() > 1 && text[0] == '-' && text[1] != '-' &&
                               !IsNumberText(text.substr(1, 1));
        if (looksLikeOption) reason += " (options begin with \"--\")";
        return reason + readingHint(text, options);
    }
    return "Add discarded it";
}

std::string joined(const std::vector<std::string>& messages) {
    std::string all;
    for (const std::string& m : messages) all += (all.empty() ? "" : "; ") + m;
    return all;
}

}  // namespace

bool AmountFeeder::feed(const std::string& where, long row, const std::string& text, bool negative,
                        const std::string& hint) {
    if (options_.records && (row < options_.records->first || row > options_.records->second)) {
        ++outsideRecords_;
        return true;
    }
    std::string plain = text;
    if (options_.clean) {
        CleanedAmount cleaned = cleanAmount(text, decimalSeparator());
        if (!cleaned.problem.empty()) return refuse(where, text, cleaned.problem + readingHint(text, options_) + hint);
        plain = cleaned.text;
    }
    if (negative && !plain.starts_with('-')) {
        // Built by appending: GCC 12 warns falsely (-Wrestrict) on insert(0, "-").
        std::string negated(1, '-');
        negated += plain;
        plain = std::move(negated);
    }
    if (options_.skipInvalid) {
        if (auto problem = conversionProblem(plain)) return refuse(where, text, *problem + hint);
    }
    if (auto reason = addAmount(plain)) return refuse(where, text, *reason + hint);
    added_.push_back({row, where, text});
    listed_.push_back(plain);
    return true;
}

bool AmountFeeder::refuse(const std::string& where, const std::string& text, const std::string& reason) {
    messages_.say(where + " " + quoted(text) + " not added: " + reason);
    if (options_.skipInvalid) ++refused_;
    return options_.skipInvalid;
}

std::string AmountFeeder::nothingReadMessage() const {
    const bool arguments = !options_.amounts.empty();
    const std::optional<std::string> file = options_.inputFile();
    const std::string source = arguments ? "the arguments" : file ? fileName(*file) : "standard input";
    std::string message = "no amounts were read from " + source;
    const long leftOut = refused_ + outsideRecords_ + skippedRows_ + totalRows_;
    if (leftOut == 0) return message;
    const std::string unit = arguments ? "argument" : options_.csv ? "row" : "line";
    std::string reasons;
    const auto reason = [&](long count, const std::string& one, const std::string& several) {
        if (count == 0) return;
        if (!reasons.empty()) reasons += "; ";
        if (count != leftOut) reasons += std::to_string(count) + " ";
        reasons += count == 1 ? one : several;
    };
    reason(refused_, "not an amount, --skip-invalid", "not amounts, --skip-invalid");
    reason(outsideRecords_, "outside --records", "outside --records");
    reason(skippedRows_, "equal to --skip-rows", "equal to --skip-rows");
    reason(totalRows_, "a totals row", "totals rows");
    return message + ": " + std::to_string(leftOut) + " " + unit + (leftOut == 1 ? "" : "s") + " left out (" + reasons +
           ")";
}

// Returns why it was not added, or nothing when it became the list's new last entry.
std::optional<std::string> AmountFeeder::addAmount(const std::string& text) {
    int before = window_.numbersCount();
    window_.setEditText(EditField::Edit1, text);
    AddBtnClick(state_, window_);
    std::vector<std::string> messages = window_.takeInformation();
    if (messages.size() == 1 && messages[0] == kLimitMessage) return messages[0] + limitHint(state_.EntryLimit);
    if (!messages.empty()) return joined(messages);
    if (window_.numbersCount() == before + 1 && window_.numbersText(before) == text) return std::nullopt;
    return discardReason(text, options_);
}

// A text Add would take that the run could not read: with --skip-invalid
// it is refused here, before it ends the run.
std::optional<std::string> AmountFeeder::conversionProblem(const std::string& text) {
    if (text.empty() || text == " " || text == "0" || !IsNumberText(text)) return std::nullopt;
    try {
        (void)parseAmount(text);
    } catch (const AmountError& error) {
        return shownMessage(error);
    }
    return std::nullopt;
}

namespace {


// --skip-rows=TEXT: a line or an argument is its record's only cell.
bool skipped(const CliOptions& options, const std::string& text) {
    return std::any_of(options.skipRows.begin(), options.skipRows.end(),
                       [&](const std::string& skip) { return cellTextEquals(text, skip); });
}

bool inRecords(const CliOptions& options, long row) {
    return !options.records || (row >= options.records->first && row <= options.records->second);
}

// An amount with its cells beside it: --group's rows only, a date that is
// no date refused, the cells kept beside the amount added.
bool feedWithCells(AmountFeeder& feeder, const std::string& where, long row, const std::string& text,
                   const RowCells& cells, const std::string& datePlace, const CliOptions& options,
                   bool negative = false, const std::string& hint = "") {
    if (!keptByGroup(options, cells)) return true;
    if (!inRecords(options, row)) {
        feeder.outsideRecords();
        return true;
    }
    if (!datePlace.empty()) {
        if (auto problem = dateProblem(datePlace, cells.date, options)) return feeder.refuse(where, text, *problem);
    }
    const std::size_t before = feeder.added().size();
    if (!feeder.feed(where, row, text, negative, hint)) return false;
    if (feeder.added().size() > before) feeder.keepCells(cells);
    return true;
}

bool addArguments(AmountFeeder& feeder, const std::vector<std::string>& amounts, const CliOptions& options) {
    const std::string datePlace = options.jobCells.dates ? "\"dates\"" : "";
    for (std::size_t i = 0; i < amounts.size(); ++i) {
        const long position = static_cast<long>(i + 1);
        if (skipped(options, amounts[i])) {
            feeder.skipRow();
            continue;
        }
        if (!feedWithCells(feeder, "amount " + std::to_string(position), position, amounts[i],
                           jobAmountCells(options, i), datePlace, options, false, fileArgumentHint(amounts[i]))) {
            return false;
        }
    }
    return true;
}

// One amount per line; blank lines are skipped, and so are --skip-rows's.
bool addLines(AmountFeeder& feeder, ByteSource& source, const CliOptions& options) {
    LineReader reader(source);
    for (Line line; reader.next(line);) {
        const std::string where = "line " + std::to_string(line.number);
        if (line.tooLong) {
            if (!feeder.refuse(where, line.text, "a line longer than 1 MiB is no amount")) return false;
            continue;
        }
        if (isBlank(line.text)) continue;
        if (skipped(options, line.text)) {
            feeder.skipRow();
            continue;
        }
        if (!feeder.feed(where, line.number, line.text)) return false;
    }
    return true;
}

// --column names a column by its header's text (not only by numbers).
bool namesAColumn(const std::string& column) {
    const auto two = splitColumns(column);
    if (!two) return !parseMaxMatches(column);
    return !parseMaxMatches(two->first) || !parseMaxMatches(two->second);
}

CsvColumn columnOf(const std::string& text) {
    if (auto number = parseMaxMatches(text)) return {static_cast<std::size_t>(*number), ""};
    return {std::nullopt, text};
}

bool addCsv(AmountFeeder& feeder, ByteSource& text, const CliOptions& options, Messages& messages) {
    PeekedSource source(text);
    CsvSettings settings;
    settings.delimiter = csvDelimiter(options, source);
    if (!options.delimiter && settings.delimiter != ',') messages.say(delimiterNote(settings.delimiter));
    settings.header = options.header;
    settings.skipTexts = options.skipRows;
    if (options.column) {
        const auto two = splitColumns(*options.column);
        CsvColumn first = columnOf(two ? two->first : *options.column);
        settings.columnNumber = first.number;
        settings.columnName = first.name;
        if (two) settings.second = columnOf(two->second);
    }
    const BesideColumns beside = amountColumns(options);
    settings.beside = beside.columns;
    settings.sourceName = options.input ? fileName(*options.input) : "standard input";
    bool going = true;
    std::vector<TotalRow> totals;
    const auto taken = [&](long row) {
        return !options.records || (row >= options.records->first && row <= options.records->second);
    };
    readCsvColumn(source, settings, [&](const CsvCell& cell) {
        const std::string where = "row " + std::to_string(cell.row);
        if (!taken(cell.row)) {
            feeder.outsideRecords();
            return true;
        }
        if (auto split = splitNumberMessage(cell, settings.delimiter)) {
            messages.say(*split);
            return going = false;
        }
        if (!cell.totalLabel.empty() && !options.keepTotalRows) {
            totals.push_back({cell.row, cell.totalLabel});
            feeder.totalRow();
            return true;
        }
        if (!cell.otherText.empty()) {
            going = feeder.refuse(where, cell.text, "the other amount column holds " +
                                                        quoted(shortened(cell.otherText, kShownTextLength)) +
                                                        " as well; a row's amount is in one of them");
            return going;
        }
        std::string hint;
        if (char likely = cell.fields == 1 ? likelyDelimiter(cell.text, settings.delimiter) : 0) {
            hint = " (the record is one cell holding " + quoted(std::string(1, likely)) + ": " +
                   delimiterHint(likely) + ")";
        }
        going = feedWithCells(feeder, where, cell.row, cell.text, beside.cellsOf(cell.beside), datePlace(beside),
                              options, settings.second && cell.column == 1, hint);
        return going;
    });
    if (going && !totals.empty()) messages.say(totalRowsNote(totals));
    return going;
}

// The columns of a table's amounts: --column, else the first, or a
// statement's "amount".
CsvSettings tableSettings(const CliOptions& options, bool statement) {
    CsvSettings settings;
    settings.header = options.header;
    settings.skipTexts = options.skipRows;
    if (options.column) {
        const auto two = splitColumns(*options.column);
        CsvColumn first = columnOf(two ? two->first : *options.column);
        settings.columnNumber = first.number;
        settings.columnName = first.name;
        if (two) settings.second = columnOf(two->second);
    } else if (statement) {
        settings.columnName = "amount";
    }
    return settings;
}

// The amounts of a spreadsheet's or a statement's column, as a CSV text's
// are fed; a spreadsheet's total rows are left out as a CSV text's are (a
// statement has none: its balances are no entries, and an entry's text
// may well begin "Balance").
bool addTable(AmountFeeder& feeder, const OpenedInput& input, const CliOptions& options, Messages& messages) {
    const bool statement = readers::isStatement(input.kind);
    const CsvSettings settings = tableSettings(options, statement);
    bool going = true;
    std::vector<TotalRow> totals;
    readTableColumn(input.table, settings, decimalSeparator(), [&](const TableCell& cell) {
        const std::string where = "row " + std::to_string(cell.row);
        if (options.records && (cell.row < options.records->first || cell.row > options.records->second)) return true;
        if (!statement && !cell.totalLabel.empty() && !options.keepTotalRows) {
            totals.push_back({cell.row, cell.totalLabel});
            return true;
        }
        if (!cell.otherText.empty()) {
            return going = feeder.refuse(where, cell.text, "the other amount column holds " +
                                                               quoted(shortened(cell.otherText, kShownTextLength)) +
                                                               " as well; a row's amount is in one of them");
        }
        return going = feeder.feed(where, cell.row, cell.text, settings.second && cell.column == 1);
    });
    if (going && !totals.empty()) messages.say(totalRowsNote(totals));
    return going;
}

std::unique_ptr<ByteSource> openRawSource(const CliOptions& options, const Streams& io) {
    if (auto file = options.inputFile()) return openFileSource(*file);
    if (io.inFd >= 0) return std::make_unique<FdSource>(io.inFd, "standard input", false);
    return std::make_unique<StreamSource>(io.in, "standard input");
}

// On a terminal, what the command waits for.
void sayWhatIsAwaited(const CliOptions& options, const Streams& io, Messages& messages) {
    if (io.inIsTerminal && !options.inputFile()) {
        messages.say(options.readsCsv() ? "reading a CSV text; end with Ctrl-D"
                                 : "reading amounts, one per line; end with Ctrl-D");
    }
}

}  // namespace

std::unique_ptr<ByteSource> openSource(const CliOptions& options, const Streams& io) {
    const auto file = options.inputFile();
    return decodedSource(openRawSource(options, io), options, file ? fileName(*file) : "standard input");
}

InputDialect amountsDialect(const CliOptions& options) {
    InputDialect dialect;
    if (options.inputKind) dialect.forced = readers::kindNamed(*options.inputKind);
    dialect.csv = options.readsCsv();
    dialect.encoding = options.encoding;
    dialect.encodingShown = options.encodingShown;
    dialect.sheet = options.sheet.value_or("");
    return dialect;
}

namespace {

std::string inputName(const CliOptions& options) {
    const auto file = options.inputFile();
    return file ? fileName(*file) : "standard input";
}

// The amounts of an input opened as its kind.
bool addOpened(AmountFeeder& feeder, OpenedInput& input, const CliOptions& options, Messages& messages) {
    if (readers::isTable(input.kind)) {
        if (options.csv) {
            messages.say(inputName(options) + " is " + readers::kindDescription(input.kind) +
                         ": read as one, not as CSV");
        }
        return addTable(feeder, input, options, messages);
    }
    if (input.kind == readers::FileKind::Csv) return addCsv(feeder, *input.text, options, messages);
    for (auto [given, name] : {std::pair{options.column.has_value(), "--column"}, {options.header, "--header"}}) {
        if (given) {
            throw ReadError(std::string("\"") + name + "\" needs \"--csv\": " + inputName(options) + " is " +
                            readers::kindDescription(input.kind));
        }
    }
    return addLines(feeder, *input.text, options);
}

// The content tells the kind, except of lines typed on a terminal.
bool detects(const CliOptions& options, const Streams& io) { return options.inputFile() || !io.inIsTerminal; }

}  // namespace

bool addAll(AmountFeeder& feeder, const CliOptions& options, const Streams& io, Messages& messages) {
    if (!options.amounts.empty()) return addArguments(feeder, options.amounts, options);
    // Said before the source is opened: opening looks at its first bytes
    // (its kind, a UTF-16 byte-order mark), which on a terminal waits for the user.
    sayWhatIsAwaited(options, io, messages);
    std::unique_ptr<ByteSource> raw = openRawSource(options, io);
    if (options.readsCsv() && options.header && options.column && namesAColumn(*options.column)) {
        messages.say("\"--header\" is not needed with --column=NAME: the header is the first record holding NAME");
    }
    OpenedInput input = openInput(std::move(raw), amountsDialect(options), inputName(options), detects(options, io));
    return addOpened(feeder, input, options, messages);
}

void sayDebitCreditNote(const CliOptions& options, const std::vector<std::string>& unmatched, Messages& messages) {
    for (const std::string& sum : unmatched) {
        if (auto note = debitCreditNote(options, sum)) {
            messages.say(*note);
            return;
        }
    }
}

bool addStatementAmounts(AmountFeeder& feeder, const CliOptions& options, const Streams& io, Messages& messages,
                         std::string& shared) {
    if (!options.amounts.empty()) return addArguments(feeder, options.amounts, options);
    // Said before the source is opened: opening looks at its first bytes
    // (its kind, a UTF-16 byte-order mark), which on a terminal waits for the user.
    sayWhatIsAwaited(options, io, messages);
    std::unique_ptr<ByteSource> raw = openRawSource(options, io);
    if (!sumsShareTheAmountsText(options)) {
        OpenedInput input = openInput(std::move(raw), amountsDialect(options), inputName(options), detects(options, io));
        return addOpened(feeder, input, options, messages);
    }
    // The bytes as read: the sums' column is read from them as the amounts' is.
    shared = readAll(*raw);
    OpenedInput input = openInput(std::make_unique<TextSource>(shared), amountsDialect(options), inputName(options),
                                  true);
    return addOpened(feeder, input, options, messages);
}

}  // namespace quorvane::cli
