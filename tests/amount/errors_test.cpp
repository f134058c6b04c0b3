// The two amount errors and how a front end shows a message.
#include <gtest/gtest.h>

#include <string>

#include "amount/errors.h"

namespace quorvane {
namespace {

TEST(AmountErrors, ConversionErrorCarriesTheWholeText) {
    const ConversionError e("  12,5x ");
    EXPECT_STREQ(e.what(), "'  12,5x ' is not a valid floating point value");
    EXPECT_EQ(e.text(), "  12,5x ");
    EXPECT_STREQ(ConversionError("").what(), "'' is not a valid floating point value");
}

TEST(AmountErrors, FloatOverflowMessage) {
    EXPECT_STREQ(FloatOverflowError().what(), "Floating point overflow");
}

TEST(AmountErrors, BothAreCaughtAsAmountErrors) {
    EXPECT_THROW(throw ConversionError("x"), AmountError);
    EXPECT_THROW(throw FloatOverflowError(), AmountError);
    EXPECT_THROW(throw FloatOverflowError(), std::runtime_error);
}

struct DisplayCase {
    const char* name;
    const char* message;
    const char* shown;
};

// Shown by its row name in test listings.
void PrintTo(const DisplayCase& row, std::ostream* os) { *os << row.name; }

class MessageForDisplayTest : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(MessageForDisplayTest, FullStopAfterACharacterAbovePoint) {
    EXPECT_EQ(messageForDisplay(GetParam().message), GetParam().shown);
}

const DisplayCase kDisplayCases[] = {
    {"Overflow", "Floating point overflow", "Floating point overflow."},
    {"Conversion", "'x' is not a valid floating point value",
     "'x' is not a valid floating point value."},
    {"EndsInPoint", "Done.", "Done."},
    {"EndsInDigit", "1 - 2", "1 - 2."},          // '2' sorts above '.'
    {"EndsInSlash", "a/", "a/."},                // '/' is the character after '.'
    {"EndsInHyphen", "a-", "a-"},                // '-' sorts below '.'
    {"EndsInQuestionMark", "Continue?", "Continue?."},
    {"EndsInExclamationMark", "Stop!", "Stop!"}, // '!' sorts below '.'
    {"EndsInSpace", "text ", "text "},
    {"EndsInUtf8Character", "caf\xC3\xA9", "caf\xC3\xA9."},
    {"Empty", "", ""},
};

INSTANTIATE_TEST_SUITE_P(Rows, MessageForDisplayTest, ::testing::ValuesIn(kDisplayCases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace quorvane
