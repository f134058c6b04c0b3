#include "amount/text.h"

#include "amount/exact_decimal.h"
#include "amount/decimal_reading.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <set>

namespace quorvane {

// ---- Decimal separator -----------------------------------------------------

namespace {

// The length of the UTF-8 character that starts with lead byte c (1 for a
// byte that cannot start one, so a broken text still gives one byte).
std::size_t utf8Length(unsigned char c) {
    if (c >= 0xF0 && c < 0xF8) return 4;
    if (c >= 0xE0) return c < 0xF0 ? 3 : 1;
    if (c >= 0xC0) return 2;
    return 1;
}

std::string firstCharacter(std::string_view text) {
    if (text.empty()) {
        return ".";
    }
    const std::size_t n = utf8Length(static_cast<unsigned char>(text.front()));
    return std::string(text.substr(0, n <= text.size() ? n : 1));
}

// The separator of the user's regional settings, read into a locale object of
// our own so the process-wide C locale (and with it printf and strtold) stays
// "C".
std::string regionalSeparator() {
    locale_t regional = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (regional == static_cast<locale_t>(nullptr)) {
        return ".";  // the settings name a locale this system does not have
    }
    const char* radix = nl_langinfo_l(RADIXCHAR, regional);
    std::string separator = firstCharacter(radix != nullptr ? std::string_view(radix) : "");
    freelocale(regional);
    return separator;
}

// The regional separator as first read, the start of every thread's setting.
// Never destroyed, as the kept separators below: a search still running on
// a thread of its own while the process exits reads them to the end.
const std::string& firstRegionalSeparator() {
    static const std::string* const separator = new std::string(regionalSeparator());
    return *separator;
}

// Every separator set so far, each kept once for the life of the process
// (a set's elements never move): a thread's setting points at one. There
// are as many as distinct separators are set, a handful.
const std::string& kept(std::string separator) {
    static std::mutex mutex;
    static std::set<std::string>* const separators = new std::set<std::string>;
    const std::scoped_lock lock(mutex);
    return *separators->insert(std::move(separator)).first;
}

// One setting per thread: a thread's commands (the Python module runs
// searches on threads side by side, each with its own separator) never see
// another's. A plain pointer, set up without code, in the thread's static
// block (initial-exec): reading it needs no call into the dynamic loader,
// and the programs need no link to it.
[[gnu::tls_model("initial-exec")]] thread_local const std::string* tThreadSeparator = nullptr;

// Every setting of a separator, on any thread, has a number of its own (the
// same thread model as the pointer above).
std::atomic<std::uint64_t> gSeparatorSettings{0};
[[gnu::tls_model("initial-exec")]] thread_local std::uint64_t tSeparatorSetting = 0;  // 0: not numbered yet

}  // namespace

const std::string& decimalSeparator() {
    return tThreadSeparator != nullptr ? *tThreadSeparator : firstRegionalSeparator();
}

std::uint64_t decimalSeparatorSetting() {
    if (tSeparatorSetting == 0) tSeparatorSetting = ++gSeparatorSettings;
    return tSeparatorSetting;
}

const std::string& refreshDecimalSeparator() {
    tThreadSeparator = &kept(regionalSeparator());
    tSeparatorSetting = ++gSeparatorSettings;
    return *tThreadSeparator;
}

void setDecimalSeparator(std::string separator) {
    tThreadSeparator = &kept(firstCharacter(separator));
    tSeparatorSetting = ++gSeparatorSettings;
}

// ---- Amount from text --------------------------------------------------------

namespace {

// The exponent's digits stop being valid once their value reaches this.
constexpr int kExponentLimit = 500;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// What the scanner found in a valid text: all digits as one whole number,
// the power of ten that scales it, and the sign.
struct Scanned {
    std::string digits;
    long powerOfTen = 0;
    bool negative = false;
};

// Scans the accepted form; false for any other text.
bool scanNumber(std::string_view text, const std::string& separator, Scanned& out) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && text[i] == ' ') ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        out.negative = text[i] == '-';
        ++i;
    }
    bool sawMantissa = false;
    while (i < n && isDigit(text[i])) {
        out.digits += text[i++];
        sawMantissa = true;
    }
    long fractionDigits = 0;
    if (text.substr(i, separator.size()) == separator) {
        i += separator.size();
        sawMantissa = true;
        while (i < n && isDigit(text[i])) {
            out.digits += text[i++];
            ++fractionDigits;
        }
    }
    if (!sawMantissa) {
        return false;
    }
    long exponent = 0;
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool exponentNegative = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            exponentNegative = text[i] == '-';
            ++i;
        }
        while (i < n && isDigit(text[i])) {
            exponent = exponent * 10 + (text[i++] - '0');
            if (exponent >= kExponentLimit) {
                return false;
            }
        }
        if (exponentNegative) exponent = -exponent;
    }
    while (i < n && text[i] == ' ') ++i;
    if (i != n) {
        return false;
    }
    out.powerOfTen = exponent - fractionDigits;
    return true;
}

// The exact value digits * 10^powerOfTen rounded once to the wider type.
// Where long double is the wider type, glibc's strtold rounds correctly
// (nearest, ties to even) for any number of digits; the text has no decimal
// point, so the C locale's point never matters. Elsewhere the same reading is
// computed on integers. An overflow gives infinity; an underflow gives a
// denormal or 0.
Wide roundToWide(const Scanned& s) {
    const std::size_t firstNonZero = s.digits.find_first_not_of('0');
    if (firstNonZero == std::string::npos) {
        return 0;  // no digits, or only zeros: a lone separator reads as 0
    }
#if QUORVANE_SOFT_WIDE
    return wideFromBits(detail::readDecimal(std::string_view(s.digits).substr(firstNonZero), s.powerOfTen));
#else
    std::string exact = s.digits.substr(firstNonZero);
    exact += 'e';
    exact += std::to_string(s.powerOfTen);
    return std::strtold(exact.c_str(), nullptr);
#endif
}

}  // namespace

Wide parseWide(std::string_view text) {
    Scanned scanned;
    if (!scanNumber(text, decimalSeparator(), scanned)) {
        throw ConversionError(std::string(text));
    }
    const Wide magnitude = roundToWide(scanned);
    if (isInfinite(magnitude)) {
        throw ConversionError(std::string(text));
    }
    return scanned.negative ? -magnitude : magnitude;
}

std::optional<ExactDecimal> exactDecimalOf(std::string_view text) {
    Scanned scanned;
    if (!scanNumber(text, decimalSeparator(), scanned)) return std::nullopt;
    ExactDecimal exact;
    const std::size_t first = scanned.digits.find_first_not_of('0');
    if (first == std::string::npos) return exact;  // zero, whatever its sign
    const std::size_t last = scanned.digits.find_last_not_of('0');
    exact.digits = scanned.digits.substr(first, last + 1 - first);
    exact.exponent = scanned.powerOfTen + static_cast<std::int64_t>(scanned.digits.size() - 1 - last);
    exact.negative = scanned.negative;
    return exact;
}

Real48 parseAmount(std::string_view text) { return Real48::fromWide(parseWide(text)); }

// ---- Amount as text ----------------------------------------------------------

namespace {

// A positive decimal number 0.D1D2...Dcount * 10^exponent, most significant
// digit first (D1 != '0' unless count == 0, which stands for zero).
struct DecimalDigits {
    // 2^40 * 5^167 has 129 digits; r * 2^87 below 2^127 has 39.
    char digit[136];
    int count = 0;
    int exponent = 0;
};

// Rounds half up (away from zero, on the magnitude) to n >= 0 significant
// digits. n == 0 keeps no digit: the value becomes 10^exponent when D1 >= 5
// (0.005 -> 0.01) and zero otherwise.
void roundHalfUp(DecimalDigits& d, int n) {
    if (d.count <= n) {
        return;
    }
    const bool up = d.digit[n] >= '5';
    d.count = n;
    if (!up) {
        return;
    }
    int i = n - 1;
    while (i >= 0 && d.digit[i] == '9') --i;
    if (i < 0) {
        // All nines (or no digit kept): 0.99..9e k rounds to 0.1e(k+1).
        d.digit[0] = '1';
        d.count = 1;
        ++d.exponent;
        return;
    }
    ++d.digit[i];
    d.count = i + 1;  // the nines that carried are now trailing zeros
}

// Appends the decimal digits of v (v > 0), most significant first.
void appendDigits(unsigned __int128 v, DecimalDigits& d) {
    char reversed[40];
    int len = 0;
    while (v != 0) {
        reversed[len++] = static_cast<char>('0' + static_cast<int>(v % 10));
        v /= 10;
    }
    while (len > 0) d.digit[d.count++] = reversed[--len];
}

// A fixed-size unsigned big number in 32-bit words, least significant first:
// 2^40 * 5^167 < 2^428 fits 14 words.
struct BigNumber {
    std::uint32_t word[14] = {};
    int used = 1;

    void multiply(std::uint32_t m) {
        std::uint64_t carry = 0;
        for (int i = 0; i < used; ++i) {
            const std::uint64_t t = std::uint64_t{word[i]} * m + carry;
            word[i] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        if (carry != 0) word[used++] = static_cast<std::uint32_t>(carry);
    }
    // Divides in place and returns the remainder.
    std::uint32_t divide(std::uint32_t m) {
        std::uint64_t rest = 0;
        for (int i = used - 1; i >= 0; --i) {
            const std::uint64_t t = (rest << 32) | word[i];
            word[i] = static_cast<std::uint32_t>(t / m);
            rest = t % m;
        }
        while (used > 1 && word[used - 1] == 0) --used;
        return static_cast<std::uint32_t>(rest);
    }
    bool isZero() const { return used == 1 && word[0] == 0; }
};

// The exact decimal expansion of significand * 2^power (significand < 2^40).
DecimalDigits exactDecimal(std::uint64_t significand, int power) {
    DecimalDigits d;
    if (power >= 0) {
        appendDigits(static_cast<unsigned __int128>(significand) << power, d);
        d.exponent = d.count;
        return d;
    }
    // significand * 2^-k = significand * 5^k / 10^k: an exact integer of
    // digits with the point k places from its right end.
    BigNumber big;
    big.word[0] = static_cast<std::uint32_t>(significand);
    big.word[1] = static_cast<std::uint32_t>(significand >> 32);
    big.used = big.word[1] != 0 ? 2 : 1;
    int k = -power;
    constexpr std::uint32_t kFivePow13 = 1220703125U;  // largest power of 5 below 2^32
    for (; k >= 13; k -= 13) big.multiply(kFivePow13);
    for (; k > 0; --k) big.multiply(5);
    // Nine digits at a time, least significant group first.
    char reversed[sizeof d.digit];
    int len = 0;
    while (!big.isZero()) {
        std::uint32_t group = big.divide(1000000000U);
        for (int j = 0; j < 9; ++j) {
            reversed[len++] = static_cast<char>('0' + group % 10);
            group /= 10;
        }
    }
    while (len > 0 && reversed[len - 1] == '0') --len;  // leading zeros of the top group
    while (len > 0) d.digit[d.count++] = reversed[--len];
    d.exponent = d.count + power;
    return d;
}

// The general format's text: the significant digits without trailing zeros,
// one before the separator, then "E" and the power of ten (here always
// positive, at least 10).
void appendGeneral(const DecimalDigits& d, std::string& out) {
    int count = d.count;
    while (count > 1 && d.digit[count - 1] == '0') --count;
    out += d.digit[0];
    if (count > 1) {
        out += decimalSeparator();
        out.append(d.digit + 1, static_cast<std::size_t>(count - 1));
    }
    out += 'E';
    out += std::to_string(d.exponent - 1);
}

char digitAt(const DecimalDigits& d, int index) {
    return index >= 0 && index < d.count ? d.digit[index] : '0';
}

void appendFixed(const DecimalDigits& d, std::string& out) {
    if (d.exponent <= 0) {
        out += '0';
    }
    for (int i = 0; i < d.exponent; ++i) out += digitAt(d, i);
    out += decimalSeparator();
    out += digitAt(d, d.exponent);
    out += digitAt(d, d.exponent + 1);
}

// "0.00" with the separator in force.
std::string zeroText() {
    std::string text(1, '0');
    text.append(decimalSeparator());
    text.append(2, '0');
    return text;
}

constexpr int kPrecision = 10;
constexpr int kDecimals = 2;
constexpr int kExpansionDigits = 18;

}  // namespace

std::string formatAmount(Real48 value) {
    std::string out;
    if (value.isZero()) {
        return zeroText();
    }
    const Real48::Bytes& b = value.bytes();
    const std::uint64_t significand =
        (std::uint64_t{1} << 39) | std::uint64_t{b[1]} | (std::uint64_t{b[2]} << 8) |
        (std::uint64_t{b[3]} << 16) | (std::uint64_t{b[4]} << 24) |
        (std::uint64_t{b[5] & 0x7FU} << 32);
    // value = significand * 2^(byte0 - 129 - 39)
    DecimalDigits d = exactDecimal(significand, b[0] - 129 - 39);
    roundHalfUp(d, kExpansionDigits);
    const int wanted = std::min(d.exponent + kDecimals, kPrecision);
    if (wanted < 0) {
        // Below 0.001 once rounded to 18 digits: no sign.
        return zeroText();
    }
    roundHalfUp(d, wanted);
    if (value.isNegative()) {
        out += '-';
    }
    if (d.count > 0 && d.exponent > kPrecision) {
        appendGeneral(d, out);
    } else {
        appendFixed(d, out);
    }
    return out;
}

// ---- Count as text -----------------------------------------------------------

std::string formatCount(std::int64_t count) { return std::to_string(count); }

}  // namespace quorvane
