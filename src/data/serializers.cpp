#include "data/serializers.hpp"

#include "engine/base/text.hpp"

namespace tamri {

std::string detail::readable_xml_text(const pugi::xml_document& document) {
    const std::string text = replace_all(replace_all(trim(xml_text(document)), "\r\n", "\n"), "\r", "\n");
    return replace_all(text, "\n", "\r\n");
}

void detail::write_new_file(const std::string& path, std::string_view text) {
    if (std::filesystem::exists(path)) throw Error("{} already exists", path);
    write_file(path, text);
}

}  // namespace tamri
