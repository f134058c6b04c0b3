#include "readers/xml_util.h"

#include "readers/table.h"

namespace quorvane::readers {

std::unique_ptr<pugi::xml_document> parseXml(std::string_view bytes, const std::string& what) {
    auto document = std::make_unique<pugi::xml_document>();
    // Whitespace-only text is kept: a cell may hold just spaces.
    const pugi::xml_parse_result result = document->load_buffer(
        bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_auto);
    if (!result) {
        throw TableError(what + " is no well-formed XML: " + result.description() + " at byte " +
                         std::to_string(result.offset));
    }
    return document;
}

namespace {
std::string_view afterPrefix(std::string_view name) {
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}
}  // namespace

std::string_view localName(const pugi::xml_node& node) { return afterPrefix(node.name()); }
std::string_view localName(const pugi::xml_attribute& attribute) { return afterPrefix(attribute.name()); }

pugi::xml_node childNamed(const pugi::xml_node& node, std::string_view local) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element && localName(child) == local) return child;
    }
    return {};
}

pugi::xml_node childAt(pugi::xml_node node, std::initializer_list<std::string_view> path) {
    for (std::string_view local : path) {
        if (!node) break;
        node = childNamed(node, local);
    }
    return node;
}

pugi::xml_attribute attributeNamed(const pugi::xml_node& node, std::string_view local) {
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        if (localName(a) == local) return a;
    }
    return {};
}

std::string textOf(const pugi::xml_node& node) {
    std::string all;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) all += child.value();
        else if (child.type() == pugi::node_element) all += textOf(child);
    }
    return all;
}

}  // namespace quorvane::readers
