// The mask builder: combination number -> hexadecimal digits -> binary text -> flags.

#include <gtest/gtest.h>

#include <stdexcept>
#include <ostream>
#include <string>

#include "core/mask.h"
#include "core/state.h"

namespace quorvane {
namespace {

std::string hexBuffer(const ReconcileState& state) {
    return std::string(state.HexDigitBuffer.begin(), state.HexDigitBuffer.end());
}

std::string flags(const ReconcileState& state, int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += std::to_string(state.SelectionFlags[static_cast<std::size_t>(i)]);
    return text;
}

struct MaskCase {
    const char* name;
    std::int32_t k;
    std::int32_t n;
    std::string hexDigits;   // slots 0..10, least significant digit first
    std::string binaryText;  // most significant bit first
    std::string flags;       // slots 0..n-1
};
void PrintTo(const MaskCase& row, std::ostream* os) { *os << row.name; }

class MaskBuilder : public ::testing::TestWithParam<MaskCase> {};

TEST_P(MaskBuilder, BuildsDigitsAndFlags) {
    const MaskCase& c = GetParam();
    ReconcileState state;
    state.SelectionFlags.fill(7);  // slots from n upward must keep this
    state.RunEntryCount = c.n;
    SetSelectionFlags(state, c.k);
    EXPECT_EQ(hexBuffer(state), c.hexDigits);
    EXPECT_EQ(state.BinaryDigitText, c.binaryText);
    EXPECT_EQ(flags(state, c.n), c.flags);
    EXPECT_EQ(state.SelectionFlags[static_cast<std::size_t>(c.n)], 7);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MaskBuilder,
    ::testing::Values(
        MaskCase{"Five_ThreeEntries", 5, 3, "5gggggggggg", "0101", "101"},
        MaskCase{"Sixteen_TwoDigits", 16, 5, "01ggggggggg", "00010000", "00001"},
        MaskCase{"AllOfThirty", (1 << 30) - 1, 30, "FFFFFFF3ggg", "0011" + std::string(28, '1'),
                 std::string(30, '1')},
        MaskCase{"LargestInt32_EightDigits", 0x7FFFFFFF, 30, "FFFFFFF7ggg", "0111" + std::string(28, '1'),
                 std::string(30, '1')},
        MaskCase{"One_MoreEntriesThanBits", 1, 6, "1gggggggggg", "0001", "100000"},
        MaskCase{"Zero_EmptyList", 0, 0, "0gggggggggg", "0000", ""},
        MaskCase{"LettersAndZeroDigit", 0xA0C, 12, "C0Agggggggg", "101000001100", "001100000101"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(HexDigitChar, DigitsAndCapitalLetters) {
    const std::string expected = "0123456789ABCDEF";
    for (std::int32_t v = 0; v < 16; ++v) EXPECT_EQ(HexDigitChar(v), expected[static_cast<std::size_t>(v)]) << v;
}

TEST(HexDigitChar, ValueOutsideADigitThrows) {
    EXPECT_THROW(HexDigitChar(16), std::out_of_range);
    EXPECT_THROW(HexDigitChar(-1), std::out_of_range);
}

TEST(HexDigitBits, GroupOfEveryDigit) {
    const char* groups[16] = {"0000", "0001", "0010", "0011", "0100", "0101", "0110", "0111",
                              "1000", "1001", "1010", "1011", "1100", "1101", "1110", "1111"};
    const std::string digits = "0123456789ABCDEF";
    for (std::size_t i = 0; i < 16; ++i) {
        std::string group = "x";
        HexDigitBits(digits[i], group);
        EXPECT_EQ(group, groups[i]) << digits[i];
    }
}

TEST(HexDigitBits, OtherCharactersLeaveTheGroup) {
    for (char c : std::string("ga G/:@\0", 9)) {
        std::string group = "keep";
        HexDigitBits(c, group);
        EXPECT_EQ(group, "keep") << static_cast<int>(c);
    }
}

TEST(ToHexDigits, OverwritesEveryEarlierDigit) {
    ReconcileState state;
    ToHexDigits(state, 0x12345678);
    EXPECT_EQ(hexBuffer(state), "87654321ggg");
    ToHexDigits(state, 0xF);
    EXPECT_EQ(hexBuffer(state), "Fgggggggggg");
}

TEST(ToHexDigits, NegativeNumberThrows) {
    ReconcileState state;
    EXPECT_THROW(ToHexDigits(state, -1), std::out_of_range);
}

TEST(BuildBinaryDigits, BufferNeverFilledGivesEmptyText) {
    ReconcileState state;  // slots zeroed: no slot holds a digit
    state.BinaryDigitText = "stale";
    BuildBinaryDigits(state);
    EXPECT_EQ(state.BinaryDigitText, "");
}

TEST(SetSelectionFlags, EveryCombinationOfFourEntries) {
    ReconcileState state;
    state.RunEntryCount = 4;
    for (std::int32_t k = 0; k < 16; ++k) {
        SetSelectionFlags(state, k);
        for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(state.SelectionFlags[i], (k >> i) & 1) << "K=" << k << " i=" << i;
    }
}

// Forty entries (quorvane-cli --limit=40): combination numbers up to 2^40 - 1
// take ten of the eleven slots.
TEST(ToHexDigits, Issue13_FortyBitNumbersFillTenSlots) {
    ReconcileState state;
    ToHexDigits(state, (std::int64_t{1} << 40) - 1);
    EXPECT_EQ(hexBuffer(state), "FFFFFFFFFFg");
    ToHexDigits(state, (std::int64_t{1} << 44) - 1);
    EXPECT_EQ(hexBuffer(state), "FFFFFFFFFFF");
    EXPECT_THROW(ToHexDigits(state, std::int64_t{1} << 44), std::out_of_range);
}

TEST(SetSelectionFlags, Issue13_FortyEntries) {
    ReconcileState state;
    state.RunEntryCount = 40;
    const std::int64_t k = (std::int64_t{1} << 39) | (std::int64_t{1} << 31) | 1;
    SetSelectionFlags(state, k);
    EXPECT_EQ(state.BinaryDigitText, "1000000010000000000000000000000000000001");
    for (std::size_t i = 0; i < 40; ++i) EXPECT_EQ(state.SelectionFlags[i], (k >> i) & 1) << "i=" << i;
    EXPECT_EQ(state.SelectionFlags[40], 0);
}

}  // namespace
}  // namespace quorvane
