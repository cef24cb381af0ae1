#pragma once

#include "data/xml.hpp"

namespace tamri {

/// The text of a file that holds the document: a declaration, and then its elements, indented.
inline std::string xml_file_text(const pugi::xml_document& document) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + xml_text(document);
}

}  // namespace tamri
