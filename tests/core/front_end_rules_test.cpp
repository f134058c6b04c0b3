// The small rules the window and the page share: a pasted cell made plain,
// what Copy takes from a list, and the title that captions the error boxes.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/application_title.h"
#include "core/list_copy.h"
#include "core/paste.h"
#include "core/text_case.h"
#include "tests/core/core_fixture.h"

namespace quorvane {
namespace {

TEST(Issue35_PlainPastedCell, TheHeaderExamples) {
    EXPECT_EQ(PlainPastedCell("$1,337.30"), std::optional<std::string>("1337.30"));
    EXPECT_EQ(PlainPastedCell("12.50\r\n"), std::optional<std::string>("12.50"));
    EXPECT_EQ(PlainPastedCell("abc"), std::optional<std::string>("abc"));
    EXPECT_EQ(PlainPastedCell("10\n20"), std::nullopt);
    EXPECT_EQ(PlainPastedCell("10\t20"), std::nullopt);
}

TEST(Issue35_PlainPastedCell, EurosInTheCommaSeparator) {
    const SeparatorScope separator(",");
    EXPECT_EQ(PlainPastedCell("-3.141,59 \xE2\x82\xAC"), std::optional<std::string>("-3141,59"));
}

TEST(CopiedLines, TheHeaderExamples) {
    const Texts lines{"10.00", "20.00", "-----", "30.00", "-----"};
    const auto match = [&lines](int selected) { return CopiedLines(lines, selected, CopyTakes::SelectedMatchOrAll, "-----"); };
    EXPECT_EQ(match(1), (Texts{"10.00", "20.00", "-----"}));
    EXPECT_EQ(match(2), (Texts{"10.00", "20.00", "-----"}));
    EXPECT_EQ(match(3), (Texts{"30.00", "-----"}));
    EXPECT_EQ(match(4), (Texts{"30.00", "-----"}));
    EXPECT_EQ(match(-1), lines);
    EXPECT_EQ(CopiedLines(lines, 3, CopyTakes::SelectedOrAll), (Texts{"30.00"}));
    EXPECT_EQ(CopiedLines(lines, 3, CopyTakes::All), lines);
    // A match still being listed has no end line yet: its lines to the last.
    EXPECT_EQ(CopiedLines({"10.00", "-----", "5.00"}, 2, CopyTakes::SelectedMatchOrAll, "-----"), (Texts{"5.00"}));
    EXPECT_EQ(CopiedLines({}, -1, CopyTakes::SelectedMatchOrAll, "-----"), Texts{});
}

TEST(ApplicationTitle, TheHeaderExamples) {
    EXPECT_EQ(ApplicationTitleFor("/usr/bin/quorvane"), "quorvane");
    EXPECT_EQ(ApplicationTitleFor("C:\\Tools\\QUORVANE.EXE"), "Quorvane");
    EXPECT_EQ(ApplicationTitleFor("/opt/My.Tool.v2"), "My");
    EXPECT_EQ(ApplicationTitleFor("/opt/.hidden"), "");
    EXPECT_EQ(ApplicationTitleFor("/quorvane.wasm"), "quorvane");
    EXPECT_EQ(ApplicationTitleFor("/apps/\xC3\x84RGER.EXE"), "\xC3\x84rger");  // Ärger: the first letter kept whole
}

TEST(LowerCase, AsciiAndLatin1Capitals) {
    EXPECT_EQ(lowerCase("AMOUNT"), "amount");
    EXPECT_EQ(lowerCase("BEL\xC3\x98" "B"), "bel\xC3\xB8" "b");
    EXPECT_EQ(lowerCase("\xC3\x97"), "\xC3\x97");  // the multiplication sign is no letter
    EXPECT_EQ(lowerCase("\xC3\x85SA-\xC3\x9F"), "\xC3\xA5sa-\xC3\x9F");  // ß has no capital here
}

}  // namespace
}  // namespace quorvane
