#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/math.hpp"

namespace tamri::ui {

/// A text with its tags read: valid UTF-8 whose only control characters are "\n" and "\t".
struct RichText {
    /// What one pair of tags does to the bytes from `begin` to `end`. Later spans lie over earlier ones.
    struct Span {
        enum class Kind { Bold, Italic, Size, Color };

        Kind kind;
        std::size_t begin = 0;
        std::size_t end = std::string::npos;
        float size = 0;
        Color color{0};
    };

    std::string plain;
    std::vector<Span> spans;
};

/// An unknown tag stays as text, a tag that is never closed lasts to the end, and a stray closing tag is dropped.
RichText read_rich_text(std::string_view text, bool read_tags = true);

}  // namespace tamri::ui
