#pragma once

#include <string>

#include "data/table_layout.hpp"
#include "engine/base/math.hpp"

namespace tamri {

/// MD5 digests as text.
struct MD5Helper {
    /// 32 hexadecimal digits in lower case.
    static std::string GetMd5Hash(std::string_view input);
    /// Letter case does not count.
    static bool VerifyMd5Hash(std::string_view input, std::string_view hash);
};

/// A text that stands for this device on this day. It is no secret.
struct TokenHelper {
    static std::string Create();
};

/// Colours as "RRGGBBAA".
struct HexConverter {
    static std::string ColorToHex(Color color);
    /// "0x" and "#" are ignored, and the colour is opaque unless eight digits remain. Throws Error.
    static Color HexToColor(std::string_view hex);
};

/// Finds a stored record type by its name.
struct TypeFinder {
    /// Throws Error when there is none.
    static const TableLayout& ResolveType(std::string_view className);
};

}  // namespace tamri
