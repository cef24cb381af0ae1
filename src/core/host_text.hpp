#pragma once

#include <string>
#include <string_view>

namespace tamri {

/// A text as the host expects it inside a payload: its UTF-16 units in upper-case hexadecimal, joined by "_".
std::string ToSixteen(std::string_view text);
/// The reverse. Throws Error on a part that is no such unit.
std::string ToMyString(std::string_view encoded);

}  // namespace tamri
