#include "cli/command.h"

#include <algorithm>
#include <csignal>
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
#include "cli/amount_feeder.h"
#include "cli/discount_run.h"
#include "engine/long/discount_search.h"
#include "cli/amount_subject.h"
#include "cli/arguments.h"
#include "cli/byte_source.h"
#include "cli/csv_reader.h"
#include "cli/interrupt.h"
#include "cli/jobs.h"
#include "cli/long_run.h"
#include "cli/messages.h"
#include "cli/match_writer.h"
#include "cli/nearest_bound.h"
#include "cli/progress_line.h"
#include "cli/statement_run.h"
#include "cli/terminal_text.h"
#include "cli/terminal_window.h"
#include "cli/threads.h"
#include "core/amount_cleaner.h"
#include "core/engine.h"
#include "core/match.h"
#include "core/number_list.h"
#include "core/search.h"
#include "statement/assignment.h"
#include "statement/fee.h"

namespace quorvane::cli {
namespace {

std::string quoted(const std::string& text) { return quotedText(text); }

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

// The entry in slot `slot` of the list, where the user finds it, as given
// and with its label.
MatchEntry entryAt(const AmountFeeder& feeder, std::size_t slot, std::string value) {
    const std::vector<SourceAmount>& added = feeder.added();
    MatchEntry entry;
    if (slot < added.size()) {
        entry.row = added[slot].row;
        entry.text = added[slot].text;
    }
    if (slot < feeder.cells().size()) entry.label = feeder.cells()[slot].label;
    if (slot < feeder.listed().size()) entry.listed = feeder.listed()[slot];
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
Match nearMatchOf(const ReconcileState& state, const AmountFeeder& added, const NearCombination& near,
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

// A signal the command has caught (0 without one, or in-process), or the
// caller's stop as SIGINT.
int signalOf(const Streams& io) {
    if (io.stopWhen && io.stopWhen()) return SIGINT;
    return io.catchSignals ? InterruptGuard::received() : 0;
}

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
        return run1Click(state, window, kind == RunKind::Nearest ? &SearchCountAndNearest : &SearchCount);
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

int finishedLong(const LongResult& result, const Streams& io, Messages& messages) {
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

// The searches quorvane-cli runs beside the window's loop: past 40 amounts
// over reachable totals (cli/long_run.h), and with --discount over the
// readings (cli/discount_run.h). The command's interrupt guard covers them;
// the walks stop between matches.
int reconcileBeside(LongResult (*search)(const LongRun&), const CliOptions& options, TerminalWindow& window,
                    MatchWriter& writer, const AmountFeeder& added, const Streams& io, Messages& messages) {
    const LongRun run{options, window, writer, io.out, runKindOf(options),
                      [&](std::size_t slot, std::string value) { return entryAt(added, slot, std::move(value)); },
                      [&] { return signalOf(io) != 0; }, io.catchSignals};
    // Nothing may wait to be written while a signal can end the process at once.
    io.out.flush();
    io.err.flush();
    return finishedLong(search(run), io, messages);
}

int reconcile(const CliOptions& options, ReconcileState& state, const Streams& io) {
    ProgressLine progress(io.err, io.errIsTerminal);
    Messages messages(io, progress);
    TerminalWindow window(io.out, progress, options.maxMatches);
    if (!io.outIsTerminal) window.flushEvery100ms();
    // Matches written elsewhere leave the progress line standing.
    window.wipeProgressForMatches(io.outIsTerminal || io.errSharesOut);
    std::unique_ptr<MatchWriter> writer = makeMatchWriter(options.format, options.rows, runKindOf(options));
    const bool labels = options.labelColumn || options.jobCells.labels;
    writer->showLabels(labels);
    const bool perMatch = labels || options.fee.has_value();
    if (options.discount) writer->showDiscount(*options.discount);
    AmountFeeder feeder(state, window, options, messages);
    // The plain text is the result list's lines as they come; every other
    // form, and the text with labels, is written from the whole match,
    // numbered from 1. The text's lines show no total of each match.
    if (options.format != OutputFormat::Text || options.rows || perMatch) {
        window.onMatchListed([&](const MatchLines& match) {
            writer->writeListed(io.out, window.questionsAsked() + 1, match);
        }, options.format != OutputFormat::Text);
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
        if (options.fee) {
            if (!statement::isFee(*options.fee)) {
                messages.say("--fee " + quoted(*options.fee) + " is no amount of 0 or more");
                return kExitFailure;
            }
            // The one-sided window of the fee as the test's own (statement/fee.h).
            writer->showFee(sum.value_or(""));
            if (auto shifted = statement::feeWindow(sum.value_or(""), variance.value_or("0"), *options.fee,
                                                    decimalSeparator())) {
                sum = shifted->target;
                variance = shifted->variance;
            }
        }
        window.setEditText(EditField::SumStr, sum.value_or(""));
        if (variance) window.setEditText(EditField::VaryEdit, *variance);
        const bool added = addAll(feeder, options, io, messages);
        if (int signal = signalOf(io)) return messages.interrupted(signal);
        if (!added) return kExitFailure;
        if (feeder.added().empty()) {  // nothing to search: no "Solution Not Found" as if it had run
            messages.say(feeder.nothingReadMessage());
            return kExitFailure;
        }
        if (options.discount) return reconcileBeside(&runDiscount, options, window, *writer, feeder, io, messages);
        if (takesLongSearch(window.numbersCount())) {
            return reconcileBeside(&runLong, options, window, *writer, feeder, io, messages);
        }
        state.EntryLimit = std::min(state.EntryLimit, kLongestList);
        std::vector<MatchEntry> entries;
        for (std::size_t slot = 0; slot < feeder.added().size(); ++slot) entries.push_back(entryAt(feeder, slot, ""));
        writer->setEntries(std::move(entries));

        // --count and --nearest count the matches (and meet any overflow)
        // without listing them; --nearest finds the nearest beside the count.
        const RunKind kind = runKindOf(options);
        if (kind == RunKind::Nearest) state.NearestWanted = *options.nearest;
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
            for (const NearCombination& near : state.NearestFound) {
                if (signalOf(io) != 0 || !io.out) break;
                writer->writeMatch(io.out, nearMatchOf(state, feeder, near, ++number));
            }
        }
        if (int signal = signalOf(io)) return messages.interrupted(signal);
        writer->writeSummary(io.out, summary);
        io.out.flush();
        if (int signal = signalOf(io)) return messages.interrupted(signal);
        if (!io.out) return messages.writeFailure();
        const bool found = kind == RunKind::Search ? state.SuccessFound : result.Matches > 0;
        if (!found) sayDebitCreditNote(options, {options.sum.value_or("")}, messages);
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

// The rows' other cells into the request (cli/row_columns.h), and which of
// them are written.
StatementShown withRowCells(StatementRequest& request, const AmountFeeder& feeder, const CliOptions& options) {
    const bool anyAmountCells = options.labelColumn || options.groupColumn || options.dateColumn ||
                                options.jobCells.labels || options.jobCells.groups || options.jobCells.dates;
    for (std::size_t i = 0; anyAmountCells && i < request.amounts.size(); ++i) {
        const RowCells cells = i < feeder.cells().size() ? feeder.cells()[i] : RowCells{};
        request.amountFacts.push_back(amountFactsOf(cells, options));
    }
    for (const SumText& sum : request.sums) request.sumFacts.push_back(sumFactsOf(sum.cells, options));
    request.narrowing = narrowingOf(options);
    request.preference = preferenceOf(options);
    request.fee = options.fee;
    std::string percent;
    if (options.discount) {
        if (auto exact = engine::discountPercentOf(*options.discount)) request.discount = StatementRequest::Discount{*exact};
        percent = *options.discount;
        if (!percent.empty() && percent.back() == '%') percent.pop_back();
    }
    return {options.labelColumn || options.jobCells.labels, options.sumsLabelColumn || options.jobCells.sumLabels,
            options.fee.has_value(), percent};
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
        if (feeder.added().empty()) {
            messages.say(feeder.nothingReadMessage());
            return kExitFailure;
        }
        if (auto unreadable = unreadableAmount(window, feeder.added())) {
            messages.say(*unreadable);
            return kExitFailure;
        }
        std::vector<SumText> sums = readSums(options, sumsShareTheAmountsText(options) ? &shared : nullptr);
        if (sums.empty()) {
            messages.say("no sum given: the sums input holds none");
            return kExitFailure;
        }
        if (auto problem = cleanSums(sums, options)) {
            messages.say(*problem);
            return kExitFailure;
        }
        if (options.fee && !statement::isFee(*options.fee)) {
            messages.say("--fee " + quoted(*options.fee) + " is no amount of 0 or more");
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
        request.threads = options.threads.value_or(usableCores());
        const StatementShown shown = withRowCells(request, feeder, options);
        // The search for the candidates and the assignment write nothing
        // until they end, and building a sum's tables (or its rows past 40
        // amounts) has no place to stop at: a signal ends the process at once
        // meanwhile, what was written before being flushed (cli/interrupt.h).
        io.out.flush();
        io.err.flush();
        std::optional<ImmediateExitScope> searching;
        if (io.catchSignals) searching.emplace();
        const StatementResult result = runStatement(request, [&](const std::string& m) {
            searching.reset();
            messages.say(m);
        });
        searching.reset();
        writeStatement(io.out, options.format, options.rows, result.sums, result.summary, shown);
        io.out.flush();
        if (!io.out) return messages.writeFailure();
        std::vector<std::string> unmatched;
        for (const StatementSum& sum : result.sums) {
            if (sum.status == "no match") unmatched.push_back(sum.text);
        }
        sayDebitCreditNote(options, unmatched, messages);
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
    io.err << kMessagePrefix << escapeControls(error) << '\n'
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
    if (parsed.options.jobs) return runJobs(streams, parsed.options.threads.value_or(usableCores()));
    return runOptions(parsed.options, state, streams);
}

// Where an allocation failed the memory asked for is given back by now.
int outOfMemory(const Streams& streams) {
    streams.out.flush();
    streams.err << kMessagePrefix << "out of memory\n" << std::flush;
    return kExitFailure;
}

int internalError(const Streams& streams, const std::exception& error) {
    streams.out.flush();
    streams.err << kMessagePrefix << "internal error: " << escapeControls(error.what()) << '\n' << std::flush;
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
