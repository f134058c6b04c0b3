#include "cli/long_run.h"

#include <chrono>
#include <cstdint>
#include <optional>

#include "amount/exact_decimal.h"
#include "amount/text.h"
#include "cli/interrupt.h"
#include "cli/loaded_list.h"
#include "core/match.h"
#include "core/search.h"
#include "engine/long/long_count.h"
#include "engine/long/long_listing.h"
#include "engine/long/long_nearest.h"
#include "engine/common/problem.h"

namespace quorvane::cli {
namespace {

using engine::BigInt;
using engine::Entries;

// Work during which a signal ends the process at once, where the run asks
// for that (LongRun::exitAtOnceOnSignal), until end(): before anything is
// written.
class WorkWithoutPauses {
public:
    explicit WorkWithoutPauses(bool exitAtOnce) {
        if (exitAtOnce) scope_.emplace();
    }
    void end() { scope_.reset(); }

private:
    std::optional<ImmediateExitScope> scope_;
};

// The loaded list: each entry's 48-bit value and exact value, in list order.
struct Loaded {
    std::vector<Real48> stored;
    std::string total;  // PossTot
    engine::Problem problem;
};

// As Run loads (cli/loaded_list.h), and the problem of the long search.
Loaded load(const LongRun& run) {
    LoadedList list = loadList(run.window);
    Loaded loaded;
    engine::Problem& problem = loaded.problem;
    for (const Real48& value : list.stored) problem.entries.push_back(value.toWide());
    problem.target = list.target.toWide();
    problem.variance = list.variance.toWide();
    problem.binaryTest = false;
    if (run.options.items) problem.items = {run.options.items->first, run.options.items->second};
    problem.exact = engine::toCommonUnit(list.exact, list.exactTarget, list.exactVariance);
    loaded.stored = std::move(list.stored);
    loaded.total = std::move(list.total);
    return loaded;
}

using engine::digitsOf;

BigInt combinationNumber(const Entries& entries) {
    BigInt k = 0;
    for (int i : entries) bit_set(k, static_cast<unsigned>(i));
    return k;
}

// A match as the window lists it: the values and the 48-bit running total.
Match matchOf(const LongRun& run, const Loaded& loaded, const Entries& entries, std::int64_t number) {
    Match match;
    match.number = number;
    match.combinationDigits = digitsOf(combinationNumber(entries));
    Real48 total;
    for (int i : entries) {
        const auto slot = static_cast<std::size_t>(i);
        match.entries.push_back(run.entryAt(slot, formatAmount(loaded.stored[slot])));
        total = total + loaded.stored[slot];
    }
    match.total = formatAmount(total);
    return match;
}

// Writes at the first match and then at most every 100 ms.
class Pace {
public:
    explicit Pace(std::ostream& out) : out_(out) {}
    void wrote() {
        const auto now = std::chrono::steady_clock::now();
        if (first_ || now - last_ >= std::chrono::milliseconds(100)) {
            out_.flush();
            last_ = now;
            first_ = false;
        }
    }

private:
    std::ostream& out_;
    bool first_ = true;
    std::chrono::steady_clock::time_point last_{};
};

LongResult listMatches(const LongRun& run, const Loaded& loaded) {
    WorkWithoutPauses untilFirstMatch(run.exitAtOnceOnSignal);
    engine::LongListing listing(loaded.problem);
    const BigInt all = (BigInt(1) << loaded.problem.size()) - 1;
    LongResult result;
    Summary summary{loaded.total, run.window.caption(Caption::CombTot), "", "", 0, {}};
    std::optional<BigInt> stoppedAt;  // the combination answered No
    Pace pace(run.out);
    while (std::optional<Entries> entries = listing.next()) {
        untilFirstMatch.end();  // from here the run stops between matches
        const Match match = matchOf(run, loaded, *entries, summary.matches + 1);
        run.writer.writeMatch(run.out, match);
        pace.wrote();
        ++summary.matches;
        summary.combinationTotal = match.total;
        if (run.options.maxMatches && summary.matches >= *run.options.maxMatches) {
            stoppedAt = combinationNumber(*entries);
            break;
        }
        if (run.stop && run.stop()) {
            result.interrupted = true;
            return result;
        }
        if (!run.out) return result;
    }
    untilFirstMatch.end();
    result.found = summary.matches > 0;
    summary.status = result.found ? kSuccessStatus : kNotFoundStatus;
    // Passed over: every combination above the one answered No, or all.
    summary.combination = digitsOf(all);
    if (result.found) {
        const BigInt passedOver = stoppedAt ? BigInt(all - *stoppedAt) : all;
        summary.combination.insert(0, digitsOf(passedOver).append(" of "));
    }
    run.writer.writeSummary(run.out, summary);
    return result;
}

std::string differenceText(std::int64_t difference, std::int64_t unitExponent) {
    return formatExactDecimal(engine::decimalOfUnits(BigInt(difference), unitExponent), decimalSeparator());
}

// A count or a nearest cut short prints nothing: the signal ends the process
// before the first line is written.
LongResult countOrNearest(const LongRun& run, const Loaded& loaded) {
    WorkWithoutPauses work(run.exitAtOnceOnSignal);
    const BigInt matches = engine::countLong(loaded.problem);
    std::vector<engine::LongNear> nearest;
    if (run.kind == RunKind::Nearest) nearest = engine::nearestLong(loaded.problem, *run.options.nearest);
    work.end();
    std::int64_t number = 0;
    for (const engine::LongNear& near : nearest) {
        Match match = matchOf(run, loaded, near.entries, ++number);
        match.difference = differenceText(near.difference, loaded.problem.exact->unitExponent);
        match.matches = engine::withinVariance(BigInt(near.difference), loaded.problem.exact->variance);
        run.writer.writeMatch(run.out, match);
    }
    LongResult result;
    result.found = matches > 0;
    Summary summary{loaded.total, "", "", result.found ? kSuccessStatus : kNotFoundStatus, 0, {}};
    summary.matches = matches > INT64_MAX ? INT64_MAX : matches.convert_to<std::int64_t>();
    summary.matchesDigits = digitsOf(matches);
    run.writer.writeSummary(run.out, summary);
    return result;
}

}  // namespace

bool takesLongSearch(int amounts) { return amounts > engine::kSplitEntryLimit; }

LongResult runLong(const LongRun& run) {
    LongResult result;
    if (run.window.editText(EditField::SumStr).empty()) {
        result.notices.push_back(kEnterSumMessage);
        return result;
    }
    const Loaded loaded = load(run);
    if (run.options.binaryOnly) {
        result.refusal = kBinaryOnlyPastFortyRefusal;
        return result;
    }
    try {
        return run.kind == RunKind::Search ? listMatches(run, loaded) : countOrNearest(run, loaded);
    } catch (const engine::SpanRefusal& refusal) {
        result.refusal = refusal.what();
        return result;
    }
}

}  // namespace quorvane::cli
