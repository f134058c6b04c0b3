#include "core/application_title.h"

#include "core/text_case.h"

namespace quorvane {

std::string ApplicationTitleFor(std::string_view programPath) {
    const std::size_t slash = programPath.find_last_of("/\\");
    std::string_view name = slash == std::string_view::npos ? programPath : programPath.substr(slash + 1);
    name = name.substr(0, name.find('.'));
    if (name.empty()) return {};
    // The first character whole (it may take several bytes), the rest in lower case.
    std::size_t first = 1;
    while (first < name.size() && (static_cast<unsigned char>(name[first]) & 0xC0U) == 0x80U) ++first;
    return std::string(name.substr(0, first)) + lowerCase(name.substr(first));
}

}  // namespace quorvane
