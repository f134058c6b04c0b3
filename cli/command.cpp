#include "cli/command.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "amount/errors.h"
#include "amount/exact_decimal.h"
#include "amount/real48.h"
#include "amount/text.h"
#include "cli/amount_subject.h"
#include "cli/arguments.h"
#include "cli/byte_source.h"
#include "cli/csv_reader.h"
#include "cli/interrupt.h"
#include "cli/jobs.h"
#include "cli/line_reader.h"
#include "cli/long_run.h"
#include "cli/match_writer.h"
#include "cli/nearest_bound.h"
#include "cli/progress_line.h"
#include "cli/statement_run.h"
#include "cli/terminal_text.h"
#include "cli/terminal_window.h"
#include "core/amount_cleaner.h"
#include "core/engine.h"
#include "core/match.h"
#include "core/number_list.h"
#include "core/search.h"
#include "statement/assignment.h"

namespace quorvane::cli {
namespace {

const std::string kPrefix = std::string(kProgramName) + ": ";
std::string quoted(const std::string& text) { return quotedText(text); }

// An amount error's message as shown: the text a conversion error quotes
// ("'...' is not a valid floating point value") cut as every quoted text is.
std::string shownMessage(const AmountError& error) {
    std::string message = error.what();
    if (const auto* conversion = dynamic_cast<const ConversionError*>(&error)) {
        const std::string& text = conversion->text();
        if (std::size_t at = message.find(text); at != std::string::npos) {
            message.replace(at, text.size(), shortened(text, kShownTextLength));
        }
    }
    return messageForDisplay(message);
}

bool isBlank(const std::string& line) { return line.find_first_not_of(" \t") == std::string::npos; }

// The command's voice on standard error: every message carries the program's
// name and shows control characters as escapes. Each goes out in one piece,
// at once on a terminal and otherwise at most every 100 ms (10^7 refused
// rows took 145 s at three writes a message). What standard output holds goes
// out first unless both share one buffer, so with 2>&1 a message comes after
// the lines before it.
class Messages {
public:
    Messages(const Streams& io, ProgressLine& progress) : io_(io), progress_(progress) {}

    void say(const std::string& text) {
        progress_.clear();
        if (!io_.errSharesOut) io_.out.flush();
        std::string line = kPrefix;
        line += escapeControls(text);
        line += '\n';
        io_.err.write(line.data(), static_cast<std::streamsize>(line.size()));
        const auto now = std::chrono::steady_clock::now();
        if (io_.errIsTerminal || now - lastFlush_ >= kMessageFlushInterval) {
            io_.err.flush();
            lastFlush_ = now;
        }
    }

    int writeFailure() {
        const int error = io_.outError ? io_.outError() : 0;
        say("cannot write standard output" + (error != 0 ? std::string(": ") + std::strerror(error) : ""));
        return kExitFailure;
    }

    // The end of the command: "interrupted", and 128 + the signal.
    int interrupted(int signal) {
        InterruptGuard::beginGracePeriod();
        say("interrupted");
        return kExitSignalBase + signal;
    }

private:
    static constexpr auto kMessageFlushInterval = std::chrono::milliseconds(100);

    const Streams& io_;
    ProgressLine& progress_;
    std::chrono::steady_clock::time_point lastFlush_{};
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
        messages_.say(where + " " + quoted(text) + " not added: " + reason);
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
            return shownMessage(error);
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

// A signal the command has caught (0 without one, or in-process).
int signalOf(const Streams& io) { return io.catchSignals ? InterruptGuard::received() : 0; }

// The run itself. The listing search stops at its next event pause after a
// signal; counting and the nearest combinations cannot, and nothing waits to
// be written while they work, so a signal then ends the process at once, as
// it does before the listing search's first match.
SearchResult runSearch(RunKind kind, ReconcileState& state, TerminalWindow& window, ProgressLine& progress,
                       const Streams& io) {
    if (kind != RunKind::Search) {
        io.out.flush();
        io.err.flush();
        ImmediateExitScope immediate;
        return run1Click(state, window, &SearchCount);
    }
    window.stopSearchWhen(state, [&io] { return signalOf(io) != 0; });
    progress.start();
    // Until its first match or progress line nothing waits to be written
    // either (40 amounts: 0.25 s making a table of 2^20 sums without a pause).
    io.out.flush();
    io.err.flush();
    ImmediateExitScope untilFirstOutput;
    window.onFirstOutput([&untilFirstOutput] { untilFirstOutput.end(); });
    progress.onFirstDraw([&untilFirstOutput] { untilFirstOutput.end(); });
    SearchResult result = run1Click(state, window, defaultSearchLoop());
    untilFirstOutput.end();
    window.onFirstOutput(nullptr);
    progress.onFirstDraw(nullptr);
    progress.finish();
    return result;
}

std::vector<NearCombination> nearestOf(const ReconcileState& state, std::int64_t count, const Streams& io) {
    io.out.flush();
    io.err.flush();
    ImmediateExitScope immediate;
    return NearestCombinations(state, state.RunEntryCount, count);
}

// Past 40 amounts: the search over reachable totals (cli/long_run.h). The
// command's interrupt guard covers it; the walk stops between matches.
int reconcileLong(const CliOptions& options, TerminalWindow& window, MatchWriter& writer,
                  const std::vector<SourceAmount>& added, const Streams& io, Messages& messages) {
    const LongRun run{options, window, writer, io.out, runKindOf(options),
                      [&](std::size_t slot, std::string value) { return entryAt(added, slot, std::move(value)); },
                      [&] { return signalOf(io) != 0; }};
    const LongResult result = runLong(run);
    if (int signal = signalOf(io)) return messages.interrupted(signal);
    if (!io.out) return messages.writeFailure();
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
    // Matches written elsewhere leave the progress line standing.
    window.wipeProgressForMatches(io.outIsTerminal || io.errSharesOut);
    std::unique_ptr<MatchWriter> writer = makeMatchWriter(options.format, options.rows, runKindOf(options));
    AmountFeeder feeder(state, window, options, messages);
    // The plain text is the result list's lines as they come; every other
    // form is written from the whole match, numbered from 1.
    if (options.format != OutputFormat::Text || options.rows) {
        window.onMatchListed([&](const MatchLines& match) {
            writer->writeListed(io.out, window.questionsAsked() + 1, match);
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
        const bool added = addAll(feeder, options, io, messages);
        if (int signal = signalOf(io)) return messages.interrupted(signal);
        if (!added) return kExitFailure;
        if (takesLongSearch(window.numbersCount())) {
            return reconcileLong(options, window, *writer, feeder.added(), io, messages);
        }
        state.EntryLimit = std::min(state.EntryLimit, kLongestList);
        std::vector<MatchEntry> entries;
        for (std::size_t slot = 0; slot < feeder.added().size(); ++slot) entries.push_back(entryAt(feeder.added(), slot, ""));
        writer->setEntries(std::move(entries));

        // --count and --nearest count the matches (and meet any overflow)
        // without listing them; --nearest then looks for the nearest.
        const RunKind kind = runKindOf(options);
        SearchResult result = runSearch(kind, state, window, progress, io);
        if (int signal = signalOf(io)) return messages.interrupted(signal);
        if (window.outputFailed()) return messages.writeFailure();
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
            for (const NearCombination& near : nearestOf(state, *options.nearest, io)) {
                if (signalOf(io) != 0 || !io.out) break;
                writer->writeMatch(io.out, nearMatchOf(state, feeder.added(), near, ++number));
            }
        }
        if (int signal = signalOf(io)) return messages.interrupted(signal);
        writer->writeSummary(io.out, summary);
        io.out.flush();
        if (int signal = signalOf(io)) return messages.interrupted(signal);
        if (!io.out) return messages.writeFailure();
        const bool found = kind == RunKind::Search ? state.SuccessFound : result.Matches > 0;
        return found ? kExitMatch : kExitNoMatch;
    } catch (const Interrupted&) {
        progress.finish();
        return messages.interrupted(signalOf(io));
    } catch (const AmountError& error) {
        // The run ends where it stands; the lines already written stay.
        progress.finish();
        if (int signal = signalOf(io)) return messages.interrupted(signal);
        writer->writeFailed(io.out);
        for (const std::string& m : window.takeInformation()) messages.say(m);
        messages.say(amountErrorSubject(window, feeder.added(), options.sum, options.variance) + ": " +
                     shownMessage(error));
        if (auto hint = separatorHint(error)) messages.say(*hint);
        return kExitFailure;
    } catch (const ReadError& error) {
        if (int signal = signalOf(io)) return messages.interrupted(signal);
        messages.say(error.what());
        return kExitFailure;
    } catch (const CsvError& error) {
        if (int signal = signalOf(io)) return messages.interrupted(signal);
        messages.say(error.what());
        return kExitFailure;
    }
}

// ---- Several sums -------------------------------------------------------

bool addStatementAmounts(AmountFeeder& feeder, const CliOptions& options, const Streams& io, Messages& messages,
                         std::string& shared) {
    if (!options.amounts.empty()) return addArguments(feeder, options.amounts, options);
    std::unique_ptr<ByteSource> source = openSource(options, io);
    if (io.inIsTerminal && !options.input) {
        messages.say(options.csv ? "reading a CSV text; end with Ctrl-D"
                                 : "reading amounts, one per line; end with Ctrl-D");
    }
    if (!sumsShareTheAmountsText(options)) {
        return options.csv ? addCsv(feeder, *source, options) : addLines(feeder, *source, options);
    }
    shared = readAll(*source);
    TextSource copy(shared);
    return addCsv(feeder, copy, options);
}

int reconcileStatement(const CliOptions& options, ReconcileState& state, const Streams& io) {
    ProgressLine progress(io.err, false);
    Messages messages(io, progress);
    TerminalWindow window(io.out, progress, std::nullopt);
    AmountFeeder feeder(state, window, options, messages);
    try {
        ClearBtnClick(state, window);
        state.EntryLimit = options.limit.value_or(kMaxEntries);
        std::string shared;
        if (!addStatementAmounts(feeder, options, io, messages, shared)) return kExitFailure;
        std::vector<SumText> sums = readSums(options, sumsShareTheAmountsText(options) ? &shared : nullptr);
        if (sums.empty()) {
            messages.say("no sum given: the sums input holds none");
            return kExitFailure;
        }
        if (auto problem = cleanSums(sums, options)) {
            messages.say(*problem);
            return kExitFailure;
        }

        StatementRequest request;
        for (int i = 0; i < window.numbersCount(); ++i) {
            const SourceAmount& added = feeder.added()[static_cast<std::size_t>(i)];
            request.amounts.push_back({added.row, added.text, window.numbersText(i)});
        }
        request.sums = std::move(sums);
        request.variance = options.variance.value_or("0");
        if (options.items) request.items = *options.items;
        request.candidates = options.candidates.value_or(kDefaultCandidates);
        request.work = options.work.value_or(statement::kDefaultWorkLimit);
        request.stop = [&io] { return signalOf(io) != 0; };
        request.binaryOnly = options.binaryOnly;
        const StatementResult result = runStatement(request, [&](const std::string& m) { messages.say(m); });
        writeStatement(io.out, options.format, options.rows, result.sums, result.summary);
        io.out.flush();
        if (!io.out) return messages.writeFailure();
        return result.allMatched() ? kExitMatch : kExitNoMatch;
    } catch (const Interrupted&) {
        return messages.interrupted(signalOf(io));
    } catch (const AmountError& error) {
        messages.say(messageForDisplay(error.what()));
        if (auto hint = separatorHint(error)) messages.say(*hint);
        return kExitFailure;
    } catch (const ReadError& error) {
        messages.say(error.what());
        return kExitFailure;

    } catch (const CsvError& error) {
        messages.say(error.what());
        return kExitFailure;
    } catch (const SumsError& error) {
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
    ProgressLine none(io.err, false);
    if (int signal = signalOf(io)) return Messages(io, none).interrupted(signal);
    if (io.out) return kExitMatch;
    return Messages(io, none).writeFailure();
}

// Every message written so far goes out, and the status stands.
int flushed(const Streams& io, int status) {
    io.err.flush();
    return status;
}

int commandStatus(std::span<const std::string_view> args, ReconcileState& state, const Streams& streams) {
    ParsedArguments parsed = parseArguments(args);
    if (parsed.action == Action::Run) {
        if (auto error = nearestBoundError(parsed.options.nearest)) {
            parsed.action = Action::UsageError;
            parsed.error = *error;
        }
    }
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
    if (parsed.options.jobs) return runJobs(streams);
    return runOptions(parsed.options, state, streams);
}

// Where an allocation failed the memory asked for is given back by now.
int outOfMemory(const Streams& streams) {
    streams.out.flush();
    streams.err << kPrefix << "out of memory\n" << std::flush;
    return kExitFailure;
}

int internalError(const Streams& streams, const std::exception& error) {
    streams.out.flush();
    streams.err << kPrefix << "internal error: " << escapeControls(error.what()) << '\n' << std::flush;
    return kExitFailure;
}

}  // namespace

int runOptions(const CliOptions& options, ReconcileState& state, const Streams& streams) {
    SeparatorScope separator(options.decimal);
    try {
        return options.statement() ? reconcileStatement(options, state, streams) : reconcile(options, state, streams);
    } catch (const std::bad_alloc&) {
        return outOfMemory(streams);
    } catch (const std::exception& error) {
        return internalError(streams, error);
    }
}

int runCommand(std::span<const std::string_view> args, ReconcileState& state, const Streams& streams) {
    try {
        return flushed(streams, commandStatus(args, state, streams));
    } catch (const std::bad_alloc&) {
        return outOfMemory(streams);
    } catch (const std::exception& error) {
        return internalError(streams, error);
    }
}

}  // namespace quorvane::cli
