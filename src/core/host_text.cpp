/*
 * Converts UTF-8 text to hexadecimal UTF-16 units and back. Units are not padded, so "A中" becomes
 * "41_4E2D", and a character above U+FFFF takes two units.
 */
#include "core/host_text.hpp"

#include <charconv>
#include <cstdint>

#include "engine/base/error.hpp"
#include "engine/base/text.hpp"

namespace tamri {

std::string ToSixteen(std::string_view text) {
    std::string encoded;
    for (const char16_t unit : to_utf16(text)) {
        if (!encoded.empty()) encoded += '_';
        fmt::format_to(std::back_inserter(encoded), "{:X}", static_cast<unsigned>(unit));
    }
    return encoded;
}

std::string ToMyString(std::string_view encoded) {
    if (encoded.empty()) return "";
    std::u16string units;
    for (const std::string& part : split(encoded, '_')) {
        std::uint16_t unit = 0;
        const char* end = part.data() + part.size();
        // The whole part must be consumed and fit 16 bits, so an empty part, "4G" and "10000" all
        // throw.
        if (std::from_chars(part.data(), end, unit, 16) != std::from_chars_result{end, {}}) {
            throw Error("\"{}\" is not a UTF-16 unit in hexadecimal", part);
        }
        units += static_cast<char16_t>(unit);
    }
    return to_utf8(units);
}

}  // namespace tamri
