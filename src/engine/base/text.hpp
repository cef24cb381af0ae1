#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// All text is UTF-8. Invalid bytes read as U+FFFD.
namespace tamri {

/// The parts between separators, empty ones included: "" gives one empty part.
std::vector<std::string> split(std::string_view text, char separator);
std::string join(const std::vector<std::string>& parts, std::string_view separator);
std::string trim(std::string_view text);
std::string replace_all(std::string_view text, std::string_view from, std::string_view to);
inline bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != text.npos;
}
/// ASCII letters only.
std::string to_lower(std::string_view text);
std::string to_upper(std::string_view text);

/// The number that the whole text (blanks around it aside) spells, if it is one and is finite.
std::optional<int> parse_int(std::string_view text);
std::optional<float> parse_float(std::string_view text);

std::u32string to_code_points(std::string_view text);
std::u16string to_utf16(std::string_view text);
std::string to_utf8(std::u32string_view text);
std::string to_utf8(std::u16string_view text);
std::string valid_utf8(std::string_view text);

}  // namespace tamri
