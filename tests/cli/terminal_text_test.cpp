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
    EscapeCase{"Empty", "", ""},
    EscapeCase{"Issue24_RightToLeftOverride", "1\xE2\x80\xAE" "02", "1\\u202e02"},
    EscapeCase{"Issue24_Isolates", "\xE2\x81\xA6" "a\xE2\x81\xA9" "b\xE2\x81\xA7\xE2\x81\xA8",
               "\\u2066a\\u2069b\\u2067\\u2068"},
    EscapeCase{"Issue24_Embeddings", "\xE2\x80\xAA\xE2\x80\xAB\xE2\x80\xAC\xE2\x80\xAD",
               "\\u202a\\u202b\\u202c\\u202d"},
    EscapeCase{"Issue24_Marks", "\xE2\x80\x8E\xE2\x80\x8F\xD8\x9C", "\\u200e\\u200f\\u061c"},
    EscapeCase{"Issue24_LineAndParagraphSeparators", "a\xE2\x80\xA8" "b\xE2\x80\xA9", "a\\u2028b\\u2029"},
    EscapeCase{"Issue24_NeighboursStay", "\xE2\x80\x8D\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA",
               "\xE2\x80\x8D\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA"}),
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
    const std::string cut = std::string(64, 'x').append("...");
    EXPECT_EQ(shortened(std::string(100, 'x'), 64), cut);
}

TEST(Issue24_QuotedText, CutsAfterSixtyFourCharacters) {
    using quorvane::cli::quotedText;
    EXPECT_EQ(quotedText("ab"), "\"ab\"");
    EXPECT_EQ(quotedText(std::string(64, '7')), "\"" + std::string(64, '7') + "\"");
    EXPECT_EQ(quotedText(std::string(65, '7')), "\"" + std::string(64, '7') + "...\"");
    EXPECT_EQ(quotedText(std::string(131000, 'x')), "\"" + std::string(64, 'x') + "...\"");
}

}  // namespace
