// Texts from the input made safe for a terminal: UTF-8 checks, escapes, shortening.
#include "cli/terminal_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;
using quorvane::cli::escapeControls;
using quorvane::cli::firstNonUtf8;
using quorvane::cli::shortened;
using quorvane::cli::utf8CharLength;

struct EscapeCase {
    const char* name;
    std::string text;
    std::string shown;
};

void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.name; }

class Issue15_Escape : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(Issue15_Escape, ShowsControlsAsEscapesAndTheRestUnchanged) {
    EXPECT_EQ(escapeControls(GetParam().text), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Rows, Issue15_Escape, ::testing::Values(
    EscapeCase{"CarriageReturn", "1\r2", "1\\r2"},
    EscapeCase{"TabAndLineFeed", "a\tb\nc", "a\\tb\\nc"},
    EscapeCase{"EscapeSequence", "\x1b[2J", "\\x1b[2J"},
    EscapeCase{"Nul", "a\0b"s, "a\\x00b"},
    EscapeCase{"Delete", "a\x7f", "a\\x7f"},
    EscapeCase{"StrayByte", "a\xff" "b", "a\\xffb"},
    EscapeCase{"LeadByteAtTheEnd", "5\xc3", "5\\xc3"},
    EscapeCase{"OverlongNul", "\xc0\x80", "\\xc0\\x80"},
    EscapeCase{"Surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
    EscapeCase{"C1ControlCsi", "\xc2\x9b" "2J", "\\xc2\\x9b2J"},
    EscapeCase{"PrintableUtf8Stays", "5 € ä \xc2\xa0", "5 € ä \xc2\xa0"},
    EscapeCase{"BackslashStays", "a\\b", "a\\b"},
    EscapeCase{"Empty", "", ""}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(Issue15_Utf8, CharacterLengthsOfTheHeaderExamples) {
    EXPECT_EQ(utf8CharLength("a"), 1u);
    EXPECT_EQ(utf8CharLength("\xC3\xA4"), 2u);
    EXPECT_EQ(utf8CharLength("\xE2\x82\xAC"), 3u);
    EXPECT_EQ(utf8CharLength("\xF0\x9F\x98\x80"), 4u);
    EXPECT_EQ(utf8CharLength("\xFF"), 0u);
    EXPECT_EQ(utf8CharLength("\xC3"), 0u);
    EXPECT_EQ(utf8CharLength("\xC0\x80"), 0u);
    EXPECT_EQ(utf8CharLength("\xED\xA0\x80"), 0u);
    EXPECT_EQ(utf8CharLength("\xF4\x90\x80\x80"), 0u);  // above U+10FFFF
    EXPECT_EQ(utf8CharLength(""), 0u);
    EXPECT_EQ(firstNonUtf8("abc"), std::string::npos);
    EXPECT_EQ(firstNonUtf8("ab\xFF" "c"), 2u);
    EXPECT_EQ(firstNonUtf8("\xC3\xA4\xC3"), 2u);
}

TEST(Issue15_Shortened, KeepsWholeCharactersAndMarksTheCut) {
    EXPECT_EQ(shortened("abcdef", 3), "abc...");
    EXPECT_EQ(shortened("abc", 3), "abc");
    EXPECT_EQ(shortened("äöüß", 2), "äö...");
    EXPECT_EQ(shortened(std::string(100, 'x'), 64), std::string(64, 'x') + "...");
}

}  // namespace
