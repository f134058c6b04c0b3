// Exactly the worked examples written in amount/errors.h, amount/real48.h and
// amount/text.h, one test per header, so the headers cannot drift from the code.
#include <gtest/gtest.h>

#include <string>

#include "amount/errors.h"
#include "amount/real48.h"
#include "amount/text.h"
#include "tests/amount/amount_test_support.h"

namespace quorvane {
namespace {

using testing::hexBytes;
using testing::hexWide;
using testing::pow2;

TEST(HeaderExamples, ErrorsHeader) {
    EXPECT_STREQ(FloatOverflowError().what(), "Floating point overflow");
    EXPECT_STREQ(ConversionError("x").what(), "'x' is not a valid floating point value");
    EXPECT_EQ(messageForDisplay("Floating point overflow"), "Floating point overflow.");
    EXPECT_EQ(messageForDisplay("'x' is not a valid floating point value"),
              "'x' is not a valid floating point value.");
    EXPECT_EQ(messageForDisplay("Done."), "Done.");
    EXPECT_EQ(messageForDisplay("1 - 2"), "1 - 2.");
    EXPECT_EQ(messageForDisplay("a-"), "a-");
    EXPECT_EQ(messageForDisplay(""), "");
}

TEST(HeaderExamples, Real48Header) {
    EXPECT_EQ(hexBytes(Real48::fromWide(1)), "81 00 00 00 00 00");
    EXPECT_EQ(hexBytes(Real48::fromWide(-1)), "81 00 00 00 00 80");
    EXPECT_EQ(hexBytes(Real48::fromWide(0.5)), "80 00 00 00 00 00");
    EXPECT_EQ(hexBytes(Real48::fromWide(10.1L)), "84 9A 99 99 99 21");
    EXPECT_EQ(hexBytes(Real48::fromWide(1 + pow2(-40))), "81 01 00 00 00 00");
    EXPECT_EQ(hexBytes(Real48::fromWide(-(1 + pow2(-40)))), "81 01 00 00 00 80");
    EXPECT_EQ(hexBytes(Real48::fromWide(2 - pow2(-40))), "82 00 00 00 00 00");
    EXPECT_EQ(hexBytes(Real48::fromWide(pow2(-128))), "01 00 00 00 00 00");
    EXPECT_EQ(hexBytes(Real48::fromWide(pow2(-128) - pow2(-169))), "01 00 00 00 00 00");
    EXPECT_EQ(hexBytes(Real48::fromWide(pow2(-129))), "00 00 00 00 00 00");
    EXPECT_EQ(hexBytes(Real48::fromWide(pow2(127) - pow2(87))), "FF FF FF FF FF 7F");
    EXPECT_THROW(Real48::fromWide(pow2(127) - pow2(86)), FloatOverflowError);
    EXPECT_THROW(Real48::fromWide(pow2(127)), FloatOverflowError);

    // toWide
    const Real48 tenTen = Real48::fromBytes({0x84, 0x9A, 0x99, 0x99, 0x99, 0x21});
    EXPECT_EQ(hexWide(tenTen.toWide()), hexWide(0xA.19999999Ap0L));
    EXPECT_EQ(Real48::fromWide(tenTen.toWide()), tenTen);

    // The sums.
    const Real48 sum = parseAmount("10.10") + parseAmount("20.20");
    EXPECT_EQ(hexBytes(sum), "85 67 66 66 66 72");
    EXPECT_EQ(hexBytes(parseAmount("30.30")), "85 66 66 66 66 72");
    EXPECT_EQ(hexWide(sum.toWide() - parseAmount("30.30").toWide()), hexWide(pow2(-35)));
    EXPECT_EQ(parseAmount("10.10") + parseAmount("20.10"), parseAmount("30.20"));
    EXPECT_EQ(parseAmount("12.50") + parseAmount("7.50"), parseAmount("20"));
    EXPECT_EQ(hexWide(parseAmount("10.00").toWide() + parseAmount("10.05").toWide()),
              hexWide(0xA.0666666668p1L));
    EXPECT_EQ(hexWide((parseAmount("10.00") + parseAmount("10.05")).toWide()),
              hexWide(0xA.066666667p1L));
    const Real48 diff = parseAmount("10.00") + parseAmount("10.05") - parseAmount("20");
    EXPECT_EQ(hexBytes(diff), "7C 00 CE CC CC 4C");
    EXPECT_EQ(hexBytes(parseAmount("0.05")), "7C CD CC CC CC 4C");
    EXPECT_GT(diff, parseAmount("0.05"));
    const Real48 largest = Real48::fromWide(pow2(127) - pow2(87));
    EXPECT_THROW(largest + largest, FloatOverflowError);
}

class TextHeaderExamples : public ::testing::Test {
protected:
    void SetUp() override { setDecimalSeparator("."); }
    void TearDown() override { setDecimalSeparator("."); }
};

TEST_F(TextHeaderExamples, Separator) {
    setDecimalSeparator(",");
    EXPECT_EQ(hexWide(parseWide("1,5")), hexWide(1.5L));
    EXPECT_EQ(formatAmount(parseAmount("12,5")), "12,50");
    setDecimalSeparator(",;");
    EXPECT_EQ(decimalSeparator(), ",");
    setDecimalSeparator("");
    EXPECT_EQ(decimalSeparator(), ".");
}

TEST_F(TextHeaderExamples, AmountFromText) {
    EXPECT_EQ(hexWide(parseWide("1")), hexWide(1.0L));
    EXPECT_EQ(hexWide(parseWide("  -12.5  ")), hexWide(-12.5L));
    EXPECT_EQ(hexWide(parseWide(".")), hexWide(0.0L));
    EXPECT_EQ(hexWide(parseWide("1e")), hexWide(1.0L));
    EXPECT_EQ(hexWide(parseWide(".5E+1")), hexWide(5.0L));
    EXPECT_EQ(hexWide(parseWide("1e499")), hexWide(1e499L));
    EXPECT_EQ(hexWide(parseWide("18446744073709551617")), hexWide(pow2(64)));
    EXPECT_EQ(hexBytes(parseAmount("10.10")), "84 9A 99 99 99 21");
    EXPECT_THROW(parseAmount("1e499"), FloatOverflowError);
    try {
        parseWide("1e500");
        FAIL() << "accepted 1e500";
    } catch (const ConversionError& e) {
        EXPECT_STREQ(e.what(), "'1e500' is not a valid floating point value");
    }
    for (const char* text : {"5 5", "", "+", "1,5"}) {
        EXPECT_THROW(parseWide(text), ConversionError) << "'" << text << "'";
    }
}

TEST_F(TextHeaderExamples, AmountAsText) {
    const std::pair<const char*, const char*> rows[] = {
        {"0", "0.00"},           {"12.5", "12.50"},
        {"0.125", "0.13"},       {"2.675", "2.67"},
        {"123456789.126", "123456789.10"},
        {"12500000000", "1.25E10"}, {"9999999999.996", "1E10"},
        {"-0.004", "-0.00"},     {"0.005", "0.01"},
        {"-0.0004", "0.00"},
    };
    for (const auto& [value, text] : rows) {
        EXPECT_EQ(formatAmount(parseAmount(value)), text) << value;
    }
    EXPECT_LT(parseAmount("2.675").toWide(), 2.675L);
}

TEST(HeaderExamplesCount, CountAsText) {
    EXPECT_EQ(formatCount(0), "0");
    EXPECT_EQ(formatCount(7), "7");
    EXPECT_EQ(formatCount(-1), "-1");
}

}  // namespace
}  // namespace quorvane
