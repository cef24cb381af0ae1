#pragma once

#include <filesystem>
#include <pugixml.hpp>
#include <string>
#include <vector>

// Reading and writing XML. Failures are Errors.
namespace tamri {

pugi::xml_document parse_xml(std::string_view text);
pugi::xml_document read_xml_file(const std::filesystem::path& path);

/// The first element of that name at any depth below `root`; an empty node when there is none.
pugi::xml_node first_element(pugi::xml_node root, std::string_view name);
/// All of them, in document order.
std::vector<pugi::xml_node> elements_named(pugi::xml_node root, std::string_view name);
/// All the text at any depth below `element`, joined.
std::string inner_text(pugi::xml_node element);

/// The document as UTF-8, without a declaration unless it has one of its own. An empty `indent` gives a single line.
std::string xml_text(const pugi::xml_document& document, const char* indent = "  ");

}  // namespace tamri
