#include "cli/discount_run.h"

#include <chrono>
#include <cstdint>
#include <optional>

#include "amount/exact_decimal.h"
#include "cli/interrupt.h"
#include "cli/loaded_list.h"
#include "amount/text.h"
#include "core/match.h"
#include "core/search.h"
#include "engine/long/discount_search.h"

namespace quorvane::cli {
namespace {

using engine::BigInt;

struct Loaded {
    std::vector<Real48> stored;
    std::string total;  // PossTot
    engine::DiscountTerms terms;
};

// As Run loads (cli/loaded_list.h), and the terms of the discount search.
Loaded load(const LongRun& run, const ExactDecimal& percent) {
    LoadedList list = loadList(run.window);
    Loaded loaded;
    loaded.terms = engine::discountTermsOf(list.exact, list.exactTarget, list.exactVariance, percent);
    loaded.stored = std::move(list.stored);
    loaded.total = std::move(list.total);
    return loaded;
}

std::string unitsText(std::int64_t units, std::int64_t unitExponent) {
    return formatExactDecimal(engine::decimalOfUnits(BigInt(units), unitExponent), decimalSeparator());
}

BigInt combinationNumber(const engine::Entries& entries) {
    BigInt k = 0;
    for (int i : entries) bit_set(k, static_cast<unsigned>(i));
    return k;
}

// A reading as a match: the values as listed, the discounted ones marked,
// the reading's exact total.
Match matchOf(const LongRun& run, const Loaded& loaded, const engine::Reading& reading, std::int64_t number) {
    Match match;
    match.number = number;
    match.combinationDigits = engine::digitsOf(combinationNumber(reading.entries));
    std::int64_t total = 0;
    std::size_t next = 0;  // into reading.discounted
    for (int i : reading.entries) {
        const auto slot = static_cast<std::size_t>(i);
        MatchEntry entry = run.entryAt(slot, formatAmount(loaded.stored[slot]));
        const bool discounted = next < reading.discounted.size() && reading.discounted[next] == i;
        const std::int64_t units = discounted ? loaded.terms.discounted[slot] : loaded.terms.full[slot];
        if (discounted) {
            entry.discounted = unitsText(units, loaded.terms.unitExponent);
            ++next;
        }
        total += units;
        match.entries.push_back(std::move(entry));
    }
    match.total = unitsText(total, loaded.terms.unitExponent);
    return match;
}

LongResult listReadings(const LongRun& run, const Loaded& loaded) {
    const BigInt all = (BigInt(1) << loaded.terms.size()) - 1;
    LongResult result;
    Summary summary{loaded.total, run.window.caption(Caption::CombTot), "", "", 0, {}};
    std::optional<BigInt> stoppedAt;  // the combination answered No
    auto last = std::chrono::steady_clock::now();
    // Up to the first match nothing waits to be written: a signal may end the process at once.
    std::optional<ImmediateExitScope> untilFirstMatch;
    if (run.exitAtOnceOnSignal) untilFirstMatch.emplace();
    engine::walkDiscountReadings(loaded.terms, [&](const engine::Reading& reading) {
        untilFirstMatch.reset();  // from here the run stops between matches
        const Match match = matchOf(run, loaded, reading, summary.matches + 1);
        run.writer.writeMatch(run.out, match);
        const auto now = std::chrono::steady_clock::now();
        if (summary.matches == 0 || now - last >= std::chrono::milliseconds(100)) {
            run.out.flush();
            last = now;
        }
        ++summary.matches;
        summary.combinationTotal = match.total;
        if (run.options.maxMatches && summary.matches >= *run.options.maxMatches) {
            stoppedAt = combinationNumber(reading.entries);
            return false;
        }
        if (run.stop && run.stop()) {
            result.interrupted = true;
            return false;
        }
        return static_cast<bool>(run.out);
    });
    untilFirstMatch.reset();
    if (result.interrupted || !run.out) return result;
    result.found = summary.matches > 0;
    summary.status = result.found ? kSuccessStatus : kNotFoundStatus;
    summary.combination = engine::digitsOf(all);
    if (result.found) {
        const BigInt passedOver = stoppedAt ? BigInt(all - *stoppedAt) : all;
        summary.combination.insert(0, engine::digitsOf(passedOver).append(" of "));
    }
    run.writer.writeSummary(run.out, summary);
    return result;
}

LongResult countReadings(const LongRun& run, const Loaded& loaded) {
    std::optional<ImmediateExitScope> work;
    if (run.exitAtOnceOnSignal) work.emplace();
    const std::uint64_t matches = engine::countDiscountReadings(loaded.terms);
    work.reset();
    LongResult result;
    result.found = matches > 0;
    Summary summary{loaded.total, "", "", result.found ? kSuccessStatus : kNotFoundStatus, 0, {}};
    summary.matches = matches > INT64_MAX ? INT64_MAX : static_cast<std::int64_t>(matches);
    summary.matchesDigits = std::to_string(matches);
    run.writer.writeSummary(run.out, summary);
    return result;
}

}  // namespace

LongResult runDiscount(const LongRun& run) {
    LongResult result;
    const std::optional<ExactDecimal> percent = engine::discountPercentOf(run.options.discount.value_or(""));
    if (!percent) {
        result.refusal = "--discount \"" + run.options.discount.value_or("") +
                         "\" is no percentage above 0 and below 100";
        return result;
    }
    if (run.window.editText(EditField::SumStr).empty()) {
        result.notices.push_back(kEnterSumMessage);
        return result;
    }
    try {
        const Loaded loaded = load(run, *percent);
        return run.kind == RunKind::Count ? countReadings(run, loaded) : listReadings(run, loaded);
    } catch (const engine::SpanRefusal& refusal) {
        result.refusal = refusal.what();
        return result;
    }
}

}  // namespace quorvane::cli
