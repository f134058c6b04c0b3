// Amounts to and from text: what is accepted, the value it reads as, the
// error for everything else, the two-decimal display and the separator.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "amount/text.h"
#include "tests/amount/amount_test_support.h"

namespace quorvane {
namespace {

using testing::hexBytes;
using testing::hexWide;
using testing::pow2;

// Every test starts and ends with the separator ".", whatever the machine's
// regional settings say.
class TextTest : public ::testing::Test {
protected:
    void SetUp() override { setDecimalSeparator("."); }
    void TearDown() override { setDecimalSeparator("."); }
};

// ---- Accepted texts --------------------------------------------------------

struct AcceptCase {
    const char* name;
    const char* text;
    Wide value;  // the compiler's own correctly rounded reading of the literal
};

// Shown by its row name in test listings.
void PrintTo(const AcceptCase& row, std::ostream* os) { *os << row.name; }

class ParseAcceptTest : public ::testing::TestWithParam<AcceptCase> {
protected:
    void SetUp() override { setDecimalSeparator("."); }
};

TEST_P(ParseAcceptTest, ReadsAsTheNearestWiderValue) {
    const AcceptCase& c = GetParam();
    EXPECT_EQ(hexWide(parseWide(c.text)), hexWide(c.value));
}

const AcceptCase kAcceptCases[] = {
    {"Integer", "1", 1.0L},
    {"LeadingSpaces", "   7", 7.0L},
    {"TrailingSpaces", "7   ", 7.0L},
    {"SpacesBothSides", " 5 ", 5.0L},
    {"Plus", "+3", 3.0L},
    {"Minus", "-12.5", -12.5L},
    {"SpacedNegative", "  -12.5  ", -12.5L},
    {"LoneSeparator", ".", 0.0L},
    {"SignedLoneSeparator", "+.", 0.0L},
    {"FractionOnly", ".5", 0.5L},
    {"TrailingSeparator", "5.", 5.0L},
    {"LeadingZeros", "000012.50", 12.5L},
    {"Decimal", "10.10", 10.10L},
    {"OneTenth", "0.1", 0.1L},
    {"ExponentWithoutDigits", "1e", 1.0L},
    {"ExponentSignWithoutDigits", "1e+", 1.0L},
    {"ExponentMinusWithoutDigits", "1E-", 1.0L},
    {"UpperCaseExponent", "2E3", 2000.0L},
    {"NegativeExponent", "25e-1", 2.5L},
    {"FractionAndExponent", ".5E+1", 5.0L},
    {"LoneSeparatorAndExponent", ".e5", 0.0L},
    {"ExponentAndTrailingSpaces", "1e5  ", 100000.0L},
    {"Exponent499", "1e499", 1e499L},
    {"ExponentMinus499", "1e-499", 1e-499L},
    {"LeadingZerosInExponent", "1e0000499", 1e499L},
    {"FractionDigitsShiftTheExponent", "0.001e499", 1e496L},
    {"ManyDigits", "0.1000000000000000000000000001", 0.1000000000000000000000000001L},
    // 2^64 + 1 lies halfway between 2^64 and 2^64 + 2: to even, 2^64.
    {"WiderTieToEvenDown", "18446744073709551617", 18446744073709551616.0L},
    // 2^64 + 3 lies halfway between 2^64 + 2 and 2^64 + 4: to even, 2^64 + 4.
    {"WiderTieToEvenUp", "18446744073709551619", 18446744073709551620.0L},
};

INSTANTIATE_TEST_SUITE_P(Rows, ParseAcceptTest, ::testing::ValuesIn(kAcceptCases),
                         [](const auto& row) { return std::string(row.param.name); });

// ---- Refused texts ---------------------------------------------------------

struct RefuseCase {
    const char* name;
    const char* text;
};

// Shown by its row name in test listings.
void PrintTo(const RefuseCase& row, std::ostream* os) { *os << row.name; }

class ParseRefuseTest : public ::testing::TestWithParam<RefuseCase> {
protected:
    void SetUp() override { setDecimalSeparator("."); }
};

TEST_P(ParseRefuseTest, ThrowsConversionErrorWithTheWholeText) {
    const std::string text = GetParam().text;
    try {
        parseWide(text);
        FAIL() << "accepted '" << text << "'";
    } catch (const ConversionError& e) {
        EXPECT_EQ(std::string(e.what()),
                  std::string("'").append(text).append("' is not a valid floating point value"));
        EXPECT_EQ(e.text(), text);
    }
    EXPECT_THROW(parseAmount(text), ConversionError);
}

const RefuseCase kRefuseCases[] = {
    {"Empty", ""},
    {"OnlySpaces", "  "},
    {"Plus", "+"},
    {"Minus", "-"},
    {"SpaceInside", "5 5"},
    {"SpaceAfterSign", "- 5"},
    {"SpaceBeforeExponent", "1 e5"},
    {"SpaceInExponent", "1e 5"},
    {"Tab", "\t5"},
    {"Newline", "5\n"},
    {"NonBreakingSpace", "\xC2\xA0" "5"},
    {"CommaWithPointSeparator", "1,5"},
    {"ThousandsSeparator", "1,000.00"},
    {"TwoSeparators", "1.2.3"},
    {"ExponentOnly", "e5"},
    {"SignAndExponent", "+e5"},
    {"TwoSigns", "+-1"},
    {"TwoExponentSigns", "1e+-5"},
    {"Exponent500", "1e500"},
    {"ExponentMinus500", "1e-500"},
    {"LeadingZerosExponent500", "1e0500"},
    {"HugeExponent", "1e99999999999999999999999"},
    {"SecondExponent", "1e5e5"},
    {"TrailingLetter", "5a"},
    {"Hexadecimal", "0x10"},
    {"Infinity", "inf"},
    {"NotANumber", "nan"},
    {"Currency", "$5"},
};

INSTANTIATE_TEST_SUITE_P(Rows, ParseRefuseTest, ::testing::ValuesIn(kRefuseCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(TextTest, ValueTooLargeForTheWiderTypeIsAConversionError) {
    const std::string nines(4933, '9');  // about 1e4933, above the wider maximum 1.19e4932
    try {
        parseWide(nines);
        FAIL() << "accepted 4933 nines";
    } catch (const ConversionError& e) {
        EXPECT_EQ(e.text(), nines);
    }
}

TEST_F(TextTest, ValueThatFitsTheWiderTypeOnlyOverflowsWhenStored) {
    const std::string big = "1" + std::string(4932, '0');  // 1e4932
    EXPECT_EQ(hexWide(parseWide(big)), hexWide(1e4932L));
    EXPECT_THROW(parseAmount(big), FloatOverflowError);
    EXPECT_THROW(parseAmount("1e499"), FloatOverflowError);
    EXPECT_THROW(parseAmount("-1.8e38"), FloatOverflowError);
    EXPECT_EQ(hexBytes(parseAmount("1.7e38")), "FF 67 3C 9E C9 7F");
}

TEST_F(TextTest, ValueBelowTheWiderRangeReadsAsZero) {
    const std::string tiny = "0." + std::string(5000, '0') + "1";
    EXPECT_EQ(parseWide(tiny), 0.0L);
    EXPECT_EQ(hexBytes(parseAmount(tiny)), "00 00 00 00 00 00");
    EXPECT_EQ(hexBytes(parseAmount("1e-499")), "00 00 00 00 00 00");
}

TEST_F(TextTest, StoredAmountsOfTypicalTexts) {
    EXPECT_EQ(hexBytes(parseAmount("10.10")), "84 9A 99 99 99 21");
    EXPECT_EQ(hexBytes(parseAmount("-1")), "81 00 00 00 00 80");
    EXPECT_EQ(hexBytes(parseAmount(".")), "00 00 00 00 00 00");
    EXPECT_EQ(hexBytes(parseAmount("-0")), "00 00 00 00 00 00");
}

// 1 + 2^-40 - 2^-70 lies below the 40-bit tie 1 + 2^-40, but the wider type
// rounds it to the tie first (2^-70 is under half its last place, 2^-64), and
// the tie stores away from zero: the two roundings give 1 + 2^-39, not 1.
TEST_F(TextTest, TextIsRoundedToTheWiderTypeBeforeItIsStored) {
    const char* text =
        "1.0000000000009094947009258952906607387234316774993203580379486083984375";
    EXPECT_EQ(hexWide(parseWide(text)), hexWide(1 + pow2(-40)));
    EXPECT_EQ(hexBytes(parseAmount(text)), "81 01 00 00 00 00");
}

// ---- Amount as text ----------------------------------------------------------

struct FormatCase {
    const char* name;
    const char* bytes;  // the stored amount, bytes 0..5
    const char* text;
};

// Shown by its row name in test listings.
void PrintTo(const FormatCase& row, std::ostream* os) { *os << row.name; }

Real48 fromHexBytes(const char* hex) {
    Real48::Bytes b{};
    for (std::size_t i = 0; i < b.size(); ++i) {
        b[i] = static_cast<std::uint8_t>(std::strtoul(std::string(hex + 3 * i, 2).c_str(), nullptr, 16));
    }
    return Real48::fromBytes(b);
}

class FormatTest : public ::testing::TestWithParam<FormatCase> {
protected:
    void SetUp() override { setDecimalSeparator("."); }
};

TEST_P(FormatTest, FixedTwoDecimalsOrGeneral) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(formatAmount(fromHexBytes(c.bytes)), c.text);
}

// The amounts as parseAmount stores their texts (see the parse round trip
// below); the byte patterns make the stored value, not the text, the input.
const FormatCase kFormatCases[] = {
    {"Zero", "00 00 00 00 00 00", "0.00"},
    {"One", "81 00 00 00 00 00", "1.00"},
    {"MinusOne", "81 00 00 00 00 80", "-1.00"},
    {"TwelveAndAHalf", "84 00 00 00 00 48", "12.50"},
    {"ExactTieRoundsHalfUp_0_125", "7E 00 00 00 00 00", "0.13"},
    {"NegativeExactTie_0_125", "7E 00 00 00 00 80", "-0.13"},
    {"StoredJustBelow_2_675", "82 33 33 33 33 2B", "2.67"},
    {"StoredJustBelow_0_995", "80 85 EB 51 B8 7E", "0.99"},
    {"StoredJustAbove_0_015", "7A 29 5C 8F C2 75", "0.02"},
    {"TenTen", "84 9A 99 99 99 21", "10.10"},
    {"ThirtyThirty", "85 66 66 66 66 72", "30.30"},
    {"TenSignificantDigits_123456789_126", "9B 08 A4 A2 79 6B", "123456789.10"},
    {"TenIntegerDigits_1234567890_126", "9F 41 A4 05 2C 13", "1234567890.00"},
    {"RoundsUpToElevenDigits_9999999999_996", "A2 00 00 F9 02 15", "1E10"},
    {"TwelveAndAHalfBillion", "A2 00 40 B7 43 3A", "1.25E10"},
    {"NegativeTwelveAndAHalfBillion", "A2 00 40 B7 43 BA", "-1.25E10"},
    {"ElevenDigits_12345678901", "A2 40 0D 07 F7 37", "1.23456789E10"},
    {"OneE38", "FF B5 50 99 76 16", "1E38"},
    {"Largest", "FF FF FF FF FF 7F", "1.701411835E38"},
    // 623785549909 * 2^84 = 12065767314999999971283...: rounding to 18 digits
    // first gives ...3150000000, so the tenth digit rounds up.
    {"EighteenDigitRoundingDecides", "FC 55 20 84 3C 11", "1.206576732E37"},
    {"MinusFourThousandthsKeepsSign", "79 8D 97 6E 12 83", "-0.00"},
    {"FourThousandths", "79 8D 97 6E 12 03", "0.00"},
    {"FiveThousandthsRoundsUp", "79 71 3D 0A D7 23", "0.01"},
    {"MinusFiveThousandthsRoundsUp", "79 71 3D 0A D7 A3", "-0.01"},
    {"MinusFourTenThousandthsLosesSign", "75 E2 58 17 B7 D1", "0.00"},
    // -0.001 stores as -0.00099999999999944577...: below 0.001, no sign.
    {"MinusOneThousandthStoredBelow", "77 8D 97 6E 12 83", "0.00"},
    {"MinusJustAboveOneThousandth", "77 8E 97 6E 12 83", "-0.00"},
    {"Smallest", "01 00 00 00 00 00", "0.00"},
    {"NegativeSmallest", "01 00 00 00 00 80", "0.00"},
};

INSTANTIATE_TEST_SUITE_P(Rows, FormatTest, ::testing::ValuesIn(kFormatCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The byte patterns above are what these decimal texts store as, so the
// format rows check the texts as a user types them.
TEST_F(TextTest, FormatRowsAreTheStoredTexts) {
    const std::pair<const char*, const char*> stored[] = {
        {"12.5", "84 00 00 00 00 48"},        {"0.125", "7E 00 00 00 00 00"},
        {"2.675", "82 33 33 33 33 2B"},       {"123456789.126", "9B 08 A4 A2 79 6B"},
        {"1234567890.126", "9F 41 A4 05 2C 13"}, {"9999999999.996", "A2 00 00 F9 02 15"},
        {"12500000000", "A2 00 40 B7 43 3A"}, {"12345678901", "A2 40 0D 07 F7 37"},
        {"1e38", "FF B5 50 99 76 16"},        {"-0.004", "79 8D 97 6E 12 83"},
        {"0.005", "79 71 3D 0A D7 23"},       {"-0.0004", "75 E2 58 17 B7 D1"},
        {"-0.001", "77 8D 97 6E 12 83"},      {"0.995", "80 85 EB 51 B8 7E"},
        {"0.015", "7A 29 5C 8F C2 75"},
    };
    for (const auto& [text, bytes] : stored) {
        EXPECT_EQ(hexBytes(parseAmount(text)), bytes) << text;
    }
    EXPECT_EQ(hexBytes(Real48::fromWide(ldexp(623785549909.0L, 84))), "FC 55 20 84 3C 11");
}

// ---- Decimal separator -------------------------------------------------------

TEST_F(TextTest, CommaSeparatorForParsingAndFormatting) {
    setDecimalSeparator(",");
    EXPECT_EQ(decimalSeparator(), ",");
    EXPECT_EQ(hexWide(parseWide("1,5")), hexWide(1.5L));
    EXPECT_EQ(hexWide(parseWide(",5")), hexWide(0.5L));
    EXPECT_EQ(hexWide(parseWide(",")), hexWide(0.0L));
    EXPECT_THROW(parseWide("1.5"), ConversionError);
    EXPECT_EQ(formatAmount(parseAmount("12,5")), "12,50");
    EXPECT_EQ(formatAmount(parseAmount("12500000000")), "1,25E10");
    EXPECT_EQ(formatAmount(Real48{}), "0,00");
}

TEST_F(TextTest, MultiByteSeparatorIsOneCharacter) {
    setDecimalSeparator("\xD9\xAB");  // U+066B ARABIC DECIMAL SEPARATOR
    EXPECT_EQ(decimalSeparator(), "\xD9\xAB");
    EXPECT_EQ(hexWide(parseWide("1\xD9\xAB" "5")), hexWide(1.5L));
    EXPECT_THROW(parseWide("1\xD9" "5"), ConversionError);  // half of the character
    EXPECT_EQ(formatAmount(parseAmount("12\xD9\xAB" "5")), "12\xD9\xAB" "50");
}

TEST_F(TextTest, OnlyTheFirstCharacterIsTheSeparator) {
    setDecimalSeparator(",;");
    EXPECT_EQ(decimalSeparator(), ",");
    setDecimalSeparator("\xD9\xAB.");
    EXPECT_EQ(decimalSeparator(), "\xD9\xAB");
    setDecimalSeparator("");
    EXPECT_EQ(decimalSeparator(), ".");
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            had_ = true;
            old_ = old;
        }
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (had_) {
            ::setenv(name_, old_.c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

TEST_F(TextTest, RefreshReadsThePlainLocaleAsPoint) {
    setDecimalSeparator(",");
    ScopedEnv all("LC_ALL", "C");
    EXPECT_EQ(refreshDecimalSeparator(), ".");
    EXPECT_EQ(decimalSeparator(), ".");
}

TEST_F(TextTest, RefreshFallsBackToPointForAnUnknownLocale) {
    setDecimalSeparator(",");
    ScopedEnv all("LC_ALL", "xx_NOWHERE.UTF-8");
    EXPECT_EQ(refreshDecimalSeparator(), ".");
}

// A German locale built for this test alone (localedef into a temporary
// folder, found through LOCPATH): its separator is ",".
TEST_F(TextTest, RefreshReadsTheRegionalSeparator) {
    const std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) / "quorvane-amount-locales";
    std::filesystem::create_directories(dir);
    const std::string command = "localedef -i de_DE -f UTF-8 '" + (dir / "de_DE.UTF-8").string() +
                                "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) {
        GTEST_SKIP() << "localedef or the de_DE locale source is not installed";
    }
    {
        ScopedEnv path("LOCPATH", dir.string());
        ScopedEnv all("LC_ALL", "de_DE.UTF-8");
        EXPECT_EQ(refreshDecimalSeparator(), ",");
        EXPECT_EQ(hexWide(parseWide("1,5")), hexWide(1.5L));
        EXPECT_EQ(formatAmount(parseAmount("12,5")), "12,50");
    }
    std::filesystem::remove_all(dir);
}

// ---- Count as text -----------------------------------------------------------

TEST(CountText, SignedDecimal) {
    EXPECT_EQ(formatCount(0), "0");
    EXPECT_EQ(formatCount(7), "7");
    EXPECT_EQ(formatCount(-1), "-1");
    EXPECT_EQ(formatCount(1073741823), "1073741823");
    EXPECT_EQ(formatCount(INT64_MIN), "-9223372036854775808");
}

}  // namespace
}  // namespace quorvane
