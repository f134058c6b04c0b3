// Fuzz target: the engine against the literal run. The input's bytes make a
// small list (1 to 12 entries), a target, a variance and what the user does
// during the run; the Run button then runs with SearchLiteral, SearchSplit
// and SearchFast, each on a fresh state and window, and everything a user or
// a handler can see afterwards must be the same (the operations on the
// window in order, the error, the loop's result, the flags, digit texts and
// combination total left behind, the success flag and the gauge).
//
// The entries come from a pool of amounts where the rounding is delicate
// (ties at 2^39, amounts that store as zero, amounts near the overflow
// bound, decimal fractions) or are m * 2^e for a 16-bit m and e from -140 to
// 126, typed as their exact decimal text. The target is often the literal
// sum of a subset, nudged by nothing, one unit of its last place, or half of
// one (a tie).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "amount/errors.h"
#include "amount/real48.h"
#include "amount/text.h"
#include "core/engine.h"
#include "tests/engine/run_scenario.h"
#include "tests/fuzz/fuzz_check.h"

namespace quorvane::fuzz {
namespace {

using enginetest::Outcome;
using enginetest::Scenario;
using enginetest::Texts;

// The input read a byte at a time; 0 once it is used up.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    unsigned next() { return at_ < size_ ? data_[at_++] : 0U; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

const Texts& pool() {
    static const Texts texts = [] {
        const std::string zeros37(37, '0');
        return Texts{"0.00", "1", "-1", "2", "0.5", "0.25", "0.75", "-0.5", "1.5", "2.5", "0.1", "0.2", "0.3",
                     "12.5", "-12.5", "0.01", "10.10", "549755813888", "549755813889", "-549755813888",
                     "1099511627776", "549755813887", "0." + std::string(45, '0') + "1",
                     "0." + zeros37 + "00293", "0." + zeros37 + "00295", "-0." + zeros37 + "00295",
                     "0." + zeros37 + "003", "1" + zeros37, "-1" + zeros37, "4" + zeros37, "1" + zeros37 + "0",
                     "-1" + zeros37 + "0", "8" + zeros37, "123456789.126", "2.675", "0.125", "9999999999.996"};
    }();
    return texts;
}

// The exact decimal text of a wider number that is m * 2^e with e >= -180:
// digits, ".", digits, without trailing zeros ("-0.5", "549755813888").
std::string exactText(Wide value) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.200Lf", value);
    std::string text = buffer;
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    if (text == "-0") text = "0";
    return text;
}

Wide scaled(Bytes& in) {
    const auto m = static_cast<std::int16_t>(in.next() | (in.next() << 8U));
    const int e = static_cast<int>(in.next() % 267U) - 140;
    return std::ldexp(static_cast<Wide>(m), e);
}

std::string entryText(Bytes& in) {
    const unsigned kind = in.next();
    if (kind < 160) return pool()[kind % pool().size()];
    const std::string text = exactText(scaled(in));
    return text == "0" ? "0.00" : text;  // a lone "0" is refused by Add
}

// The literal sum of the entries picked by mask, in list order, rounded
// after every addition; 0 when it overflows.
Wide foldOf(const Texts& entries, unsigned mask) {
    Real48 sum;
    try {
        for (std::size_t i = 0; i < entries.size(); ++i)
            if ((mask >> i) & 1U) sum = sum + parseAmount(entries[i]);
    } catch (const AmountError&) {
        return 0;
    }
    return sum.toWide();
}

std::string targetText(Bytes& in, const Texts& entries) {
    const unsigned kind = in.next();
    if (kind >= 192) return pool()[kind % pool().size()];
    if (kind >= 160) return exactText(scaled(in));
    const unsigned mask = in.next() | (in.next() << 8U);
    const Wide sum = foldOf(entries, mask == 0 ? 1U : mask);
    if (sum == 0) return "0";
    const Wide unit = std::ldexp(Wide{1}, std::ilogb(sum) - 39);  // one unit of the last of 40 bits
    const Wide nudges[] = {0, 0, unit, -unit, unit / 2, -unit / 2, 2 * unit, 1};
    return exactText(sum + nudges[kind % 8U]);
}

std::string varianceText(Bytes& in) {
    static const Texts variances{"0", "0", "0", "-1", "-0.5", "0.5", "1", "2", "0.01", "0.005", "100", "1E30",
                                 "0.0000000000000000000000000000000000000030", "1E37"};
    const unsigned kind = in.next();
    if (kind >= 224) return exactText(std::fabs(scaled(in)));
    return variances[kind % variances.size()];
}

void addUserActions(Bytes& in, Scenario& s) {
    const unsigned kind = in.next() % 6U;
    if (kind == 0) s.answers = {Answer::No};
    if (kind == 1) s.answers = {Answer::Yes, Answer::No};
    if (kind == 2) s.answers = {Answer::Neither, Answer::Yes, Answer::No};
    if (kind >= 3) {
        const unsigned length = 1 + in.next() % 40U;
        const unsigned pattern = in.next();
        for (unsigned i = 0; i < length; ++i)
            s.answers.push_back(((pattern >> (i % 8U)) & 1U) != 0 ? Answer::Neither : Answer::Yes);
        if (kind < 5) s.answers.push_back(Answer::No);
    }
    const unsigned press = in.next();
    if (press < 40) s.stopAfterQuestions = static_cast<int>(press % 4U);
    else if (press < 64) s.clearAfterQuestions = static_cast<int>(press % 4U);
}

void expectSame(const Outcome& literal, const Outcome& other, const char* name, const Scenario& s) {
    const std::string what = std::string(name) + " differs from the literal run on " + s.describe() + ": ";
    check(other.log == literal.log, what + "the window operations");
    check(other.error == literal.error, what + "the error (literal: \"" + literal.error + "\", " + name + ": \"" +
                                            other.error + "\")");
    check(other.loopReturned == literal.loopReturned, what + "whether the loop returned");
    if (literal.loopReturned && other.loopReturned) {
        check(other.result.Tried == literal.result.Tried,
              what + "Tried " + std::to_string(other.result.Tried) + " instead of " + std::to_string(literal.result.Tried));
        check(other.result.AnyMatch == literal.result.AnyMatch, what + "AnyMatch");
        check(other.result.Cleared == literal.result.Cleared, what + "Cleared");
    }
    check(other.flags == literal.flags, what + "the selection flags");
    check(other.hexDigits == literal.hexDigits, what + "the hexadecimal digits");
    check(other.binaryDigits == literal.binaryDigits, what + "the binary digits");
    check(other.combinationTotal == literal.combinationTotal, what + "the combination total");
    check(other.successFound == literal.successFound, what + "SuccessFound");
    check(other.gaugeProgress == literal.gaugeProgress, what + "the gauge");
}

}  // namespace
}  // namespace quorvane::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvane;
    using namespace quorvane::fuzz;
    setDecimalSeparator(".");
    Bytes in(data, size);
    Scenario s;
    const unsigned n = 1 + in.next() % 12U;
    for (unsigned i = 0; i < n; ++i) s.entries.push_back(entryText(in));
    s.sum = targetText(in, s.entries);
    s.variance = varianceText(in);
    addUserActions(in, s);

    const Outcome literal = enginetest::runScenario(s, &enginetest::literalLoop);
    check(literal.entriesAdded == s.entries.size(), "an entry was refused: " + s.describe());
    expectSame(literal, enginetest::runScenario(s, &enginetest::splitLoop), "SearchSplit", s);
    expectSame(literal, enginetest::runScenario(s, &enginetest::fastLoop), "SearchFast", s);
    return 0;
}
