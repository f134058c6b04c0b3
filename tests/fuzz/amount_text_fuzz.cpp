// Fuzz target: amounts to text and back, with "." and with "," as the decimal
// separator.
//   byte 0, bit 0: the separator of the first pass ("." or ","); the second
//                  pass takes the other one
//   byte 0, bit 1: the rest is six stored bytes of an amount instead of a text
// Properties, from the contracts in amount/text.h and amount/real48.h:
// - parseAmount is parseWide stored; a text that is no number raises
//   ConversionError with the message "'<text>' is not a valid floating point
//   value", and nothing else is raised but FloatOverflowError;
// - a text without "." or "," reads the same with either separator;
// - a stored amount goes back to itself through toWide and fromWide;
// - formatAmount gives the fixed form (-, digits, separator, two decimals) or
//   the general form (digits, E, power of ten), and that text parses back as
//   an amount, except for magnitudes from 1.7014118345E38 up, whose 10-digit
//   text rounds past the range and raises FloatOverflowError.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <variant>

#include "amount/errors.h"
#include "amount/real48.h"
#include "amount/text.h"
#include "tests/fuzz/fuzz_check.h"

namespace quorvane::fuzz {
namespace {

// What reading a text gives: a value, or the message of a conversion error,
// or an overflow.
struct Overflow {
    bool operator==(const Overflow&) const = default;
};
using Reading = std::variant<Real48, std::string, Overflow>;

Reading readAmount(const std::string& text) {
    Wide wide = 0;
    try {
        wide = parseWide(text);
    } catch (const ConversionError& error) {
        const std::string expected = "'" + text + "' is not a valid floating point value";
        // what() is a C string: a NUL in the text ends it there.
        check(error.text() == text && std::strcmp(error.what(), expected.c_str()) == 0,
              "parseWide(\"" + visible(text) + "\") raised \"" + visible(error.what()) + "\"");
        try {
            (void)parseAmount(text);
        } catch (const ConversionError& again) {
            check(again.text() == text && std::strcmp(again.what(), expected.c_str()) == 0,
                  "parseAmount raised another message for \"" + visible(text) + "\"");
            return expected;
        }
        fail("parseAmount(\"" + visible(text) + "\") did not raise the ConversionError of parseWide");
    }
    try {
        const Real48 amount = parseAmount(text);
        check(amount == Real48::fromWide(wide), "parseAmount(\"" + visible(text) + "\") is not parseWide stored");
        return amount;
    } catch (const FloatOverflowError&) {
        try {
            (void)Real48::fromWide(wide);
        } catch (const FloatOverflowError&) {
            return Overflow{};
        }
        fail("parseAmount(\"" + visible(text) + "\") overflowed, parseWide stored did not");
    }
}

bool digits(const std::string& text, std::size_t from, std::size_t to) {
    if (from >= to) return false;
    for (std::size_t i = from; i < to; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

// "-"? integer digits (no leading zero but a lone 0, at most 10), the
// separator, two decimals; or "-"? a digit, optionally the separator and
// digits without a trailing zero, "E", a power of ten from 10 up.
bool wellFormed(const std::string& text, const std::string& separator) {
    const std::size_t start = text.starts_with("-") ? 1 : 0;
    if (const std::size_t e = text.find('E'); e != std::string::npos) {
        if (!digits(text, start, start + 1) || text[start] == '0') return false;
        std::size_t mantissaEnd = start + 1;
        if (text.compare(mantissaEnd, separator.size(), separator) == 0) {
            const std::size_t fraction = mantissaEnd + separator.size();
            if (!digits(text, fraction, e) || text[e - 1] == '0') return false;
            mantissaEnd = e;
        }
        if (mantissaEnd != e || !digits(text, e + 1, text.size()) || text[e + 1] == '0') return false;
        return std::stoi(text.substr(e + 1)) >= 10;
    }
    const std::size_t point = text.find(separator, start);
    if (point == std::string::npos || !digits(text, start, point) || point - start > 10) return false;
    if (text[start] == '0' && point - start > 1) return false;
    return text.size() == point + separator.size() + 2 && digits(text, point + separator.size(), text.size());
}

void roundTrip(Real48 amount, const std::string& separator) {
    check(Real48::fromWide(amount.toWide()) == amount, "fromWide(toWide()) changed a stored amount");
    const std::string text = formatAmount(amount);
    check(wellFormed(text, separator), "formatAmount gave \"" + visible(text) + "\" with the separator \"" + separator + "\"");
    const Reading back = readAmount(text);
    if (std::holds_alternative<Real48>(back)) return;
    const Wide magnitude = amount.toWide() < 0 ? -amount.toWide() : amount.toWide();
    check(std::holds_alternative<Overflow>(back) && magnitude >= 1.7014118345E38L,
          "\"" + visible(text) + "\", formatted from a stored amount, does not parse back");
}

void onePass(const std::string& text, const std::string& separator, bool raw, const Real48& rawAmount) {
    setDecimalSeparator(separator);
    if (raw) {
        if (rawAmount.bytes()[0] != 0) roundTrip(rawAmount, separator);
        return;
    }
    const Reading reading = readAmount(text);
    if (const Real48* amount = std::get_if<Real48>(&reading)) roundTrip(*amount, separator);
}

}  // namespace
}  // namespace quorvane::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvane;
    using namespace quorvane::fuzz;
    if (size < 1) return 0;
    const bool commaFirst = (data[0] & 1U) != 0;
    const bool raw = (data[0] & 2U) != 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    Real48::Bytes bytes{};
    if (raw) {
        if (size != 7) return -1;
        for (std::size_t i = 0; i < 6; ++i) bytes[i] = data[1 + i];
    }
    const Real48 rawAmount = Real48::fromBytes(bytes);
    const std::string first = commaFirst ? "," : ".";
    const std::string second = commaFirst ? "." : ",";
    onePass(text, first, raw, rawAmount);
    onePass(text, second, raw, rawAmount);
    if (!raw && text.find_first_of(".,") == std::string::npos) {
        setDecimalSeparator(first);
        const Reading a = readAmount(text);
        setDecimalSeparator(second);
        const Reading b = readAmount(text);
        check(a == b, "\"" + visible(text) + "\" reads differently with \".\" and \",\"");
    }
    return 0;
}
