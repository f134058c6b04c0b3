#pragma once
// What the XML readers share: parsing by pugixml, and elements found by
// their local name (the prefix a writer chose, "x:row" or "row", aside).

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <string_view>

namespace quorvane::readers {

// Parses `bytes`; `what` names them in a message. Throws TableError:
//   "content.xml is no well-formed XML: Start-end tags mismatch at byte 1234"
std::unique_ptr<pugi::xml_document> parseXml(std::string_view bytes, const std::string& what);

// "table:table-row" -> "table-row"; "row" -> "row".
std::string_view localName(const pugi::xml_node& node);
std::string_view localName(const pugi::xml_attribute& attribute);

// The first child element with this local name; an empty node for none.
pugi::xml_node childNamed(const pugi::xml_node& node, std::string_view local);
// Down a path of local names: childAt(ntry, {"BookgDt", "Dt"}).
pugi::xml_node childAt(pugi::xml_node node, std::initializer_list<std::string_view> path);
// The attribute with this local name; an empty one for none.
pugi::xml_attribute attributeNamed(const pugi::xml_node& node, std::string_view local);

// The text of the element and its descendants, joined.
std::string textOf(const pugi::xml_node& node);

}  // namespace quorvane::readers
