#include "core/list_copy.h"

namespace quorvane {

std::vector<std::string> CopiedLines(const std::vector<std::string>& lines, int selected, CopyTakes takes,
                                     std::string_view matchEnd) {
    const int count = static_cast<int>(lines.size());
    if (takes == CopyTakes::All || selected < 0 || selected >= count) return lines;
    const auto at = [&lines](int row) -> const std::string& { return lines[static_cast<std::size_t>(row)]; };
    if (takes == CopyTakes::SelectedOrAll) return {at(selected)};
    // The match holding the line: from the line after the end of the match
    // before it to its own end line (or the list's last line).
    int first = selected;
    while (first > 0 && at(first - 1) != matchEnd) --first;
    int last = selected;
    while (last + 1 < count && at(last) != matchEnd) ++last;
    return {lines.begin() + first, lines.begin() + last + 1};
}

}  // namespace quorvane
