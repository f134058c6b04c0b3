#include "cli/command.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "amount/errors.h"
#include "amount/exact_decimal.h"
#include "amount/real48.h"
#include "amount/text.h"
#include "cli/amount_cleaner.h"
#include "cli/amount_subject.h"
#include "cli/arguments.h"
#include "cli/byte_source.h"
#include "cli/csv_reader.h"
#include "cli/interrupt.h"
#include "cli/line_reader.h"
#include "cli/long_run.h"
#include "cli/match_writer.h"
#include "cli/progress_line.h"
#include "cli/terminal_text.h"
#include "cli/terminal_window.h"
#include "core/engine.h"
#include "core/match.h"
#include "core/number_list.h"
#include "core/search.h"

namespace quorvane::cli {
namespace {

const std::string kPrefix = std::string(kProgramName) + ": ";

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

bool isBlank(const std::string& line) { return line.find_first_not_of(" \t") == std::string::npos; }

// The command's voice on standard error: every message carries the program's
// name and shows control characters as escapes; what standard output holds
// goes out first, so with 2>&1 a message comes after the lines before it.
class Messages {
public:
    Messages(const Streams& io, ProgressLine& progress) : io_(io), progress_(progress) {}

    void say(const std::string& text) {
        progress_.clear();
        io_.out.flush();
        io_.err << kPrefix << escapeControls(text) << '\n' << std::flush;
    }

    int writeFailure() {
        const int error = io_.outError ? io_.outError() : 0;
        say("cannot write standard output" + (error != 0 ? std::string(": ") + std::strerror(error) : ""));
        return kExitFailure;
    }

private:
    const Streams& io_;
    ProgressLine& progress_;
};

// The separator --decimal asks for, for the length of one command.
class SeparatorScope {
public:
    explicit SeparatorScope(const std::optional<std::string>& separator) : before_(decimalSeparator()) {
        if (separator) setDecimalSeparator(*separator);
    }
    ~SeparatorScope() { setDecimalSeparator(before_); }
    SeparatorScope(const SeparatorScope&) = delete;
    SeparatorScope& operator=(const SeparatorScope&) = delete;

private:
    std::string before_;
};

// Why Add left `text` out of the list although it showed no message.
std::string discardReason(const std::string& text) {
    if (text.empty() || text == " ") return "an amount cannot be empty";
    if (text == "0") return "\"0\" is not accepted as an amount";
    if (!IsNumberText(text)) {
        std::string separator = decimalSeparator() == "." ? "" : quoted(decimalSeparator()) + ", ";
        std::string reason = "an amount holds only digits, \".\", " + separator + "\"/\" and \"-\"";
        bool looksLikeOption = text.size() > 1 && text[0] == '-' && text[1] != '-' &&
                               !IsNumberText(text.substr(1, 1));
        if (looksLikeOption) reason += " (options begin with \"--\")";
        return reason;
    }
    return "Add discarded it";
}

std::string joined(const std::vector<std::string>& messages) {
    std::string all;
    for (const std::string& m : messages) all += (all.empty() ? "" : "; ") + m;
    return all;
}

// Feeds the amounts through Add as the window's user would: the text goes
// into Edit1 and Add is clicked.
class AmountFeeder {
public:
    AmountFeeder(ReconcileState& state, TerminalWindow& window, const CliOptions& options, Messages& messages)
        : state_(state), window_(window), options_(options), messages_(messages) {}

    // One amount, named `where` in a message; false when the command stops
    // (refused without --skip-invalid). An amount of a row outside --records
    // is passed over. `negative`: a debit column's amount, made negative once
    // it is plain ("12.50" -> "-12.50"; "-12.50" stays). `hint` follows the
    // reason when it is refused.
    bool feed(const std::string& where, long row, const std::string& text, bool negative = false,
              const std::string& hint = "") {
        if (options_.records && (row < options_.records->first || row > options_.records->second)) return true;
        std::string plain = text;
        if (options_.clean) {
            CleanedAmount cleaned = cleanAmount(text, decimalSeparator());
            if (!cleaned.problem.empty()) return refuse(where, text, cleaned.problem + hint);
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
        return true;
    }

    // Reports an amount that is not added; true when the command goes on.
    bool refuse(const std::string& where, const std::string& text, const std::string& reason) {
        messages_.say(where + " " + quoted(shortened(text, kShownTextLength)) + " not added: " + reason);
        return options_.skipInvalid;
    }

    const std::vector<SourceAmount>& added() const { return added_; }

private:
    // Returns why it was not added, or nothing when it became the list's new last entry.
    std::optional<std::string> addAmount(const std::string& text) {
        int before = window_.numbersCount();
        window_.setEditText(EditField::Edit1, text);
        AddBtnClick(state_, window_);
        std::vector<std::string> messages = window_.takeInformation();
        if (!messages.empty()) return joined(messages);
        if (window_.numbersCount() == before + 1 && window_.numbersText(before) == text) return std::nullopt;
        return discardReason(text);
    }

    // A text Add would take that the run could not read: with --skip-invalid
    // it is refused here, before it ends the run.
    static std::optional<std::string> conversionProblem(const std::string& text) {
        if (text.empty() || text == " " || text == "0" || !IsNumberText(text)) return std::nullopt;
        try {
            (void)parseAmount(text);
        } catch (const AmountError& error) {
            return messageForDisplay(error.what());
        }
        return std::nullopt;
    }

    ReconcileState& state_;
    TerminalWindow& window_;
    const CliOptions& options_;
    Messages& messages_;
    std::vector<SourceAmount> added_;
};

// --skip-rows=TEXT: a line or an argument is its record's only cell.
bool skipped(const CliOptions& options, const std::string& text) {
    return options.skipRows && cellTextEquals(text, *options.skipRows);
}

bool addArguments(AmountFeeder& feeder, const std::vector<std::string>& amounts, const CliOptions& options) {
    for (std::size_t i = 0; i < amounts.size(); ++i) {
        const long position = static_cast<long>(i + 1);
        if (skipped(options, amounts[i])) continue;
        if (!feeder.feed("amount " + std::to_string(position), position, amounts[i])) return false;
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
        if (isBlank(line.text) || skipped(options, line.text)) continue;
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

bool addCsv(AmountFeeder& feeder, ByteSource& source, const CliOptions& options) {
    CsvSettings settings;
    settings.delimiter = options.delimiter.value_or(',');
    settings.header = options.header;
    settings.skipText = options.skipRows.value_or("");
    if (options.column) {
        const auto two = splitColumns(*options.column);
        CsvColumn first = columnOf(two ? two->first : *options.column);
        settings.columnNumber = first.number;
        settings.columnName = first.name;
        if (two) settings.second = columnOf(two->second);
    }
    bool going = true;
    readCsvColumn(source, settings, [&](const CsvCell& cell) {
        const std::string where = "row " + std::to_string(cell.row);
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
        going = feeder.feed(where, cell.row, cell.text, settings.second && cell.column == 1, hint);
        return going;
    });
    return going;
}

std::unique_ptr<ByteSource> openRawSource(const CliOptions& options, const Streams& io) {
    if (options.input) return openFileSource(*options.input);
    if (io.inFd >= 0) return std::make_unique<FdSource>(io.inFd, "standard input", false);
    return std::make_unique<StreamSource>(io.in, "standard input");
}

// The text read, as UTF-8.
std::unique_ptr<ByteSource> openSource(const CliOptions& options, const Streams& io) {
    std::unique_ptr<ByteSource> raw = openRawSource(options, io);
    if (!options.encoding) return raw;
    const std::string name = options.input ? fileName(*options.input) : "standard input";
    return std::make_unique<IconvSource>(std::move(raw), *options.encoding, options.encodingShown, name);
}

bool addAll(AmountFeeder& feeder, const CliOptions& options, const Streams& io, Messages& messages) {
    if (!options.amounts.empty()) return addArguments(feeder, options.amounts, options);
    std::unique_ptr<ByteSource> source = openSource(options, io);
    if (io.inIsTerminal && !options.input) {
        messages.say(options.csv ? "reading a CSV text; end with Ctrl-D"
                                 : "reading amounts, one per line; end with Ctrl-D");
    }
    if (options.csv && options.header && options.column && namesAColumn(*options.column)) {
        messages.say("\"--header\" is not needed with --column=NAME: the header is the first record holding NAME");
    }
    return options.csv ? addCsv(feeder, *source, options) : addLines(feeder, *source, options);
}

// The match the window has just listed: its entries are the flagged slots,
// in list order, with the values the report wrote for them.
// The entry in slot `slot` of the list, where the user finds it and as given.
MatchEntry entryAt(const std::vector<SourceAmount>& added, std::size_t slot, std::string value) {
    MatchEntry entry;
    if (slot < added.size()) {
        entry.row = added[slot].row;
        entry.text = added[slot].text;
    }
    entry.value = std::move(value);
    return entry;
}

Match matchOf(const ReconcileState& state, const std::vector<SourceAmount>& added,
              const std::vector<std::string>& values, const TerminalWindow& window) {
    Match match;
    match.number = window.questionsAsked() + 1;
    std::size_t value = 0;
    for (const int i : MatchedEntries(state)) {
        match.combination |= std::int64_t{1} << i;
        std::string shown = value < values.size() ? values[value++] : "";
        match.entries.push_back(entryAt(added, static_cast<std::size_t>(i), std::move(shown)));
    }
    match.total = window.caption(Caption::CombTot);
    return match;
}

Summary summaryOf(const TerminalWindow& window) {
    return {window.caption(Caption::PossTot), window.caption(Caption::CombTot), window.caption(Caption::CombLabel),
            window.caption(Caption::Label4), window.questionsAsked(), {}};
}

RunKind runKindOf(const CliOptions& options) {
    if (options.nearest) return RunKind::Nearest;
    return options.count ? RunKind::Count : RunKind::Search;
}

// One of the nearest combinations as a match is written: its entries in list
// order, its sum added in that order with the run's rounding, and its
// difference from the sum as the run stores it.
Match nearMatchOf(const ReconcileState& state, const std::vector<SourceAmount>& added, const NearCombination& near,
                  std::int64_t number) {
    Match match;
    match.number = number;
    match.combination = near.K;
    Real48 sum;
    const int n = std::clamp(state.RunEntryCount, 0, kSlotCount);
    for (int i = 0; i < n; ++i) {
        if (((near.K >> i) & 1) == 0) continue;
        const auto slot = static_cast<std::size_t>(i);
        match.entries.push_back(entryAt(added, slot, formatAmount(state.EntryValues[slot])));
        sum = sum + state.EntryValues[slot];
    }
    match.total = formatAmount(sum);
    // The exact difference where the exact test applies (30.01 - 30 is 0.01,
    // not the 48-bit 0.0099999...); the stored one with --binary-only.
    match.difference = near.ExactDifference ? formatExactDecimal(*near.ExactDifference, decimalSeparator())
                                            : formatAmount(near.Difference);
    // The search's own test: a difference shown as 0.00 may be a miss (with
    // --binary-only, 10.10 + 20.20 lies 2^-35 above 30.30).
    match.matches = CombinationMatches(state, state.RunEntryCount, near.K);
    return match;
}

// --clean takes the sum and the variance as it takes the amounts; an empty
// text stays empty (a missing sum is told as the window tells it).
bool cleanOption(const std::string& name, std::optional<std::string>& text, Messages& messages) {
    if (!text || text->empty()) return true;
    CleanedAmount cleaned = cleanAmount(*text, decimalSeparator());
    if (cleaned.problem.empty()) {
        text = cleaned.text;
        return true;
    }
    messages.say(name + " " + quoted(shortened(*text, kShownTextLength)) + " not taken: " + cleaned.problem);
    return false;
}

// Past 40 amounts: the search over reachable totals (cli/long_run.h).
int reconcileLong(const CliOptions& options, TerminalWindow& window, MatchWriter& writer,
                  const std::vector<SourceAmount>& added, const Streams& io, Messages& messages) {
    std::optional<InterruptGuard> guard;
    if (io.catchSignals) guard.emplace();
    const LongRun run{options, window, writer, io.out, runKindOf(options),
                      [&](std::size_t slot, std::string value) { return entryAt(added, slot, std::move(value)); },
                      [&] { return io.catchSignals && InterruptGuard::received() != 0; }};
    const LongResult result = runLong(run);
    const int signal = io.catchSignals ? InterruptGuard::received() : 0;
    guard.reset();
    if (!io.out) return messages.writeFailure();
    if (signal != 0) {
        messages.say("interrupted");
        return kExitSignalBase + signal;
    }
    for (const std::string& m : result.notices) messages.say(m);
    if (!result.notices.empty()) return kExitFailure;
    if (result.refusal) {
        messages.say(*result.refusal);
        return kExitFailure;
    }
    io.out.flush();
    if (!io.out) return messages.writeFailure();
    return result.found ? kExitMatch : kExitNoMatch;
}

int reconcile(const CliOptions& options, ReconcileState& state, const Streams& io) {
    ProgressLine progress(io.err, io.errIsTerminal);
    Messages messages(io, progress);
    TerminalWindow window(io.out, progress, options.maxMatches);
    if (!io.outIsTerminal) window.flushEvery100ms();
    std::unique_ptr<MatchWriter> writer = makeMatchWriter(options.format, options.rows, runKindOf(options));
    AmountFeeder feeder(state, window, options, messages);
    // The plain text is the result list's lines as they come; every other
    // form is written from the whole match.
    if (options.format != OutputFormat::Text || options.rows) {
        window.onMatchListed([&](const std::vector<std::string>& values) {
            writer->writeMatch(io.out, matchOf(state, feeder.added(), values, window));
        });
    }
    try {
        ClearBtnClick(state, window);
        state.EntryLimit = options.limit.value_or(kMaxEntries);
        if (options.items) std::tie(state.LeastItems, state.MostItems) = *options.items;
        state.ExactTest = !options.binaryOnly;
        std::optional<std::string> sum = options.sum;
        std::optional<std::string> variance = options.variance;
        if (options.clean && (!cleanOption("--sum", sum, messages) || !cleanOption("--variance", variance, messages))) {
            return kExitFailure;
        }
        window.setEditText(EditField::SumStr, sum.value_or(""));
        if (variance) window.setEditText(EditField::VaryEdit, *variance);
        if (!addAll(feeder, options, io, messages)) return kExitFailure;
        if (takesLongSearch(window.numbersCount())) {
            return reconcileLong(options, window, *writer, feeder.added(), io, messages);
        }
        state.EntryLimit = std::min(state.EntryLimit, kLongestList);

        // --count and --nearest count the matches (and meet any overflow)
        // without listing them; --nearest then looks for the nearest.
        const RunKind kind = runKindOf(options);
        int signal = 0;
        SearchResult result;
        {
            std::optional<InterruptGuard> guard;
            if (io.catchSignals) guard.emplace();
            window.stopSearchWhen(state, [&] { return io.catchSignals && InterruptGuard::received() != 0; });
            progress.start();
            result = run1Click(state, window, kind == RunKind::Search ? defaultSearchLoop() : &SearchCount);
            progress.finish();
            if (io.catchSignals) signal = InterruptGuard::received();
        }
        if (window.outputFailed()) return messages.writeFailure();
        if (signal != 0) {
            messages.say("interrupted");
            return kExitSignalBase + signal;
        }
        // The messages a run can show ("Please Enter a Sum value", ...) all
        // mean it did not search as asked.
        std::vector<std::string> shown = window.takeInformation();
        for (const std::string& m : shown) messages.say(m);
        if (!shown.empty()) return kExitFailure;

        Summary summary = summaryOf(window);
        if (kind != RunKind::Search) {
            summary.matches = result.Matches;
            summary.status = result.Matches > 0 ? kSuccessStatus : kNotFoundStatus;
        }
        if (kind == RunKind::Nearest) {
            std::int64_t number = 0;
            for (const NearCombination& near : NearestCombinations(state, state.RunEntryCount, *options.nearest)) {
                writer->writeMatch(io.out, nearMatchOf(state, feeder.added(), near, ++number));
            }
        }
        writer->writeSummary(io.out, summary);
        io.out.flush();
        if (!io.out) return messages.writeFailure();
        const bool found = kind == RunKind::Search ? state.SuccessFound : result.Matches > 0;
        return found ? kExitMatch : kExitNoMatch;
    } catch (const AmountError& error) {
        // The run ends where it stands; the lines already written stay.
        progress.finish();
        writer->writeFailed(io.out);
        for (const std::string& m : window.takeInformation()) messages.say(m);
        messages.say(amountErrorSubject(window, feeder.added(), options.sum, options.variance) + ": " +
                     messageForDisplay(error.what()));
        if (auto hint = separatorHint(error)) messages.say(*hint);
        return kExitFailure;
    } catch (const ReadError& error) {
        messages.say(error.what());
        return kExitFailure;

    } catch (const CsvError& error) {
        messages.say(error.what());
        return kExitFailure;
    }
}

void printUsageError(const Streams& io, const std::string& error) {
    io.err << kPrefix << escapeControls(error) << '\n'
           << usageLine() << '\n'
           << "Try \"" << kProgramName << " --help\" for more.\n"
           << std::flush;
}

// --help and --version: the text, and status 2 when it could not be written.
int writeText(const Streams& io, const std::string& text) {
    io.out << text << std::flush;
    if (io.out) return kExitMatch;
    ProgressLine none(io.err, false);
    return Messages(io, none).writeFailure();
}

}  // namespace

int runCommand(std::span<const std::string_view> args, ReconcileState& state, const Streams& streams) {
    ParsedArguments parsed = parseArguments(args);
    switch (parsed.action) {
    case Action::Help:
        return writeText(streams, helpText());
    case Action::Version:
        return writeText(streams, versionText());
    case Action::UsageError:
        printUsageError(streams, parsed.error);
        return kExitFailure;
    case Action::Run:
        break;
    }
    SeparatorScope separator(parsed.options.decimal);
    try {
        return reconcile(parsed.options, state, streams);
    } catch (const std::exception& error) {
        streams.out.flush();
        streams.err << kPrefix << "internal error: " << escapeControls(error.what()) << '\n' << std::flush;
        return kExitFailure;
    }
}

}  // namespace quorvane::cli
