#include "cli/command.h"

#include <exception>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "amount/errors.h"
#include "amount/text.h"
#include "cli/arguments.h"
#include "cli/progress_line.h"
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

// Feeds one amount through Add as the window's user would: the text goes into
// Edit1 and Add is clicked. Returns why it was not added, or nothing when it
// became the list's new last entry.
std::optional<std::string> addAmount(ReconcileState& state, TerminalWindow& window, const std::string& text) {
    int before = window.numbersCount();
    window.setEditText(EditField::Edit1, text);
    AddBtnClick(state, window);
    std::vector<std::string> messages = window.takeInformation();
    if (!messages.empty()) return joined(messages);
    if (window.numbersCount() == before + 1 && window.numbersText(before) == text) return std::nullopt;
    return discardReason(text);
}

bool reportRefusal(const Streams& io, const std::string& where, const std::string& text,
                   const std::string& reason) {
    io.err << kPrefix << where << " " << quoted(text) << " not added: " << reason << '\n';
    return false;
}

bool addArguments(ReconcileState& state, TerminalWindow& window, const std::vector<std::string>& amounts,
                  const Streams& io) {
    for (std::size_t i = 0; i < amounts.size(); ++i) {
        if (auto reason = addAmount(state, window, amounts[i]))
            return reportRefusal(io, "amount " + std::to_string(i + 1), amounts[i], *reason);
    }
    return true;
}

// One amount per line; blank lines are skipped and a line's "\r" of a CRLF file dropped.
bool addLines(ReconcileState& state, TerminalWindow& window, const Streams& io) {
    if (io.inIsTerminal) io.err << kPrefix << "reading amounts, one per line; end with Ctrl-D\n";
    std::string line;
    for (long number = 1; std::getline(io.in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (isBlank(line)) continue;
        if (auto reason = addAmount(state, window, line))
            return reportRefusal(io, "line " + std::to_string(number), line, *reason);
    }
    if (io.in.bad()) {
        io.err << kPrefix << "cannot read standard input\n";
        return false;
    }
    return true;
}

void printSummary(std::ostream& out, const TerminalWindow& window) {
    out << "Total: " << window.caption(Caption::PossTot) << '\n'
        << "Combination total: " << window.caption(Caption::CombTot) << '\n'
        << "Combination: " << window.caption(Caption::CombLabel) << '\n'
        << "Status: " << window.caption(Caption::Label4) << '\n'
        << std::flush;
}

// What --nearest prints: each combination's amounts, its difference from the
// sum and "-----", nearest first; then the total and whether any combination
// matches.
void printNearest(std::ostream& out, const ReconcileState& state, const TerminalWindow& window,
                  std::int64_t count, std::int64_t matches) {
    for (const NearCombination& near : NearestCombinations(state, state.RunEntryCount, count)) {
        for (std::size_t i = 0; i < static_cast<std::size_t>(state.RunEntryCount); ++i) {
            if ((near.K >> i) & 1) out << formatAmount(state.EntryValues[i]) << '\n';
        }
        out << "Difference: " << formatAmount(near.Difference) << '\n' << kMatchSeparator << '\n';
    }
    out << "Total: " << window.caption(Caption::PossTot) << '\n'
        << "Status: " << (matches > 0 ? kSuccessStatus : kNotFoundStatus) << '\n'
        << std::flush;
}

// What --count prints in place of the matches and the summary.
void printCount(std::ostream& out, std::int64_t matches) {
    out << "Matches: " << formatCount(matches) << '\n'
        << "Status: " << (matches > 0 ? kSuccessStatus : kNotFoundStatus) << '\n'
        << std::flush;
}

int reconcile(const CliOptions& options, ReconcileState& state, const Streams& io) {
    ProgressLine progress(io.err, io.errIsTerminal);
    TerminalWindow window(io.out, progress, options.maxMatches);
    try {
        ClearBtnClick(state, window);
        state.EntryLimit = options.limit.value_or(kMaxEntries);
        if (options.items) std::tie(state.LeastItems, state.MostItems) = *options.items;
        window.setEditText(EditField::SumStr, options.sum.value_or(""));
        if (options.variance) window.setEditText(EditField::VaryEdit, *options.variance);
        bool added = options.amounts.empty() ? addLines(state, window, io)
                                             : addArguments(state, window, options.amounts, io);
        if (!added) return kExitFailure;

        progress.start();
        // --nearest counts the matches (and meets any overflow) before it looks for the nearest.
        const bool counting = options.count || options.nearest;
        const SearchResult result = run1Click(state, window, counting ? &SearchCount : defaultSearchLoop());
        progress.finish();
        // The messages a run can show ("Please Enter a Sum value", ...) all
        // mean it did not search as asked.
        std::vector<std::string> messages = window.takeInformation();
        io.out.flush();  // with 2>&1 the messages come after the lines written before them
        for (const std::string& m : messages) io.err << m << '\n';
        if (!messages.empty()) return kExitFailure;

        if (options.nearest) {
            printNearest(io.out, state, window, *options.nearest, result.Matches);
        } else if (options.count) {
            printCount(io.out, result.Matches);
        } else {
            printSummary(io.out, window);
        }
        if (!io.out) {
            io.err << kPrefix << "cannot write standard output\n";
            return kExitFailure;
        }
        const bool found = counting ? result.Matches > 0 : state.SuccessFound;
        return found ? kExitMatch : kExitNoMatch;
    } catch (const AmountError& error) {
        // The run ends where it stands; the lines already written stay.
        progress.finish();
        io.out.flush();
        for (const std::string& m : window.takeInformation()) io.err << m << '\n';
        io.err << messageForDisplay(error.what()) << '\n';
        return kExitFailure;
    }
}

void printUsageError(std::ostream& err, const std::string& error) {
    err << kPrefix << error << '\n'
        << usageLine() << '\n'
        << "Try \"" << kProgramName << " --help\" for more.\n";
}

}  // namespace

int runCommand(std::span<const std::string_view> args, ReconcileState& state, const Streams& streams) {
    ParsedArguments parsed = parseArguments(args);
    switch (parsed.action) {
    case Action::Help:
        streams.out << helpText() << std::flush;
        return kExitMatch;
    case Action::Version:
        streams.out << versionText() << std::flush;
        return kExitMatch;
    case Action::UsageError:
        printUsageError(streams.err, parsed.error);
        return kExitFailure;
    case Action::Run:
        break;
    }
    try {
        return reconcile(parsed.options, state, streams);
    } catch (const std::exception& error) {
        streams.out.flush();
        streams.err << kPrefix << "internal error: " << error.what() << '\n';
        return kExitFailure;
    }
}

}  // namespace quorvane::cli
