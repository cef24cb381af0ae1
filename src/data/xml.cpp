/*
 * Parses XML text into a pugixml document, searches it and turns it back into text. parse_xml
 * checks the syntax first and the depth second, and a file's text goes through the same two
 * checks. The nodes that the searches return point into the document, so it must outlive them.
 */
#include "data/xml.hpp"

#include <sstream>

#include "engine/base/bytes.hpp"
#include "engine/base/error.hpp"

namespace tamri {
namespace {

/// Readers search below each element that they find, which in a deep nest takes time and memory beyond all measure.
class DepthCheck : public pugi::xml_tree_walker {
    // Depth is counted from 0 at the top level, so an element with 100 ancestors still passes and
    // its child stops the walk.
    static constexpr int kDeepest = 100;

    bool for_each(pugi::xml_node&) override { return depth() <= kDeepest; }
};

}  // namespace

pugi::xml_document parse_xml(std::string_view text) {
    pugi::xml_document document;
    // load_buffer copies the text, so the view need not outlive this call. White space alone is
    // kept as text only where it is an element's sole content.
    const auto result =
        document.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!result) throw Error("Malformed XML at byte {}: {}", result.offset, result.description());
    if (DepthCheck check; !document.traverse(check)) throw Error("The XML is nested too deeply");
    return document;
}

pugi::xml_document read_xml_file(const std::filesystem::path& path) {
    return parse_xml(read_text_file(path));
}

pugi::xml_node first_element(pugi::xml_node root, std::string_view name) {
    return root.find_node(
        [&](pugi::xml_node node) { return node.type() == pugi::node_element && node.name() == name; });
}

std::vector<pugi::xml_node> elements_named(pugi::xml_node root, std::string_view name) {
    std::vector<pugi::xml_node> found;
    // The predicate refuses every node, so find_node goes through the whole tree instead of
    // stopping at the first match.
    root.find_node([&](pugi::xml_node node) {
        if (node.type() == pugi::node_element && node.name() == name) found.push_back(node);
        return false;
    });
    return found;
}

std::string inner_text(pugi::xml_node element) {
    std::string text;
    element.find_node([&](pugi::xml_node node) {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) text += node.value();
        return false;
    });
    return text;
}

std::string xml_text(const pugi::xml_document& document, const char* indent) {
    std::ostringstream text;
    const unsigned layout = *indent ? pugi::format_indent : pugi::format_raw;
    document.save(text, indent, layout | pugi::format_no_declaration, pugi::encoding_utf8);
    return std::move(text).str();
}

}  // namespace tamri
